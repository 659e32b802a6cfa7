#pragma once
// The recognised text of one page image: its words with their boxes in page pixels and the
// recogniser's confidence, and the size and modification time of the image file it came from
// (so a later run knows whether the page must be recognised again).

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A page of an issue: the year and month, and the page ordinal within it (from 1).
struct PageKey {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t ordinal = 0;
    friend auto operator<=>(const PageKey &, const PageKey &) = default;
};

/// A rectangle in page pixels of the unrotated image, origin at its top-left corner.
struct WordBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const WordBox &, const WordBox &) = default;
};

struct PageWord {
    std::string text; ///< as recognised, 8-bit (Latin-1), 1 to 255 bytes
    WordBox box;
    std::uint8_t confidence = 0; ///< 0..100
    bool lineStart = false; ///< the first word of a text line
    bool blockStart = false; ///< the first word of a block of lines (a column of a story, a caption)
    /// Other readings the recogniser offered for a word it was unsure of (at most
    /// kMaxAlternatives, each 1 to 255 bytes).
    std::vector<std::string> alternatives = {};
    friend bool operator==(const PageWord &, const PageWord &) = default;
};

/// What identifies the image file a page's text was recognised from.
struct PageSource {
    std::int64_t fileSize = 0;
    std::int64_t modified = 0; ///< modification time, nanoseconds since the epoch
    friend bool operator==(const PageSource &, const PageSource &) = default;
};

struct PageText {
    PageKey key;
    std::int32_t width = 0; ///< image size in pixels
    std::int32_t height = 0;
    PageSource source;
    std::vector<PageWord> words; ///< in reading order
};

/// The largest image side a page-text file accepts.
inline constexpr std::int32_t kMaxPageSide = 1 << 20;
/// The longest word text stored (longer recognised words are cut).
inline constexpr std::size_t kMaxWordBytes = 255;

/// Words of lower confidence are uncertain: the recogniser keeps its alternatives, and the
/// search matches them loosely.
inline constexpr std::uint8_t kUncertainBelow = 60;
/// The most alternative readings kept for a word.
inline constexpr std::size_t kMaxAlternatives = 4;
/// The format versions of word blocks: 1 (words, boxes, confidences) and 2 (also where lines
/// and blocks start, and alternative readings).
inline constexpr std::uint32_t kWordsVersion1 = 1;
inline constexpr std::uint32_t kWordsVersion2 = 2;

/// The words of a page as a block of bytes (the encoding of docs/page-text.md): per word its
/// length and text, the box as deltas from the previous word, the confidence, and in version 2
/// its line and block starts and alternatives. Words that do not fit the page or have no text
/// are dropped; texts are cut to kMaxWordBytes.
std::string EncodePageWords(
    const PageText &page, std::uint32_t *wordCount = nullptr, std::uint32_t version = kWordsVersion2);

/// Decodes `wordCount` words of a block of `version` for a page of `width` x `height`. False
/// (and `words` unspecified) when the block is not exactly that many valid words: a text of 0
/// bytes, a box outside the page, a confidence above 100, unknown flags, an empty or surplus
/// alternative, bytes left over or missing.
bool DecodePageWords(std::string_view block, std::uint32_t wordCount, std::int32_t width, std::int32_t height,
    std::vector<PageWord> &words, std::uint32_t version = kWordsVersion2);
