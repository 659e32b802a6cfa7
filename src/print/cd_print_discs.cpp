/*
 * Joins the print job's std::string interface to the Qt-based drive list and disc prompt,
 * converting labels and paths between the two.
 */
#include "cd_print_discs.h"

#include "cd_drive_list.h"
#include "disc_prompt.h"

CdPrintDiscs::CdPrintDiscs(CdDriveList &drives, const Volumes &volumes, const Registry &registry, Prompt &prompt)
    : m_drives(drives)
    , m_volumes(volumes)
    , m_registry(registry)
    , m_prompt(prompt)
{
}

bool CdPrintDiscs::FindDiscForPrinting(const std::optional<std::string> &label)
{
    // The one printing rule of the disc prompt (disc_prompt.h), over this job's drive list.
    return ::FindDiscForPrinting(label ? std::optional(QString::fromLatin1(label->c_str())) : std::nullopt,
        DiscLookup { m_registry, m_volumes, m_prompt, {}, &m_drives });
}

std::optional<std::string> CdPrintDiscs::PrintRoot() const
{
    // Asked afresh on each call, so pages are read from the drive that is current after the disc
    // search.
    const std::optional<QString> root = m_drives.Current();
    if (!root)
        return std::nullopt;
    return root->toLocal8Bit().toStdString();
}
