#pragma once
// The settings that choose the drives, for the registry and for the plain reader.

#include "setting.h"

namespace DriveSettingNames {
/// Whether the CD-ROM drives are found by themselves (1) or "CD" names the one drive (0).
inline constexpr DwordSetting kAutoCD { SettingFile::Machine, "", "AutoCD", 1 };
/// The drive root chosen when "AutoCD" is 0.
inline constexpr StringSetting kCD { SettingFile::Machine, "", "CD", nullptr };
/// Disc image files that count as drives, separated by ";". Our addition: the discs of people
/// who keep them as .iso files.
inline constexpr StringSetting kImages { SettingFile::User, "", "Images", nullptr };
} // namespace DriveSettingNames
