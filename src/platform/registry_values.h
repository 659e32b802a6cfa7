#pragma once
// The program's settings, each declared once (file, key, name, type, default) and read and
// written through Registry::Read and Registry::Write. Every value lives in the program's own
// key (""); owned discs in the subkey DisksKey(short name) of the local machine.

#include "drive_setting_names.h"
#include "setting.h"

#include <QString>

namespace RegistryValues {
/// The main window's placement ("left,top,width,height,show command").
inline constexpr StringSetting kMainWin { SettingFile::User, "", "MainWin", nullptr };
/// The results window's placement.
inline constexpr StringSetting kResultWin { SettingFile::User, "", "ResultWin", nullptr };
/// The widths of the results list's columns; missing: the list's own (kDefaultResultColumnWidths).
inline constexpr StringSetting kResultColumns { SettingFile::User, "", "ResultColumns", nullptr };
/// Search only the discs marked present.
inline constexpr DwordSetting kSearchAvailable { SettingFile::User, "", "SearchAvailable", 0 };
/// Do not open the results window after a search.
inline constexpr DwordSetting kNoAutoResults { SettingFile::User, "", "NoAutoResults", 0 };
/// Ask for a disc that is not in a drive.
inline constexpr DwordSetting kPromptCD { SettingFile::User, "", "PromptCD", 1 };
using DriveSettingNames::kAutoCD;
using DriveSettingNames::kCD;
using DriveSettingNames::kImages;
/// White on black in the page view, 1 or 0. Our addition.
inline constexpr DwordSetting kInvert { SettingFile::User, "", "Invert", 0 };
/// The scale "MainWin" was written at, in per cent of device pixels per logical pixel (200 at
/// QT_SCALE_FACTOR=2); 0: unknown. Our addition: a start at another scale converts the rectangle.
inline constexpr DwordSetting kMainWinScale { SettingFile::User, "", "MainWinScale", 0 };
/// The two-page view, 1 or 0. Our addition.
inline constexpr DwordSetting kTwoPages { SettingFile::User, "", "TwoPages", 0 };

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
