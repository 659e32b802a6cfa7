#include "drive_list_rule.h"

#include "drive_path.h"
#include "label_text.h"

std::optional<std::string> ChosenCdDrive(std::uint32_t autoCD, const std::optional<std::string> &cd)
{
    // An empty "CD" names no drive at all: it counts as missing.
    if (autoCD != 0 || !cd || TrimSpace(*cd).empty())
        return std::nullopt;
    // The user's choice stands even when it is not a CD-ROM drive or not there at all; only the
    // trailing "/" of a drive root is added.
    std::string root = *cd;
    if (root.back() != '/')
        root += '/';
    return root;
}

std::vector<std::string> ImagesOfSetting(std::string_view setting)
{
    std::vector<std::string> images;
    for (const std::string_view part : SplitText(setting, ';')) {
        if (!part.empty())
            images.push_back(AbsolutePath(TrimSpace(part)));
    }
    return images;
}
