#pragma once
// Text queries over a page-text index: the pages where every query word occurs, ranked by the
// number of hits, with a snippet around the first hit and the boxes of every hit word.

#include "page_text_index.h"
#include "page_word_roots.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The roots of a query text's indexed words, each once, in the order typed. Empty when every
/// word falls to the filters (stop words, one-letter tokens).
std::vector<std::string> QueryRoots(std::string_view text, PageWordRoots &roots);

/// The pages holding every root, ranked by their hits (the sum over the roots), most first,
/// then in page order. Empty for no roots.
std::vector<Posting> FindPages(const PageTextIndex &index, const std::vector<std::string> &roots);

/// True when some indexed token of `word` has one of `roots`.
bool IsHit(const PageWord &word, const std::vector<std::string> &roots, PageWordRoots &rootsOf);

/// About `context` words either side of the first hit, joined by blanks, with "..." where
/// the page's text goes on. Empty when no word is a hit.
std::string Snippet(
    const std::vector<PageWord> &words, const std::vector<std::string> &roots, PageWordRoots &rootsOf, int context = 5);

/// IsHit for the words of many pages of one query, each distinct word text rooted once.
class HitWords {
public:
    HitWords(const std::vector<std::string> &roots, PageWordRoots &rootsOf)
        : m_roots(roots)
        , m_rootsOf(rootsOf)
    {
    }
    bool operator()(const PageWord &word);

private:
    const std::vector<std::string> &m_roots;
    PageWordRoots &m_rootsOf;
    std::unordered_map<std::string, bool> m_known;
};

/// The boxes of every hit word, in reading order.
std::vector<WordBox> HitBoxes(
    const std::vector<PageWord> &words, const std::vector<std::string> &roots, PageWordRoots &rootsOf);
std::vector<WordBox> HitBoxes(const std::vector<PageWord> &words, HitWords &isHit);
