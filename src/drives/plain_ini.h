#pragma once
// PlainIniFile: the top-level values of a settings file (user.ini, machine.ini) read without
// QSettings, for the plain forms the program writes itself ("AutoCD=0", "CD=/media/cdrom/").
// Anything that needs QSettings' own rules to read (quotes, escapes, lists, blanks around a
// value, letters beyond ASCII, a name spelt twice or in other letter case, comments, a damaged
// or unusual file) is answered "not sure", and the caller asks the platform layer's registry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlainIniFile {
public:
    /// What the file says of one value. When `sure`, `text` is the value as the registry reads
    /// it (none: there is no such value).
    struct Answer {
        bool sure = false;
        std::optional<std::string> text;
    };

    /// Reads the file at `path`; a missing file holds no values.
    explicit PlainIniFile(const std::string &path);
    /// The same over file contents, for tests.
    static PlainIniFile FromText(std::string_view text);

    /// The top-level value `name` (an ASCII name).
    Answer Value(std::string_view name) const;

private:
    PlainIniFile() = default;
    void Parse(std::string_view text);

    struct Line {
        std::string key;
        std::optional<std::string> value; // none: a value only QSettings can read
    };
    bool m_sure = false; // the file's lines and sections are known
    bool m_topKeysKnown = false; // every top-level line's name is known
    std::vector<Line> m_top;
};

/// A DWORD from a value's text as the registry reads one: 1 to 10 decimal digits (blanks
/// around them allowed) in 0..4294967295; none otherwise.
std::optional<std::uint32_t> DwordFromText(std::string_view text);
