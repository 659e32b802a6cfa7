#pragma once
// The search inside the pages: the pages of the page-text indexes where every word of a text
// occurs, narrowed by the form's other criteria (years and month by the page's issue, the
// catalogue criteria by the article covering the page), each with its article. Shared by
// scrib-tool and the Search tab so both find the same pages.

#include "page_article_map.h"
#include "page_text_index.h"
#include "page_word_roots.h"
#include "search_query.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Publication;
struct SearchResult;

/// One page holding every word.
struct TextPage {
    Publication *publication = nullptr;
    const PageTextIndex *index = nullptr; ///< owned by the TextSearch that found it
    std::uint32_t page = 0; ///< in `index`
    PageKey key;
    std::uint32_t hits = 0;
    std::optional<std::int32_t> article; ///< record offset of the covering article
};

/// A publication searched that has no page-text index.
struct MissingPageText {
    Publication *publication = nullptr;
    bool interrupted = false; ///< a recognition run's journal is there: it was stopped before its first index
};

/// The outcome of a text search; it owns the indexes its pages point into.
struct TextSearch {
    std::vector<std::string> roots; ///< the query's word roots; empty: nothing to search for
    std::vector<TextPage> pages; ///< most hits first, then in publication and page order
    std::vector<std::string> errors; ///< one line per index that could not be read
    std::vector<MissingPageText> missing; ///< the publications without an index, in order
    std::vector<std::unique_ptr<PageTextIndex>> indexes;
};

/// One line saying why `missing` answered nothing: never recognised, or interrupted.
std::string MissingPageTextText(const MissingPageText &missing);

/// Whether the form's input has criteria that are tested on the records (not only dates).
bool HasRecordCriteria(const SearchFormInput &input);

/// Searches the page-text indexes of `publications` (those without an index hold no page and
/// are listed in `missing`).
/// A damaged index adds its error and costs only its own pages. Database errors of the
/// catalogue query leave as xmsg/dbxmsg; a catalogue query that cannot be searched gives no
/// pages and nullopt.
std::optional<TextSearch> FindTextPages(std::string_view text, const SearchFormInput &input,
    const std::vector<Publication *> &publications, bool onlyPresent, PageWordRoots &roots);

/// The articles of the pages, each once, in the order of its best page (pages without an
/// article add nothing); `best`, when given, receives for each the index in `pages` of that page.
std::vector<SearchResult> ArticlesOfPages(const std::vector<TextPage> &pages, std::vector<std::size_t> *best = nullptr);
