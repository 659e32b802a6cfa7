/*
 * Finds the pages that hold a query's roots and the words to mark on them. QueryRoots reduces the
 * query to roots, FindPages intersects their posting lists, and IsHit makes the same decision for
 * single words, for snippets and boxes. Certain words must match a root exactly, while uncertain
 * ones may differ by a few edits. RootPostings and IsHit apply the same cut and the same distance,
 * and must be changed together so that a page found also shows its hits.
 */
#include "page_text_query.h"

#include "page_text_format.h"

#include <algorithm>
#include <array>
#include <bit>

std::vector<std::string> QueryRoots(std::string_view text, PageWordRoots &roots)
{
    std::vector<std::string> out;
    roots.ForEachRoot(text, [&](const std::string &root) {
        // Repeats are dropped, keeping the order of first appearance; a root listed twice would
        // have its hits added twice in FindPages.
        if (std::find(out.begin(), out.end(), root) == out.end())
            out.push_back(root);
    });
    return out;
}

std::size_t LooseDistance(std::string_view root)
{
    // Roots of up to 4 bytes must match exactly, 5 to 8 allow one edit, 9 or more allow two. In a
    // short root a single edit would already reach many unrelated ones.
    return root.size() < 5 ? 0 : root.size() < 9 ? 1 : 2;
}

// Edit distance (insert, remove, replace) kept in a single row that is overwritten for each
// character of the shorter text. For "CAT" and "CART" the row goes from 0 1 2 3 4 through 1 0 1 2
// 3 and 2 1 0 1 2 to 3 2 1 1 1; its last value, 1, is the distance.
bool WithinEdits(std::string_view a, std::string_view b, std::size_t limit)
{
    if (a.size() > b.size())
        std::swap(a, b);
    // Each edit changes the length by at most one, so a larger difference settles the matter.
    if (b.size() - a.size() > limit)
        return false;
    // Roots are short: the row lives on the stack for them (this runs once per uncertain root
    // of the index for every query root).
    std::array<std::size_t, 64> small {};
    std::vector<std::size_t> large;
    std::size_t *row = small.data();
    if (b.size() + 1 > small.size()) {
        large.resize(b.size() + 1);
        row = large.data();
    }
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t best = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, as the next column needs it as its
            // diagonal.
            const std::size_t up = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = up;
            best = std::min(best, row[j]);
        }
        // No later row can have a smaller minimum than this one, so the limit is out of reach.
        if (best > limit)
            return false;
    }
    return row[b.size()] <= limit;
}

namespace {

// The kinds of characters of a root, a bit each: an edit adds or removes at most one kind, so
// roots within k edits differ in at most 2k kinds. A cheap test before the edit distance.
std::uint32_t Kinds(std::string_view root)
{
    std::uint32_t kinds = 0;
    for (char c : root) {
        const auto u = static_cast<unsigned char>(c);
        // Letters A to Z take bits 0 to 25, digits share bits 26 to 30 in pairs ('1' and '6' both
        // set bit 27), and the rest falls on bit 31. Sharing a bit can hide a difference but not
        // invent one, so the test does not reject a root that is within the limit.
        kinds |= 1u << (u >= 'A' && u <= 'Z' ? u - 'A' : u >= '0' && u <= '9' ? 26 + (u - '0') % 5 : 31);
    }
    return kinds;
}

} // namespace

std::vector<Posting> RootPostings(const PageTextIndex &index, const std::string &root)
{
    std::vector<Posting> exact = index.Postings(root);
    if (index.Version() < 2)
        return exact;
    // The mark takes the first byte of the stored field, leaving an uncertain root one byte less;
    // the query root is cut alike so that long roots can still be equal. The distance comes from
    // the uncut root.
    const std::string_view cut = std::string_view(root).substr(0, kPageRootWidth - 1);
    const std::size_t limit = LooseDistance(root);
    const std::uint32_t kinds = Kinds(cut);
    std::vector<Posting> loose;
    // Uncertain roots sort first, behind their mark. An equal one counts too: it may be an
    // alternative's, which the plain postings do not hold.
    for (std::uint32_t i = 0; i < index.RootCount(); ++i) {
        // front needs a root that is not empty, which the check at opening ensures.
        const std::string_view marked = index.Root(i);
        if (marked.front() != page_text_format::kUncertainMark)
            break;
        const std::string_view uncertain = marked.substr(1);
        const std::size_t longer = std::max(uncertain.size(), cut.size());
        if (longer - std::min(uncertain.size(), cut.size()) > limit
            || static_cast<std::size_t>(std::popcount(Kinds(uncertain) ^ kinds)) > 2 * limit)
            continue;
        if (WithinEdits(uncertain, cut, limit)) {
            // Looked up with its mark still on, since that is how the table stores it.
            const std::vector<Posting> more = index.Postings(marked);
            loose.insert(loose.end(), more.begin(), more.end());
        }
    }
    if (loose.empty())
        return exact;
    // One posting a page, hits summed, in page order.
    loose.insert(loose.end(), exact.begin(), exact.end());
    std::sort(loose.begin(), loose.end(), [](const Posting &a, const Posting &b) { return a.page < b.page; });
    std::vector<Posting> out;
    out.reserve(loose.size());
    for (const Posting &p : loose) {
        // Works because sorting put equal pages next to each other: page 3 with 2 hits and page 3
        // with 1 become page 3 with 3.
        if (!out.empty() && out.back().page == p.page)
            out.back().hits += p.hits;
        else
            out.push_back(p);
    }
    return out;
}

std::vector<Posting> FindPages(const PageTextIndex &index, const std::vector<std::string> &roots)
{
    if (roots.empty())
        return {};
    std::vector<std::vector<Posting>> lists;
    lists.reserve(roots.size());
    for (const auto &root : roots) {
        lists.push_back(RootPostings(index, root));
        // A page must hold every root, so one root without postings empties the answer.
        if (lists.back().empty())
            return {};
    }
    // Intersect starting from the shortest list; each other list is galloped through.
    std::sort(lists.begin(), lists.end(), [](const auto &a, const auto &b) { return a.size() < b.size(); });
    std::vector<Posting> result = lists.front();
    for (std::size_t l = 1; l < lists.size() && !result.empty(); ++l) {
        const auto &other = lists[l];
        std::vector<Posting> kept;
        auto it = other.begin();
        for (const Posting &p : result) {
            // Both lists rise by page, so the search resumes where the last one stopped. Once the
            // other list has run out, no later page can match.
            it = std::lower_bound(
                it, other.end(), p.page, [](const Posting &q, std::uint32_t page) { return q.page < page; });
            if (it == other.end())
                break;
            if (it->page == p.page)
                kept.push_back({ p.page, p.hits + it->hits });
        }
        result = std::move(kept);
    }
    // Most hits first; being stable, the sort leaves pages with equal hits in page order.
    std::stable_sort(result.begin(), result.end(), [](const Posting &a, const Posting &b) { return a.hits > b.hits; });
    return result;
}

bool IsHit(const PageWord &word, const std::vector<std::string> &roots, PageWordRoots &rootsOf)
{
    bool hit = false;
    rootsOf.ForEachRoot(word.text,
        [&](const std::string &root) { hit = hit || std::find(roots.begin(), roots.end(), root) != roots.end(); });
    // An exact match decides for any word; from kUncertainBelow upwards a word gets no second
    // chance.
    if (hit || word.confidence >= kUncertainBelow)
        return hit;
    auto loose = [&](const std::string &root) {
        const std::string_view cut = std::string_view(root).substr(0, kPageRootWidth - 1);
        // The allowed distance follows the query root, not the recognised one, as in RootPostings.
        for (const auto &q : roots)
            hit = hit || WithinEdits(cut, std::string_view(q).substr(0, kPageRootWidth - 1), LooseDistance(q));
    };
    rootsOf.ForEachRoot(word.text, loose);
    for (const auto &a : word.alternatives)
        rootsOf.ForEachRoot(a, loose);
    return hit;
}

std::string Snippet(
    const std::vector<PageWord> &words, const std::vector<std::string> &roots, PageWordRoots &rootsOf, int context)
{
    const auto first
        = std::find_if(words.begin(), words.end(), [&](const PageWord &w) { return IsHit(w, roots, rootsOf); });
    if (first == words.end())
        return {};
    const auto at = first - words.begin();
    // Signed arithmetic lets at - context fall below zero before it is clamped. A hit at word 5 of
    // 20 with a context of 2 gives words 3 to 7 with dots on both sides. The text stays in
    // Latin-1.
    const auto from = std::max<std::ptrdiff_t>(0, at - context);
    const auto to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(words.size()), at + context + 1);
    std::string out = from > 0 ? "..." : "";
    for (auto i = from; i < to; ++i) {
        if (i > from || from > 0)
            out += ' ';
        out += words[static_cast<std::size_t>(i)].text;
    }
    if (to < static_cast<std::ptrdiff_t>(words.size()))
        out += " ...";
    return out;
}

bool HitWords::operator()(const PageWord &word)
{
    const auto known = m_known.find(word.text);
    if (known != m_known.end())
        return known->second;
    const bool hit = IsHit(word, m_roots, m_rootsOf);
    m_known.emplace(word.text, hit);
    return hit;
}

std::vector<WordBox> HitBoxes(const std::vector<PageWord> &words, HitWords &isHit)
{
    std::vector<WordBox> boxes;
    for (const PageWord &w : words)
        if (isHit(w))
            boxes.push_back(w.box);
    return boxes;
}

std::vector<WordBox> HitBoxes(
    const std::vector<PageWord> &words, const std::vector<std::string> &roots, PageWordRoots &rootsOf)
{
    HitWords isHit(roots, rootsOf);
    return HitBoxes(words, isHit);
}
