#pragma once
// The settings rules of the drive list, on plain values: which drives the "AutoCD" and "CD"
// settings ask for, and which disc images the "Images" setting names.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Mounted CD-ROM drives in the drive list: at most as many as there are drive letters.
inline constexpr std::size_t kMaxCdDrives = 26;
/// Disc folders and disc images, counted apart from the mounted drives: they are no drive
/// letters, and an archive copied to disc folders has a folder per disc. Those past this many
/// (in list order) are left out of the drive list, which says so once on stderr.
inline constexpr std::size_t kMaxDiscCopies = 4096;
/// The whole drive list: the mounted drives, then the disc folders and images.
inline constexpr std::size_t kMaxDriveList = kMaxCdDrives + kMaxDiscCopies;

/// The one drive the settings choose: with "AutoCD" zero and "CD" a string that is not blank,
/// exactly the "CD" text, kept as the user gave it (a "/" is added when it lacks one). None:
/// the drives are the CD-ROM roots.
std::optional<std::string> ChosenCdDrive(std::uint32_t autoCD, const std::optional<std::string> &cd);

/// The disc image files of the "Images" setting: ";"-separated, empty parts skipped, each
/// trimmed and made absolute.
std::vector<std::string> ImagesOfSetting(std::string_view setting);
