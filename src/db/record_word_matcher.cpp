#include "record_word_matcher.h"

#include "text_line.h"
#include "word_list.h"
#include "word_root_table.h"

#include <algorithm>
#include <cstring>
#include <string>

RecordWordMatcher::Packed RecordWordMatcher::Pack(std::string_view key)
{
    char bytes[16] = {};
    std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), sizeof bytes));
    Packed p;
    std::memcpy(&p.lo, bytes, 8);
    std::memcpy(&p.hi, bytes + 8, 8);
    return p;
}

void RecordWordMatcher::AddKey(Packed packed, bool exactLength, std::size_t length, std::uint64_t root)
{
    for (Key &k : m_keys)
        if (k.packed == packed && k.exactLength == exactLength && k.length == length) {
            k.roots |= root;
            return;
        }
    m_keys.push_back({ packed, exactLength, static_cast<std::uint8_t>(length), root });
    const auto first = static_cast<unsigned char>(packed.lo & 0xff);
    m_firstBytes[first / 64] |= std::uint64_t { 1 } << (first % 64);
}

std::optional<RecordWordMatcher> RecordWordMatcher::Build(std::span<const std::string_view> roots, WordRootTable &table)
{
    table.Load();
    if (!table.Indexed() || roots.size() > kMaxRoots)
        return std::nullopt;
    constexpr std::size_t kKey = WordRootTable::kKeyLength;
    RecordWordMatcher m;
    m.m_keyWidth = static_cast<std::size_t>(table.KeyWidth());
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const std::uint64_t bit = std::uint64_t { 1 } << i;
        m.m_all |= bit;
        // Table keys whose root this is. A stored key with anything but padding beyond the
        // 10th byte can equal no word key.
        table.KeysOfRoot(roots[i], keys);
        for (const std::string_view k : keys) {
            if (k.size() > kKey && std::any_of(k.begin() + kKey, k.end(), [](char c) { return c != '\0'; }))
                continue;
            const std::string_view head = k.substr(0, std::min(k.size(), kKey));
            m.AddKey(Pack(head), false, 0, bit);
        }
        // A word key the table does not answer is its own root: the root in upper case, when a
        // word key can spell it.
        const std::string self = ToUpperAscii(roots[i]);
        if (self.empty() || self.size() > kKey)
            continue;
        if (self.size() > m.m_keyWidth || !table.FindRoot(self))
            m.AddKey(Pack(self), true, self.size(), bit);
    }
    return m;
}

std::uint64_t RecordWordMatcher::FindIn(std::string_view text, std::uint64_t found) const
{
    // The tokens of SplitWords: a period is dropped, except that one right after another
    // period ends the token; the 31 delimiters end it too. A token whose first letter starts
    // no key sought is passed over without building its key.
    constexpr std::size_t kKey = WordRootTable::kKeyLength;
    const std::size_t n = text.size();
    const char *p = text.data();
    std::size_t i = 0;
    while (i < n && found != m_all) {
        const char c = p[i];
        if (c == '.' || IsWordDelimiter(c)) {
            ++i;
            continue;
        }
        const auto first = static_cast<unsigned char>(ToUpperAscii(c));
        if (!((m_firstBytes[first / 64] >> (first % 64)) & 1)) {
            // Passed over: only where the token ends matters.
            for (++i; i < n; ++i) {
                const char d = p[i];
                if (d == '.') {
                    if (p[i - 1] == '.')
                        break;
                } else if (IsWordDelimiter(d)) {
                    break;
                }
            }
            continue;
        }
        char key[16] = {};
        std::size_t length = 0; // of the token, periods left out
        for (; i < n; ++i) {
            const char d = p[i];
            if (d == '.') {
                if (p[i - 1] == '.')
                    break;
                continue;
            }
            if (IsWordDelimiter(d))
                break;
            if (length < kKey)
                key[length] = ToUpperAscii(d);
            ++length;
        }
        Packed packed;
        std::memcpy(&packed.lo, key, 8);
        std::memcpy(&packed.hi, key + 8, 8);
        const std::size_t keyLength = std::min(length, kKey);
        const bool fitsTable = keyLength <= m_keyWidth;
        for (const Key &k : m_keys)
            if (k.packed == packed && (k.exactLength ? k.length == keyLength : fitsTable))
                found |= k.roots;
    }
    return found;
}

std::uint64_t RecordWordMatcher::Find(std::string_view title, std::string_view keywords) const
{
    std::uint64_t found = FindIn(title, 0);
    if (found != m_all)
        found = FindIn(keywords, found);
    return found;
}
