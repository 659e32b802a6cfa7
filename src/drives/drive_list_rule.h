#pragma once
// The settings rules of the drive list, on plain values: which drives the "AutoCD" and "CD"
// settings ask for, and which disc images the "Images" setting names.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The drive list holds at most this many drives.
inline constexpr std::size_t kMaxCdDrives = 26;

/// The one drive the settings choose: with "AutoCD" zero and "CD" a string that is not blank,
/// exactly the "CD" text, kept as the user gave it (a "/" is added when it lacks one). None:
/// the drives are the CD-ROM roots.
std::optional<std::string> ChosenCdDrive(std::uint32_t autoCD, const std::optional<std::string> &cd);

/// The disc image files of the "Images" setting: ";"-separated, empty parts skipped, each
/// trimmed and made absolute.
std::vector<std::string> ImagesOfSetting(std::string_view setting);
