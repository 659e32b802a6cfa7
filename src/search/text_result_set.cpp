/*
 * Reduces the pages of a text search to one result per article and hands those results to the
 * query. Hits and results are filled in the same order, so one index fits both.
 */
#include "text_result_set.h"

#include "part.h"
#include "publication.h"
#include "rec_search.h"
#include "text_search.h"

#include <algorithm>

bool HasPageText(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\t'; });
}

TextResultSet RunTextResultSet(RecSearch &query, std::string_view text, const SearchFormInput &input,
    const std::vector<Publication *> &publications, bool onlyPresent)
{
    TextResultSet out;
    PageWordRoots roots;
    const std::optional<TextSearch> found = FindTextPages(text, input, publications, onlyPresent, roots);
    // Either way out leaves the count at -1 and the query's results untouched.
    if (!found || found->roots.empty())
        return out;
    out.errors = found->errors;
    std::vector<std::size_t> best;
    std::vector<SearchResult> results = ArticlesOfPages(found->pages, &best);
    out.hits.reserve(best.size());
    for (const std::size_t i : best) {
        const TextPage &page = found->pages[i];
        const Part *part = page.publication->FindPart(page.key.year, page.key.month);
        // A page without a part or a label gets an empty label, which keeps the two lists
        // parallel.
        out.hits.push_back({ page.key.year, page.key.month, page.key.ordinal,
            part ? part->PageLabel(page.key.ordinal).value_or("") : std::string() });
    }
    // The count is taken before the move, which gives the results away.
    out.count = static_cast<std::int32_t>(results.size());
    query.SetResults(std::move(results));
    return out;
}
