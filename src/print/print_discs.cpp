/*
 * Looks for the labelled disc in the drives and, while the prompt setting is on, keeps asking the
 * user for it until it turns up or the user gives up.
 */
#include "print_discs.h"

#include "cd_drive_list.h"
#include "prompt.h"
#include "registry.h"
#include "registry_values.h"

namespace {

QString InsertDiscPrompt(const QString &label)
{
    return QStringLiteral("Insert the CD-ROM labeled:\r\n") + label;
}

} // namespace

CdPrintDiscs::CdPrintDiscs(CdDriveList &drives, const Volumes &volumes, const Registry &registry, Prompt &prompt)
    : m_drives(drives)
    , m_volumes(volumes)
    , m_registry(registry)
    , m_prompt(prompt)
{
}

bool CdPrintDiscs::FindDiscForPrinting(const QString &label)
{
    using namespace RegistryValues;
    for (;;) {
        // Read on every attempt: the user may change the setting while the box is up.
        const std::uint32_t promptCD
            = m_registry.Dword(Hive::CurrentUser, ScribKey(), QLatin1String(kPromptCD), kPromptCDDefault);
        const bool found = m_drives.FindDriveWithLabel(label, m_volumes).has_value();
        // With prompting off the answer is true even when no drive holds the disc, so true does
        // not prove that it was found.
        if (promptCD == 0 || found)
            return true;
        const PromptAnswer answer = m_prompt.Ask(
            { QStringLiteral("Scrib"), InsertDiscPrompt(label), PromptButtons::OkCancel, PromptIcon::Information });
        // OK leads to a fresh search, and another answer ends the loop.
        if (answer != PromptAnswer::Ok)
            return false;
    }
}

std::optional<QString> CdPrintDiscs::PrintRoot() const
{
    return m_drives.Current();
}
