/*
 * Searches the drives for a year's disc and, while it is missing, may ask for it and search again.
 * DriveForDisplay and MayPrint each loop over FindDisc and AskForDisc, but differ in when they
 * read the prompt setting and in whether ownership matters. Both drive functions return Current()
 * and not the root FindDisc gave, so they depend on a successful search having moved the current
 * drive.
 */
#include "disc_prompt.h"

#include "cd_drive_list.h"
#include "prompt.h"
#include "publication.h"
#include "registry.h"
#include "registry_values.h"

namespace {
CdDriveList &DrivesOf(const DiscLookup &lookup)
{
    return lookup.drives ? *lookup.drives : CdDrives();
}

std::optional<QString> FindDisc(const std::optional<QString> &label, const DiscLookup &lookup)
{
    if (lookup.busy)
        lookup.busy(true);
    // A year without a disc label is on no disc: no drive holds it.
    std::optional<QString> drive
        = label ? DrivesOf(lookup).FindDriveWithLabel(*label, lookup.volumes) : std::optional<QString>();
    // Ends the busy state before returning, so it is over by the time a caller puts up the prompt.
    if (lookup.busy)
        lookup.busy(false);
    return drive;
}

bool AskForDisc(const std::optional<QString> &label, const DiscLookup &lookup)
{
    PromptRequest request;
    request.caption = QStringLiteral("Scrib");
    request.text = InsertDiscText(label.value_or(QString()));
    request.buttons = PromptButtons::OkCancel;
    request.icon = PromptIcon::Information;
    return lookup.prompt.Ask(request) == PromptAnswer::Ok;
}

std::optional<QString> LabelOf(Publication &pub, std::int32_t year)
{
    const std::optional<std::string> label = pub.DiskLabel(year);
    // A missing label and an empty one become the same "no disc" answer, so callers test only the
    // optional.
    if (!label || label->empty())
        return std::nullopt;
    return QString::fromStdString(*label);
}
} // namespace

QString InsertDiscText(const QString &label)
{
    return QStringLiteral("Insert the CD-ROM labeled:\r\n%1").arg(label);
}

bool PromptForDiscs(const Registry &registry)
{
    using namespace RegistryValues;
    return registry.ReadSetting(kPromptCD) != 0;
}

std::optional<QString> DriveForDisplay(Publication &pub, std::int32_t year, const DiscLookup &lookup)
{
    // Read once, unlike in MayPrint: changing the setting while the box is up does not affect this
    // call.
    const bool prompting = PromptForDiscs(lookup.registry);
    const std::optional<QString> label = LabelOf(pub, year);
    for (;;) {
        if (FindDisc(label, lookup))
            break;
        if (!prompting)
            return DrivesOf(lookup).Current(); // the page reader reports the missing file
        // The owned flag is tested first, so a disc that is not owned ends the lookup without a
        // box. OK goes round to another search, and Cancel returns none.
        if (!pub.IsDiskPresent(year) || !AskForDisc(label, lookup))
            return std::nullopt;
    }
    return DrivesOf(lookup).Current();
}

namespace {
bool MayPrint(const std::optional<QString> &label, const DiscLookup &lookup)
{
    for (;;) {
        // Read each time round: the setting may change while the box is up.
        const bool prompting = PromptForDiscs(lookup.registry);
        const bool found = FindDisc(label, lookup).has_value();
        if (found || !prompting)
            return true;
        // A year on no disc: there is nothing to insert, as page display has it.
        if (!label || !AskForDisc(label, lookup))
            return false;
    }
}
} // namespace

bool FindDiscForPrinting(const std::optional<QString> &label, const DiscLookup &lookup)
{
    return MayPrint(label, lookup);
}

std::optional<QString> DriveForPrinting(Publication &pub, std::int32_t year, const DiscLookup &lookup)
{
    // Success does not prove the disc was found: with prompting off, the current drive is returned
    // even when the search failed.
    if (!MayPrint(LabelOf(pub, year), lookup))
        return std::nullopt;
    return DrivesOf(lookup).Current();
}
