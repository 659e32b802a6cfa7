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

/// How many edits an uncertain word's root may lie from a query root and still match it: none
/// under 5 letters (short words are too easily another word), 1 up to 8, 2 from 9.
std::size_t LooseDistance(std::string_view root);

/// Whether `a` and `b` differ by at most `limit` insertions, deletions or replacements.
bool WithinEdits(std::string_view a, std::string_view b, std::size_t limit);

/// The pages `root` occurs on, with its hits there; in a version 2 index also the pages of
/// uncertain words whose reading or an alternative has a root within LooseDistance(root) of it.
std::vector<Posting> RootPostings(const PageTextIndex &index, const std::string &root);

/// The pages holding every root (RootPostings), ranked by their hits (the sum over the roots), most first,
/// then in page order. Empty for no roots.
std::vector<Posting> FindPages(const PageTextIndex &index, const std::vector<std::string> &roots);

/// True when some indexed token of `word` has one of `roots`, or for an uncertain word, when a
/// token of its reading or its alternatives lies within LooseDistance of one.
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
