#pragma once
// A setting declared once: the settings file it lives in (user.ini for the user's settings,
// machine.ini for the machine's), its key ("" is the program's own), its name, its type (the
// struct) and its default. Readers and writers take the declaration, so no two places can
// disagree on any part of it. No Qt: the command-line programs read the same declarations.

#include <cstdint>

enum class SettingFile { User, Machine };

struct DwordSetting {
    SettingFile file;
    const char *key;
    const char *name;
    std::uint32_t fallback; ///< what a missing or unreadable value reads as
};

struct StringSetting {
    SettingFile file;
    const char *key;
    const char *name;
    const char *fallback; ///< what a missing value reads as; null: none (the reader decides)
};
