/*
 * Turns query text into roots, finds the pages that hold all of them, and locates the matching
 * words on a page. FindPages works on the index's posting lists alone, while Snippet and HitBoxes
 * take a page's decoded words and derive roots from each word again through IsHit.
 */
#include "page_text_query.h"

#include <algorithm>

// Keeps the order of first appearance and drops repeats, which would otherwise count the same hits
// twice in FindPages.
std::vector<std::string> QueryRoots(std::string_view text, PageWordRoots &roots)
{
    std::vector<std::string> out;
    roots.ForEachRoot(text, [&](const std::string &root) {
        if (std::find(out.begin(), out.end(), root) == out.end())
            out.push_back(root);
    });
    return out;
}

std::vector<Posting> FindPages(const PageTextIndex &index, const std::vector<std::string> &roots)
{
    // No roots means no pages, not all pages.
    if (roots.empty())
        return {};
    std::vector<std::vector<Posting>> lists;
    lists.reserve(roots.size());
    for (const auto &root : roots) {
        lists.push_back(index.Postings(root));
        // One root without pages already empties the intersection.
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
            // Both lists ascend by page, so the search resumes where the last one ended instead of
            // at the beginning.
            it = std::lower_bound(
                it, other.end(), p.page, [](const Posting &q, std::uint32_t page) { return q.page < page; });
            if (it == other.end())
                break;
            // Hits add up across roots: 2 for one and 3 for another rank the page with 5.
            if (it->page == p.page)
                kept.push_back({ p.page, p.hits + it->hits });
        }
        result = std::move(kept);
    }
    // Most hits first; the stable sort leaves pages with equal hits in page order.
    std::stable_sort(result.begin(), result.end(), [](const Posting &a, const Posting &b) { return a.hits > b.hits; });
    return result;
}

// One shared root is enough for a hit, whereas FindPages requires all roots on the page.
bool IsHit(const PageWord &word, const std::vector<std::string> &roots, PageWordRoots &rootsOf)
{
    bool hit = false;
    rootsOf.ForEachRoot(word.text,
        [&](const std::string &root) { hit = hit || std::find(roots.begin(), roots.end(), root) != roots.end(); });
    return hit;
}

// Shows the first hit with up to context words on either side, or nothing if there is no hit. With
// 20 words, a hit at 10 and a context of 3, it takes words 7 to 13 and puts dots at both ends.
std::string Snippet(
    const std::vector<PageWord> &words, const std::vector<std::string> &roots, PageWordRoots &rootsOf, int context)
{
    const auto first
        = std::find_if(words.begin(), words.end(), [&](const PageWord &w) { return IsHit(w, roots, rootsOf); });
    if (first == words.end())
        return {};
    const auto at = first - words.begin();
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

// Remembers the verdict by word text, so a word that recurs has its roots derived once. The
// verdicts hold for one set of roots.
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
    // This cache lasts for a single call; pass a HitWords to the other overload to reuse verdicts
    // across pages.
    HitWords isHit(roots, rootsOf);
    return HitBoxes(words, isHit);
}
