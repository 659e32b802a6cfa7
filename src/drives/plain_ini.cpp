#include "plain_ini.h"

#include "ini_value_forms.h"
#include "label_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// As the registry: settings files are a few hundred bytes; anything far larger is not ours.
constexpr off_t kMaxFileBytes = 1 << 20;

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsSectionChar(char c)
{
    return IsNameChar(c) || c == '.' || c == '-';
}

bool IsPlainName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), IsNameChar);
}

// A subkey name as QSettings writes it in a group's section: "Disks\MAG_1995".
bool IsPlainSubkeyName(std::string_view name)
{
    if (name.empty() || name.front() == '\\' || name.back() == '\\')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!IsSectionChar(name[i]) && !(name[i] == '\\' && name[i + 1] != '\\'))
            return false;
    }
    return true;
}

// A value QSettings reads as the very text: no quotes, escapes, list commas, comments, "@"
// types or blanks at either end.
bool IsPlainValue(std::string_view value)
{
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const bool innerBlank = c == ' ' && i > 0 && i + 1 < value.size() && value[i - 1] != ' ';
        if (!IsSectionChar(c) && c != '/' && c != ':' && !innerBlank)
            return false;
    }
    return true;
}

// Whether the line ends where it seems to: no escape that could join the next line to it and
// no quote left open.
bool EndsOnItsLine(std::string_view value)
{
    return value.find('\\') == std::string_view::npos && std::count(value.begin(), value.end(), '"') % 2 == 0;
}

bool ReadSmallRegularFile(const std::string &path, std::string &text, bool &missing)
{
    missing = false;
    struct stat st { };
    if (::lstat(path.c_str(), &st) != 0) {
        missing = errno == ENOENT;
        return missing;
    }
    // Not blocking: a FIFO would hold open() until someone writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileBytes;
    if (ok) {
        text.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t have = 0;
        while (ok && have < text.size()) {
            const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
            ok = got >= 0;
            if (got <= 0)
                break;
            have += static_cast<std::size_t>(got);
        }
        text.resize(have);
        ok = ok && have <= static_cast<std::size_t>(kMaxFileBytes);
    }
    ::close(fd);
    return ok;
}

} // namespace

PlainIniFile::PlainIniFile(const std::string &path)
{
    std::string text;
    bool missing = false;
    if (!ReadSmallRegularFile(path, text, missing))
        return;
    if (missing) {
        m_sure = m_topKeysKnown = true;
        return;
    }
    Parse(text);
}

PlainIniFile PlainIniFile::FromText(std::string_view text)
{
    PlainIniFile file;
    file.Parse(text);
    return file;
}

void PlainIniFile::Parse(std::string_view text)
{
    m_sure = false;
    m_topKeysKnown = true;
    m_top.clear();
    // Printable ASCII and line feeds only: no tabs, carriage returns or other encodings to decode.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= 0x20 && c <= 0x7E); }))
        return;
    bool inTop = true; // lines before any section are top-level too
    for (const std::string_view line : SplitText(text, '\n')) {
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const std::string_view name = line.substr(1, line.size() - 1 - (line.back() == ']' ? 1 : 0));
            if (line.back() != ']' || name.empty() || !std::all_of(name.begin(), name.end(), IsSectionChar))
                return;
            inTop = name == "General";
            // Other spellings of the top-level section follow QSettings' rules.
            if (!inTop && SameLabel(name, "General"))
                return;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        // A typed value makes the registry take the whole file as damaged.
        if (!EndsOnItsLine(value) || HoldsTypedIniValue(value))
            return;
        if (!inTop) {
            if (!IsPlainSubkeyName(key))
                return;
            continue;
        }
        if (!IsPlainName(key)) {
            m_topKeysKnown = false;
            continue;
        }
        Line entry { std::string(key), std::nullopt };
        if (IsPlainValue(value))
            entry.value = std::string(value);
        m_top.push_back(std::move(entry));
    }
    m_sure = true;
}

PlainIniFile::Answer PlainIniFile::Value(std::string_view name) const
{
    if (!m_sure || !m_topKeysKnown)
        return {};
    const Line *found = nullptr;
    for (const Line &line : m_top) {
        if (!SameLabel(line.key, name))
            continue;
        if (found)
            return {}; // spelt twice: which one QSettings takes is its own rule
        found = &line;
    }
    if (!found)
        return { true, std::nullopt };
    if (found->key != name || !found->value)
        return {};
    return { true, found->value };
}

std::optional<std::uint32_t> DwordFromText(std::string_view text)
{
    const std::string digits = TrimSpace(text);
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}
