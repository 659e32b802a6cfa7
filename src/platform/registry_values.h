#pragma once
// The names of the program's settings and their defaults, in one place. Every value lives in
// the program's own key (""); owned discs in the subkey DisksKey(short name) of the local machine.

#include "drive_setting_names.h"

#include <QString>

#include <cstdint>

namespace RegistryValues {
inline constexpr char kMainWin[] = "MainWin"; // current user, string
inline constexpr char kResultWin[] = "ResultWin"; // current user, string
inline constexpr char kResultColumns[] = "ResultColumns"; // current user, string
inline constexpr char kSearchAvailable[] = "SearchAvailable"; // current user, DWORD
inline constexpr char kNoAutoResults[] = "NoAutoResults"; // current user, DWORD
inline constexpr char kPromptCD[] = "PromptCD"; // current user, DWORD
using DriveSettingNames::kAutoCD; // local machine, DWORD
using DriveSettingNames::kCD; // local machine, string (a drive root)
using DriveSettingNames::kImages; // current user, string: disc image files, ";"-separated
// White on black in the page view, 1 or 0 (current user, DWORD). Our addition.
inline constexpr char kInvert[] = "Invert";
// The scale "MainWin" was written at, in per cent of device pixels per logical pixel (current
// user, DWORD; 100 when missing). Our addition: a start at another scale converts the rectangle.
inline constexpr char kMainWinScale[] = "MainWinScale";
// The two-page view, 1 or 0 (current user, DWORD). Our addition.
inline constexpr char kTwoPages[] = "TwoPages";

inline constexpr std::uint32_t kSearchAvailableDefault = 0;
inline constexpr std::uint32_t kNoAutoResultsDefault = 0;
inline constexpr std::uint32_t kPromptCDDefault = 1;
using DriveSettingNames::kAutoCDDefault;
inline constexpr char kResultColumnsDefault[] = "100,50,60,50,50,150,50,100";

/// The program's own key: top-level values.
inline QString ScribKey()
{
    return QString();
}
/// The key of a publication's owned discs: "<short name>/Disks".
inline QString DisksKey(const QString &shortName)
{
    return shortName + QStringLiteral("/Disks");
}
} // namespace RegistryValues
