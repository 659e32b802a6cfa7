#pragma once
// The hits of a text query within one issue: the pages of the issue that hold every word of the
// query (from the query's posting lists), each with the boxes of its hit words, and the step from
// hit to hit that the viewer's Find Next and Find Previous take.

#include "page_text_index.h"
#include "page_word_roots.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One page of the issue holding every word of the query.
struct HitPage {
    std::int32_t ordinal = 0;
    std::int32_t width = 0; ///< the image size the boxes are in
    std::int32_t height = 0;
    std::vector<WordBox> boxes; ///< the hit words in reading order; never empty
};

/// The pages of the issue `year`/`month` holding every root, in ordinal order. Empty for no
/// roots. Throws dbxmsg for a damaged posting list or word block.
std::vector<HitPage> IssueHitPages(const PageTextIndex &index, const std::vector<std::string> &roots, std::int32_t year,
    std::int32_t month, PageWordRoots &rootsOf);

/// A hit: a page of the list and a word of its boxes.
struct HitPlace {
    std::size_t page = 0;
    std::size_t word = 0;
    friend bool operator==(const HitPlace &, const HitPlace &) = default;
};

struct HitStep {
    HitPlace place;
    bool wrapped = false; ///< went past the last hit to the first (or back past the first)
    friend bool operator==(const HitStep &, const HitStep &) = default;
};

/// Where a step goes from the page `ordinal` with its hit `word` current (none: the reader is
/// at the top of that page, before its first hit; so on a page without hits). Forward: the next
/// hit on the page, else the first hit of the next page with hits, else the very first hit
/// (wrapped). Backward the same way round, ending at the last hit of the issue. Empty `pages`:
/// nowhere.
std::optional<HitStep> StepHit(
    const std::vector<HitPage> &pages, std::int32_t ordinal, std::optional<std::size_t> word, bool forward);

/// The number of every hit on the pages.
std::size_t HitCount(const std::vector<HitPage> &pages);
/// The number of `place` counted from 1 over the pages in order.
std::size_t HitNumber(const std::vector<HitPage> &pages, const HitPlace &place);
