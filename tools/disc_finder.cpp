/*
 * Settles the list of drive roots once, at construction, and finds a disc by comparing volume
 * labels in list order. The public constructor has ReadSettings turn options and settings into a
 * Choice, from which the private one builds the volumes and then the drives.
 */
#include "disc_finder.h"

#include "config_dirs.h"
#include "drive_list_rule.h"
#include "drive_setting_names.h"
#include "label_text.h"
#include "tool_main.h"

DiscFinder::Choice DiscFinder::ReadSettings(const DiscFinderOptions &options)
{
    Choice choice;
    choice.paths = DefaultVolumePaths(ProgramDirectory());
    if (options.discsDir)
        choice.paths.discFolderBases = { *options.discsDir };
    ToolDriveSettings settings(options.configDir.value_or(ConfigDirectoryPath()));
    using namespace DriveSettingNames;
    const std::uint32_t autoCD = settings.ReadSetting(kAutoCD);
    // Each setting is read only where it counts: "CD" without "AutoCD", "Images" for the CD-ROM roots.
    if (autoCD == 0)
        choice.chosen = ChosenCdDrive(autoCD, settings.ReadSetting(kCD));
    if (!choice.chosen)
        choice.paths.discImages = ImagesOfSetting(settings.ReadSetting(kImages).value_or(std::string()));
    choice.usedModule = settings.UsedModule();
    return choice;
}

DiscFinder::DiscFinder(const DiscFinderOptions &options)
    : DiscFinder(ReadSettings(options))
{
}

// The drive list may ask `m_volumes` for its roots, so `m_volumes` must stay declared before
// `m_drives`: members are initialised in the order of declaration.
DiscFinder::DiscFinder(Choice choice)
    : m_volumes(std::move(choice.paths))
    , m_drives(choice.chosen ? std::vector<std::string> { *choice.chosen } : m_volumes.CdRomRoots())
    , m_usedModule(choice.usedModule)
{
    // Cuts from the end, so the roots that come first are kept.
    if (m_drives.size() > kMaxDriveList)
        m_drives.resize(kMaxDriveList);
}

std::optional<std::string> DiscFinder::FindDisc(std::string_view label) const
{
    for (const std::string &root : m_drives) {
        const std::optional<std::string> driveLabel = m_volumes.VolumeLabel(root);
        if (driveLabel && SameLabel(*driveLabel, label))
            return root;
    }
    return std::nullopt;
}
