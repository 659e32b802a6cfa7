#pragma once
// Which of a few roots a record's title and keyword words have, answered from the words' keys:
// every word is keyed by its first 10 letters in upper case (as RootOf looks it up), and the
// keys that lead to each root sought are gathered once from the word-root table. A record word
// then costs a few integer compares instead of a table lookup.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class WordRootTable;

class RecordWordMatcher {
public:
    /// The most roots one matcher tells apart.
    static constexpr std::size_t kMaxRoots = 64;

    /// A matcher for `roots` (bit i of Find's answer is roots[i]). None when the table is not
    /// held in memory or there are more than kMaxRoots roots: then the words must be looked up
    /// one by one. Loads the table.
    static std::optional<RecordWordMatcher> Build(std::span<const std::string_view> roots, WordRootTable &table);

    /// Bit i is set when a word of `title` or `keywords` (split as SplitWords does, without
    /// filters) has roots[i] as its root. Stops reading once every root is found. `readable`:
    /// where the bytes that may be read end, when both texts lie in a larger buffer before it
    /// (a record line in a mapped file): the scan then reads whole blocks past a text's end
    /// instead of its last bytes one by one. The answer is the same either way.
    std::uint64_t Find(std::string_view title, std::string_view keywords, const char *readable = nullptr) const;
    /// Every root's bit.
    std::uint64_t All() const { return m_all; }

private:
    // A word key zero-padded to 16 bytes, as two words.
    struct Packed {
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        bool operator==(const Packed &) const = default;
    };
    struct Key {
        Packed packed;
        /// A table key matches every word key that equals it zero-padded, as the table's own
        /// lookup compares; a root that is its own key (not in the table) needs the same length.
        bool exactLength = false;
        std::uint8_t length = 0;
        std::uint64_t roots = 0;
    };
    static Packed Pack(std::string_view key);
    void AddKey(Packed packed, bool exactLength, std::size_t length, std::uint64_t root);
    /// The key of the token whose first character is at `i` (periods left out), compared with
    /// the keys sought; `i` moves past the token.
    std::uint64_t MatchTokenAt(const char *p, std::size_t n, std::size_t &i) const;
    /// MatchTokenAt for a token of fewer than 16 ASCII letters that a delimiter other than a
    /// period (or the text's end) ends, read as one block (16 bytes readable at p + i); false,
    /// `found` unchanged, for any other token.
    bool MatchLettersAt(const char *p, std::size_t n, std::size_t i, const char *readable, std::uint64_t &found) const;
    /// The roots of the keys equal to `packed` (a word key of `keyLength` bytes, zero-padded).
    std::uint64_t RootsOfKey(Packed packed, std::size_t keyLength) const;
    std::uint64_t FindIn(std::string_view text, std::uint64_t found, const char *readable) const;
    /// FindIn for a few first bytes, or a few pairs of first and second bytes: the text is
    /// searched 16 bytes at a time for them, and only tokens that start with one are keyed.
    std::uint64_t FindFirstBytesIn(std::string_view text, std::uint64_t found, const char *readable) const;
    /// Whether a token whose key could start at p[i] (0 <= i < n) may be one sought: its first
    /// byte, and with pairs its second (or a period, dropped from the key, or any byte when a
    /// key of one letter starts so).
    bool MayStartAt(const char *p, std::size_t n, std::size_t i) const;

    std::vector<Key> m_keys;
    std::uint64_t m_all = 0;
    std::size_t m_keyWidth = 0;
    /// The first bytes of the keys, a bit each.
    std::uint64_t m_firstBytes[4] = {};
    /// The bytes a token may start with to be keyed (both letter cases), when there are at
    /// most kMaxFirstBytes of them; else none, and every token is looked at.
    static constexpr std::size_t kMaxFirstBytes = 6;
    std::uint8_t m_firstByteList[kMaxFirstBytes] = {};
    std::size_t m_firstByteCount = 0;
    /// The (first, second) key bytes to look for, when there are at most kMaxPairs: a token
    /// is keyed only where both are found, so that words sharing only the first letter are
    /// passed over by the block scan. A letter matches in both cases (compared with bit 0x20
    /// set); `anySecond` for a first byte that a one-letter key starts with.
    struct Pair {
        std::uint8_t first = 0;
        std::uint8_t second = 0;
        bool firstIsLetter = false;
        bool secondIsLetter = false;
        bool anySecond = false;
    };
    static constexpr std::size_t kMaxPairs = 4;
    Pair m_pairs[kMaxPairs] = {};
    std::size_t m_pairCount = 0;
    /// The bytes of m_firstByteList, or the pairs' first and second bytes, each repeated 16
    /// times for the block scan.
    alignas(16) std::uint8_t m_wanted[kMaxFirstBytes][16] = {};
    alignas(16) std::uint8_t m_firsts[kMaxPairs][16] = {};
    alignas(16) std::uint8_t m_seconds[kMaxPairs][16] = {};
};
