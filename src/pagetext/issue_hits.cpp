/*
 * Turns a query's posting list into the hit pages of one issue and moves through them hit by hit.
 * The page list is built once, in ordinal order and without pages that have no boxes; the stepping
 * and numbering functions work on that list alone and rely on both properties. A hit is addressed
 * by its index in the list and a box index, not by page ordinal.
 */
#include "issue_hits.h"

#include "page_text_query.h"

#include <algorithm>

std::vector<HitPage> IssueHitPages(const PageTextIndex &index, const std::vector<std::string> &roots, std::int32_t year,
    std::int32_t month, PageWordRoots &rootsOf)
{
    std::vector<Posting> found = FindPages(index, roots);
    // Page table order is key order: by ordinal within an issue.
    std::sort(found.begin(), found.end(), [](const Posting &a, const Posting &b) { return a.page < b.page; });
    std::vector<HitPage> pages;
    HitWords isHit(roots, rootsOf); // the issue's pages share most of their words
    for (const Posting &posting : found) {
        const PageEntry &entry = index.Pages()[posting.page];
        if (entry.key.year != year || entry.key.month != month)
            continue;
        // A posting only nominates the page; the boxes come from testing its words, and a page
        // that yields none is left out so that later code may take a first or last box.
        std::vector<WordBox> boxes = HitBoxes(index.Words(posting.page), isHit);
        if (!boxes.empty())
            pages.push_back({ entry.key.ordinal, entry.width, entry.height, std::move(boxes) });
    }
    return pages;
}

std::optional<HitStep> StepHit(
    const std::vector<HitPage> &pages, std::int32_t ordinal, std::optional<std::size_t> word, bool forward)
{
    if (pages.empty())
        return std::nullopt;
    const auto at = std::find_if(pages.begin(), pages.end(), [&](const HitPage &p) { return p.ordinal == ordinal; });
    if (at != pages.end()) {
        const auto page = static_cast<std::size_t>(at - pages.begin());
        if (forward && !word)
            return HitStep { { page, 0 }, false };
        // `word` has a value here, as the case without one returned above.
        if (forward && *word + 1 < at->boxes.size())
            return HitStep { { page, *word + 1 }, false };
        // The min covers a word index beyond the boxes: with 2 boxes, word 5 steps back to index
        // 1. Word 0 or no word falls through to an earlier page.
        if (!forward && word && *word > 0)
            return HitStep { { page, std::min(*word, at->boxes.size()) - 1 }, false };
    }
    // Searching by ordinal also works from a page without hits: with hits on pages 3 and 7, going
    // forward from 5 lands on 7.
    if (forward) {
        const auto next
            = std::find_if(pages.begin(), pages.end(), [&](const HitPage &p) { return p.ordinal > ordinal; });
        if (next != pages.end())
            return HitStep { { static_cast<std::size_t>(next - pages.begin()), 0 }, false };
        return HitStep { { 0, 0 }, true };
    }
    const auto previous
        = std::find_if(pages.rbegin(), pages.rend(), [&](const HitPage &p) { return p.ordinal < ordinal; });
    const bool wrapped = previous == pages.rend();
    // Converts the reverse iterator to a forward index: at rbegin the distance to rend is the list
    // size, so subtracting 1 gives the last page.
    const auto page = wrapped ? pages.size() - 1 : static_cast<std::size_t>(pages.rend() - previous) - 1;
    return HitStep { { page, pages[page].boxes.size() - 1 }, wrapped };
}

std::size_t HitCount(const std::vector<HitPage> &pages)
{
    std::size_t count = 0;
    for (const HitPage &p : pages)
        count += p.boxes.size();
    return count;
}

// Sums the boxes of the earlier pages: with 2 boxes on the first page, word 0 of the second is
// number 3.
std::size_t HitNumber(const std::vector<HitPage> &pages, const HitPlace &place)
{
    std::size_t number = 0;
    for (std::size_t i = 0; i < place.page && i < pages.size(); ++i)
        number += pages[i].boxes.size();
    return number + place.word + 1;
}
