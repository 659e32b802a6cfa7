/*
 * Answers a page-text query by combining each publication's word index with the catalogue. The
 * words are reduced to roots, and any record criteria are first run as an ordinary catalogue query
 * whose articles form a filter set. Each enabled publication's index is then searched, and its
 * pages pass through the date, disc and article tests before all hits are sorted together and
 * printed. The open indexes and article maps stay alive until printing ends, because the results
 * point back into them. EnableOnly has to run earlier, since it decides which publications are
 * walked.
 */
#include "cmd_search_text.h"

#include "catalogue.h"
#include "database_directory.h"
#include "page_article_map.h"
#include "page_text_query.h"
#include "rec.h"
#include "rec_search.h"
#include "result_row.h"
#include "text_line.h"
#include "xmsg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

namespace {

// `publication` also selects the slot in RunTextSearch's `indexes` and `maps`. `index` is borrowed
// from there, so a result must not outlive those vectors.
struct PageResult {
    std::size_t publication = 0; ///< position in the searched list
    const PageTextIndex *index = nullptr;
    Posting posting;
};

// Tells whether a catalogue query is needed to narrow the pages. Year and month are not asked
// about, since InDates can test them on the page key alone.
bool HasRecordCriteria(const SearchFormInput &in)
{
    return !in.title.empty() || !in.lastName.empty() || !in.callSign.empty() || in.columns != ColumnChoice::Any;
}

// A year of 0 means no year limit and month 0 any month. Both ends of the range count: with 1990
// to 1995, a page of 1995 passes and one of 1996 does not.
bool InDates(const PageKey &key, const YearRange &years, int month)
{
    if (years.year != 0 && (key.year < years.year || key.year > years.yearTo))
        return false;
    return month == 0 || key.month == month;
}

// Without an article the cells are empty: tsv still writes their TABs, so label, hits and snippet
// stay in columns nine to eleven, and cite names the publication, month and year instead.
std::string Line(const ResultRowTexts &cells, const std::string &label, std::uint32_t hits, const std::string &snippet,
    const std::string &format, Publication &pub, const PageKey &key, bool article)
{
    if (format == "cite") {
        std::string cite;
        if (article) {
            cite = CitationLine(cells);
            // The citation's own line end is taken off so that the page number lands on the same
            // line.
            while (!cite.empty() && (cite.back() == '\n' || cite.back() == '\r'))
                cite.pop_back();
        } else {
            cite = pub.Title() + ", " + Rec::MonthNameOf(key.month) + " " + std::to_string(key.year);
        }
        return cite + ", page " + label + "\r\n";
    }
    std::string line;
    for (const auto &cell : cells)
        line += cell + '\t';
    return line + label + '\t' + std::to_string(hits) + '\t' + snippet + '\n';
}

} // namespace

void EnableOnly(const std::vector<std::string> &shortNames)
{
    if (shortNames.empty())
        return;
    // All names are checked before any flag changes, so an unknown one throws with the catalogue
    // untouched.
    for (const auto &name : shortNames)
        if (!Catalogue::Instance().FindByShortName(name))
            throw xmsg("no publication " + name + " in " + DatabaseDirectory());
    for (auto &pub : Catalogue::Instance())
        pub->Enabled = std::any_of(shortNames.begin(), shortNames.end(),
            [&](const std::string &n) { return EqualsNoCase(n, pub->ShortName()); });
}

int RunTextSearch(const TextSearchRequest &request)
{
    PageWordRoots roots;
    // `roots` is kept for Snippet, so the words shown are reduced in the same way as the query's.
    const std::vector<std::string> queryRoots = QueryRoots(request.text, roots);
    if (queryRoots.empty()) {
        std::fputs("scrib-tool: nothing to search for\n", stderr);
        return 2;
    }
    const std::vector<Publication *> publications = EnabledPublications();

    // The catalogue criteria narrow the pages to those of the articles they find.
    std::set<std::pair<const Publication *, std::int32_t>> articles;
    const bool byArticle = HasRecordCriteria(request.input);
    if (byArticle) {
        auto query = BuildSearchQuery(request.input);
        if (query->Run(nullptr, &publications, request.onlyPresent) < 0) {
            std::fputs("scrib-tool: nothing to search for\n", stderr);
            return 2;
        }
        // A record offset is only unique within one master file, hence the publication in the key.
        for (const auto &r : query->Results())
            articles.emplace(r.publication, r.recordOffset);
    }
    const YearRange years = ParseYearText(request.input.yearText);

    int status = 0;
    // One slot per publication, sized up front. Slots stay null where there is no index or no hit,
    // and no result refers to those.
    std::vector<std::unique_ptr<PageTextIndex>> indexes(publications.size());
    std::vector<std::unique_ptr<PageArticleMap>> maps(publications.size());
    std::vector<PageResult> results;
    for (std::size_t i = 0; i < publications.size(); ++i) {
        Publication &pub = *publications[i];
        const std::string path = PageTextIndexPath(DatabaseDirectory(), pub.FileName());
        // With an error code the check does not throw; a path that cannot be examined counts as
        // absent.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            continue; // not recognised yet: no page of it can match
        try {
            indexes[i] = std::make_unique<PageTextIndex>(PageTextIndex::Open(path));
            const std::vector<Posting> found = FindPages(*indexes[i], queryRoots);
            // The records are read for the article map only when some page of this
            // publication holds the words.
            if (found.empty())
                continue;
            maps[i] = std::make_unique<PageArticleMap>(pub);
            for (const Posting &posting : found) {
                const PageKey &key = indexes[i]->Pages()[posting.page].key;
                if (!InDates(key, years, request.input.month))
                    continue;
                if (request.onlyPresent && !pub.IsDiskPresent(key.year))
                    continue;
                if (byArticle) {
                    const auto article = maps[i]->ArticleAt(key);
                    // With record criteria set, a page that no article covers is dropped too.
                    if (!article || !articles.count({ &pub, *article }))
                        continue;
                }
                results.push_back({ i, indexes[i].get(), posting });
            }
        } catch (const xmsg &e) {
            // One damaged index costs only its own publication's pages.
            std::fprintf(stderr, "scrib-tool: %s\n", e.what());
            status = 1;
        }
    }
    // Stable, so pages with equal hits keep publication order: hits 3, 5, 3 become 5, then the
    // first 3, then the second.
    std::stable_sort(results.begin(), results.end(),
        [](const PageResult &a, const PageResult &b) { return a.posting.hits > b.posting.hits; });

    Rec rec;
    for (const PageResult &r : results) {
        Publication &pub = *publications[r.publication];
        const PageKey &key = r.index->Pages()[r.posting.page].key;
        ResultRowTexts cells;
        const auto article = maps[r.publication]->ArticleAt(key);
        // An article whose record cannot be read is printed like a page without one.
        const bool haveArticle = article && ReadRecordAt(pub.Master(), *article, rec);
        if (haveArticle)
            cells = ResultRowCells(pub, rec);
        const Part *part = pub.FindPart(key.year, key.month);
        const std::string label = part ? part->PageLabel(key.ordinal).value_or("") : "";
        std::string snippet;
        try {
            // On failure the line is still printed, with an empty snippet, and the exit code
            // becomes 1.
            snippet = Snippet(r.index->Words(r.posting.page), queryRoots, roots);
        } catch (const xmsg &e) {
            std::fprintf(stderr, "scrib-tool: %s\n", e.what());
            status = 1;
        }
        const std::string line = Line(cells, label, r.posting.hits, snippet, request.format, pub, key, haveArticle);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return status;
}
