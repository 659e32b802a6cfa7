#include "record_word_matcher.h"

#include "text_line.h"
#include "word_list.h"
#include "word_root_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The bytes a token that can match starts with: a key's first byte, and for a letter its
    // lower case too (keys are upper case).
    std::vector<std::uint8_t> bytes;
    for (int b = 0; b < 256; ++b)
        if ((m.m_firstBytes[b / 64] >> (b % 64)) & 1) {
            bytes.push_back(static_cast<std::uint8_t>(b));
            if (b >= 'A' && b <= 'Z')
                bytes.push_back(static_cast<std::uint8_t>(b - 'A' + 'a'));
        }
    if (!bytes.empty() && bytes.size() <= kMaxFirstBytes) {
        std::copy(bytes.begin(), bytes.end(), m.m_firstByteList);
        m.m_firstByteCount = bytes.size();
    }
    return m;
}

std::uint64_t RecordWordMatcher::MatchTokenAt(const char *p, std::size_t n, std::size_t &i) const
{
    constexpr std::size_t kKey = WordRootTable::kKeyLength;
    char key[16] = {};
    std::size_t length = 0; // of the token, periods left out
    for (; i < n; ++i) {
        const char d = p[i];
        if (d == '.') {
            if (i > 0 && p[i - 1] == '.')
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
    std::uint64_t found = 0;
    for (const Key &k : m_keys)
        if (k.packed == packed && (k.exactLength ? k.length == keyLength : fitsTable))
            found |= k.roots;
    return found;
}

std::uint64_t RecordWordMatcher::FindFirstBytesIn(std::string_view text, std::uint64_t found) const
{
    const std::size_t n = text.size();
    const char *p = text.data();
    // A character starts a token when what precedes it was skipped between tokens: nothing, a
    // delimiter other than a period, or a period after nothing, a delimiter or another period.
    // After a single period inside a token the token goes on (the period is dropped).
    const auto startsToken = [&](std::size_t i) {
        if (i == 0)
            return true;
        if (p[i - 1] != '.')
            return IsWordDelimiter(p[i - 1]);
        return i == 1 || IsWordDelimiter(p[i - 2]); // the period is one of the delimiters
    };
    const auto candidate = [&](std::size_t i) {
        if (!startsToken(i))
            return;
        std::size_t at = i;
        found |= MatchTokenAt(p, n, at);
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i wanted[kMaxFirstBytes];
    for (std::size_t k = 0; k < m_firstByteCount; ++k)
        wanted[k] = _mm_set1_epi8(static_cast<char>(m_firstByteList[k]));
    const auto hits = [&](const char *block) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        __m128i hit = _mm_cmpeq_epi8(v, wanted[0]);
        for (std::size_t k = 1; k < m_firstByteCount; ++k)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, wanted[k]));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    };
    for (; i + 16 <= n && found != m_all; i += 16)
        for (unsigned bits = hits(p + i); bits && found != m_all; bits &= bits - 1)
            candidate(i + static_cast<std::size_t>(__builtin_ctz(bits)));
    if (i < n && found != m_all) {
        // The last bytes through a copy: the text may end where the mapping does.
        char tail[16] = {};
        std::memcpy(tail, p + i, n - i);
        for (unsigned bits = hits(tail) & ((1u << (n - i)) - 1); bits && found != m_all; bits &= bits - 1)
            candidate(i + static_cast<std::size_t>(__builtin_ctz(bits)));
    }
#else
    for (; i < n && found != m_all; ++i)
        for (std::size_t k = 0; k < m_firstByteCount; ++k)
            if (static_cast<std::uint8_t>(p[i]) == m_firstByteList[k]) {
                candidate(i);
                break;
            }
#endif
    return found;
}

std::uint64_t RecordWordMatcher::FindIn(std::string_view text, std::uint64_t found) const
{
    if (m_firstByteCount > 0)
        return FindFirstBytesIn(text, found);
    // The tokens of SplitWords: a period is dropped, except that one right after another
    // period ends the token; the 31 delimiters end it too. A token whose first letter starts
    // no key sought is passed over without building its key.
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
        found |= MatchTokenAt(p, n, i);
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
