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
    // The first two bytes of every key, letters folded to lower case (the scan compares with
    // 0x20 set); a one-letter key lets any second byte through.
    std::vector<Pair> pairs;
    const auto isLetter = [](std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); };
    for (const Key &k : m.m_keys) {
        Pair pair;
        const auto first = static_cast<std::uint8_t>(k.packed.lo & 0xff);
        const auto second = static_cast<std::uint8_t>((k.packed.lo >> 8) & 0xff);
        pair.firstIsLetter = isLetter(first);
        pair.first = pair.firstIsLetter ? static_cast<std::uint8_t>(first | 0x20) : first;
        pair.anySecond = second == 0;
        pair.secondIsLetter = !pair.anySecond && isLetter(second);
        pair.second = pair.secondIsLetter ? static_cast<std::uint8_t>(second | 0x20) : second;
        const auto same = [&](const Pair &q) {
            return q.first == pair.first && q.firstIsLetter == pair.firstIsLetter && q.anySecond == pair.anySecond
                && (pair.anySecond || (q.second == pair.second && q.secondIsLetter == pair.secondIsLetter));
        };
        if (std::none_of(pairs.begin(), pairs.end(), same))
            pairs.push_back(pair);
    }
    if (!pairs.empty() && pairs.size() <= kMaxPairs) {
        std::copy(pairs.begin(), pairs.end(), m.m_pairs);
        m.m_pairCount = pairs.size();
    }
    for (std::size_t k = 0; k < m.m_firstByteCount; ++k)
        std::fill(std::begin(m.m_wanted[k]), std::end(m.m_wanted[k]), m.m_firstByteList[k]);
    for (std::size_t k = 0; k < m.m_pairCount; ++k) {
        std::fill(std::begin(m.m_firsts[k]), std::end(m.m_firsts[k]), m.m_pairs[k].first);
        std::fill(std::begin(m.m_seconds[k]), std::end(m.m_seconds[k]), m.m_pairs[k].second);
    }
    return m;
}

bool RecordWordMatcher::MayStartAt(const char *p, std::size_t n, std::size_t i) const
{
    const auto c = static_cast<std::uint8_t>(p[i]);
    if (m_pairCount == 0) {
        const auto first = static_cast<unsigned char>(ToUpperAscii(static_cast<char>(c)));
        return (m_firstBytes[first / 64] >> (first % 64)) & 1;
    }
    const int next = i + 1 < n ? static_cast<std::uint8_t>(p[i + 1]) : -1;
    for (std::size_t k = 0; k < m_pairCount; ++k) {
        const Pair &pair = m_pairs[k];
        if ((pair.firstIsLetter ? (c | 0x20) : c) != pair.first)
            continue;
        if (pair.anySecond || next == '.' || (next >= 0 && (pair.secondIsLetter ? (next | 0x20) : next) == pair.second))
            return true;
    }
    return false;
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
    return RootsOfKey(packed, std::min(length, kKey));
}

std::uint64_t RecordWordMatcher::RootsOfKey(Packed packed, std::size_t keyLength) const
{
    const bool fitsTable = keyLength <= m_keyWidth;
    std::uint64_t found = 0;
    for (const Key &k : m_keys)
        if (k.packed == packed && (k.exactLength ? k.length == keyLength : fitsTable))
            found |= k.roots;
    return found;
}

bool RecordWordMatcher::MatchLettersAt(
    const char *p, std::size_t n, std::size_t i, const char *readable, std::uint64_t &found) const
{
#if defined(__SSE2__)
    // Most tokens are letters up to a blank or a comma: their key is the block's first bytes
    // in upper case, with no byte-by-byte walk. Anything else (a period, a digit, a letter
    // beyond ASCII, a token of 16 letters or more) is left to MatchTokenAt.
    if (!readable || readable - (p + i) < 16)
        return false;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
    const __m128i caseBit = _mm_set1_epi8(0x20);
    // (byte | 0x20) in 'a'..'z', as a signed compare of the byte moved so that 'a' is -128.
    const __m128i moved = _mm_sub_epi8(_mm_or_si128(v, caseBit), _mm_set1_epi8(static_cast<char>('a' + 128)));
    const __m128i letters = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    const auto run
        = static_cast<std::size_t>(__builtin_ctz(~static_cast<unsigned>(_mm_movemask_epi8(letters)) | 0x10000u));
    const std::size_t length = std::min(run, n - i);
    if (length == 16)
        return false;
    if (i + length < n && (p[i + length] == '.' || !IsWordDelimiter(p[i + length])))
        return false;
    constexpr std::size_t kKey = WordRootTable::kKeyLength;
    const std::size_t keyLength = std::min(length, kKey);
    const __m128i upper = _mm_andnot_si128(_mm_and_si128(letters, caseBit), v);
    const __m128i kept = _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
        _mm_set1_epi8(static_cast<char>(keyLength)));
    char key[16];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(key), _mm_and_si128(upper, kept));
    Packed packed;
    std::memcpy(&packed.lo, key, 8);
    std::memcpy(&packed.hi, key + 8, 8);
    found |= RootsOfKey(packed, keyLength);
    return true;
#else
    (void)p, (void)n, (void)i, (void)readable, (void)found;
    return false;
#endif
}

std::uint64_t RecordWordMatcher::FindFirstBytesIn(
    std::string_view text, std::uint64_t found, const char *readable) const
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
        if (!startsToken(i) || MatchLettersAt(p, n, i, readable, found))
            return;
        std::size_t at = i;
        found |= MatchTokenAt(p, n, at);
    };
#if defined(__SSE2__)
    // 16 possible token starts a step, tested with the byte after each: the blocks are read at
    // i and i + 1, so a step needs 17 bytes. Where the text ends, blocks are read on past it
    // up to `readable` (the starts past the end masked off); else the last possible starts are
    // tested by a block ending at the text's end (already tested starts masked off) and the
    // last byte alone, and nothing is read outside the text.
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i period = _mm_set1_epi8('.');
    const auto vec
        = [](const std::uint8_t(&bytes)[16]) { return _mm_load_si128(reinterpret_cast<const __m128i *>(bytes)); };
    const auto hits = [&](const char *block) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        if (m_pairCount == 0) {
            __m128i hit = _mm_cmpeq_epi8(v, vec(m_wanted[0]));
            for (std::size_t k = 1; k < m_firstByteCount; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, vec(m_wanted[k])));
            return static_cast<unsigned>(_mm_movemask_epi8(hit));
        }
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 1));
        const __m128i folded = _mm_or_si128(v, caseBit);
        const __m128i nextFolded = _mm_or_si128(next, caseBit);
        const __m128i nextPeriod = _mm_cmpeq_epi8(next, period);
        __m128i hit = _mm_setzero_si128();
        for (std::size_t k = 0; k < m_pairCount; ++k) {
            const Pair &pair = m_pairs[k];
            const __m128i first = _mm_cmpeq_epi8(pair.firstIsLetter ? folded : v, vec(m_firsts[k]));
            if (pair.anySecond) {
                hit = _mm_or_si128(hit, first);
                continue;
            }
            const __m128i second
                = _mm_or_si128(_mm_cmpeq_epi8(pair.secondIsLetter ? nextFolded : next, vec(m_seconds[k])), nextPeriod);
            hit = _mm_or_si128(hit, _mm_and_si128(first, second));
        }
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    };
    std::size_t i = 0;
    for (; i + 17 <= n && found != m_all; i += 16)
        for (unsigned bits = hits(p + i); bits && found != m_all; bits &= bits - 1)
            candidate(i + static_cast<std::size_t>(__builtin_ctz(bits)));
    if (i < n && readable && readable - (p + i) >= 17) {
        if (found != m_all)
            for (unsigned bits = hits(p + i) & ((1u << (n - i)) - 1); bits && found != m_all; bits &= bits - 1)
                candidate(i + static_cast<std::size_t>(__builtin_ctz(bits)));
        i = n;
    }
    if (n >= 17) {
        if (i + 1 < n && found != m_all) {
            const std::size_t at = n - 17;
            for (unsigned bits = hits(p + at) & ~((1u << (i - at)) - 1); bits && found != m_all; bits &= bits - 1)
                candidate(at + static_cast<std::size_t>(__builtin_ctz(bits)));
            i = n - 1;
        }
    }
    for (; i < n && found != m_all; ++i)
        if (MayStartAt(p, n, i))
            candidate(i);
#else
    (void)readable;
    for (std::size_t i = 0; i < n && found != m_all; ++i)
        if (MayStartAt(p, n, i))
            candidate(i);
#endif
    return found;
}

std::uint64_t RecordWordMatcher::FindIn(std::string_view text, std::uint64_t found, const char *readable) const
{
    if (m_firstByteCount > 0 || m_pairCount > 0)
        return FindFirstBytesIn(text, found, readable);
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

std::uint64_t RecordWordMatcher::Find(std::string_view title, std::string_view keywords, const char *readable) const
{
    std::uint64_t found = FindIn(title, 0, readable);
    if (found != m_all)
        found = FindIn(keywords, found, readable);
    return found;
}
