#pragma once
// The names of the settings that choose the drives, for the registry and for the plain reader.

#include <cstdint>

namespace DriveSettingNames {
inline constexpr char kAutoCD[] = "AutoCD"; // local machine, DWORD
inline constexpr char kCD[] = "CD"; // local machine, string (a drive root)
// Disc image files that count as drives, separated by ";" (current user, string). Our
// addition: the discs of people who keep them as .iso files.
inline constexpr char kImages[] = "Images";
inline constexpr std::uint32_t kAutoCDDefault = 1;
} // namespace DriveSettingNames
