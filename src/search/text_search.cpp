#include "text_search.h"

#include "database_directory.h"
#include "page_text_query.h"
#include "page_text_store.h"
#include "publication.h"
#include "rec_search.h"
#include "word_root_table.h"
#include "xmsg.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

namespace {
// A year of 0 switches the year test off. A range such as 1995 to 0 lets no page through, since a
// year from 1995 up is already above its end.
bool InDates(const PageKey &key, const YearRange &years, int month)
{
    if (years.year != 0 && (key.year < years.year || key.year > years.yearTo))
        return false;
    return month == 0 || key.month == month;
}
} // namespace

// Year and month are left out because InDates checks them on the page key, without a catalogue
// query.
bool HasRecordCriteria(const SearchFormInput &in)
{
    return !in.title.empty() || !in.lastName.empty() || !in.callSign.empty() || in.columns != ColumnChoice::Any;
}

std::optional<TextSearch> FindTextPages(std::string_view text, const SearchFormInput &input,
    const std::vector<Publication *> &publications, bool onlyPresent, PageWordRoots &roots)
{
    TextSearch out;
    // Rooted by the archive's word-root file as it is now, even when it changed since the last search.
    WordRootTable::ReloadIfChanged();
    out.roots = QueryRoots(text, roots);
    if (out.roots.empty())
        return out;

    // The catalogue criteria narrow the pages to those of the articles they find.
    std::set<std::pair<const Publication *, std::int32_t>> articles;
    const bool byArticle = HasRecordCriteria(input);
    if (byArticle) {
        auto query = BuildSearchQuery(input);
        if (query->Run(nullptr, &publications, onlyPresent) < 0)
            return std::nullopt;
        for (const auto &r : query->Results())
            articles.emplace(r.publication, r.recordOffset);
    }
    const YearRange years = ParseYearText(input.yearText);

    for (Publication *pub : publications) {
        const std::string path = PageTextIndexPath(DatabaseDirectory(), pub->FileName());
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            // Not recognised yet: no page of it can match, which the caller says.
            out.missing.push_back({ pub, std::filesystem::exists(PageTextStore::JournalPath(path), ec) });
            continue;
        }
        try {
            // The index is opened for each search; the master file again only when it changed.
            pub->ReopenIfChanged();
            // Kept from the start: the pages found point into it even when a later read fails.
            const PageTextIndex *index
                = out.indexes.emplace_back(std::make_unique<PageTextIndex>(PageTextIndex::Open(path))).get();
            const std::vector<Posting> found = FindPages(*index, out.roots);
            index->CheckIntact();
            // The records are read for the article map only when some page of this
            // publication holds the words.
            if (found.empty())
                continue;
            const PageArticleMap map(*pub);
            for (const Posting &posting : found) {
                const PageKey &key = index->Pages()[posting.page].key;
                if (!InDates(key, years, input.month))
                    continue;
                if (onlyPresent && !pub->IsDiskPresent(key.year))
                    continue;
                const auto article = map.ArticleAt(key);
                if (byArticle && (!article || !articles.count({ pub, *article })))
                    continue;
                out.pages.push_back({ pub, index, posting.page, key, posting.hits, article });
            }
        } catch (const xmsg &e) {
            // One damaged index costs only its own publication's pages.
            out.errors.emplace_back(e.what());
        }
    }
    std::stable_sort(
        out.pages.begin(), out.pages.end(), [](const TextPage &a, const TextPage &b) { return a.hits > b.hits; });
    return out;
}

std::string MissingPageTextText(const MissingPageText &missing)
{
    const std::string &name = missing.publication->ShortName();
    if (missing.interrupted)
        return name
            + " has no page-text index yet: its recognition run was interrupted before writing one "
              "(scrib-tool ocr goes on where it stopped)";
    return name + " has no page-text index: its pages were never recognised (scrib-tool ocr)";
}

// The first page met for an article is taken as its best, so the pages must come sorted by hits.
// Pages of articles A, B, A with 9, 7 and 4 hits give the results A, B and the best indexes 0, 1.
std::vector<SearchResult> ArticlesOfPages(const std::vector<TextPage> &pages, std::vector<std::size_t> *best)
{
    std::vector<SearchResult> results;
    std::set<std::pair<const Publication *, std::int32_t>> seen;
    if (best)
        best->clear();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const TextPage &p = pages[i];
        if (!p.article || !seen.emplace(p.publication, *p.article).second)
            continue;
        results.push_back({ p.publication, *p.article });
        if (best)
            best->push_back(i);
    }
    return results;
}
