/*
 * Answers a search for words in the page texts and prints a line for each page found. EnableOnly
 * narrows the catalogue through the publications' shared Enabled flags, so it has to run before
 * RunTextSearch collects the enabled ones. Results go to stdout and problems to stderr, so a
 * failing index changes the exit code without holding back the pages that were found.
 */
#include "cmd_search_text.h"

#include "catalogue.h"
#include "database_directory.h"
#include "page_text_query.h"
#include "rec.h"
#include "rec_search.h"
#include "result_row.h"
#include "text_line.h"
#include "text_search.h"
#include "xmsg.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

std::string Line(const ResultRowTexts &cells, const std::string &label, std::uint32_t hits, const std::string &snippet,
    const std::string &format, Publication &pub, const PageKey &key, bool article)
{
    if (format == "cite") {
        std::string cite;
        if (article) {
            cite = CitationLine(cells);
            // The line end is cut off so that the page can follow on the same line; the return
            // below puts CR LF back.
            while (!cite.empty() && (cite.back() == '\n' || cite.back() == '\r'))
                cite.pop_back();
        } else {
            cite = pub.Title() + ", " + Rec::MonthNameOf(key.month) + " " + std::to_string(key.year);
        }
        return cite + ", page " + label + "\r\n";
    }
    std::string line;
    // Every cell is followed by a TAB, the last one too, so the label stays in the ninth column
    // even when all eight cells are empty.
    for (const auto &cell : cells)
        line += cell + '\t';
    return line + label + '\t' + std::to_string(hits) + '\t' + snippet + '\n';
}

} // namespace

void EnableOnly(const std::vector<std::string> &shortNames)
{
    if (shortNames.empty())
        return;
    // All names are checked before the first flag is changed, so an unknown one throws with the
    // flags as they were.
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
    const std::vector<Publication *> publications = EnabledPublications();
    const std::optional<TextSearch> found
        = FindTextPages(request.text, request.input, publications, request.onlyPresent, roots);
    if (!found || found->roots.empty()) {
        std::fputs("scrib-tool: nothing to search for\n", stderr);
        return 2;
    }
    int status = 0;
    for (const std::string &error : found->errors) {
        std::fprintf(stderr, "scrib-tool: %s\n", error.c_str());
        status = 1;
    }
    // An empty answer from a publication without an index is no "no page has the words".
    for (const MissingPageText &missing : found->missing)
        std::fprintf(stderr, "scrib-tool: %s\n", MissingPageTextText(missing).c_str());
    // With one index missing out of three, the other two still answer and this leaves the status
    // alone; with all three missing it becomes 1. The first test keeps an empty list of
    // publications from counting as 0 of 0.
    if (!found->missing.empty() && found->missing.size() == publications.size())
        status = 1; // none could answer

    Rec rec;
    for (const TextPage &r : found->pages) {
        Publication &pub = *r.publication;
        const PageKey &key = r.key;
        ResultRowTexts cells;
        // A record that cannot be read is treated like a page without an article: the cells stay
        // empty.
        const bool haveArticle = r.article && ReadRecordAt(pub.Master(), *r.article, rec);
        if (haveArticle)
            cells = ResultRowCells(pub, rec);
        const Part *part = pub.FindPart(key.year, key.month);
        const std::string label = part ? part->PageLabel(key.ordinal).value_or("") : "";
        std::string snippet;
        try {
            // A failure here costs only the snippet: the page's line is still printed, with that
            // field empty.
            snippet = Snippet(r.index->Words(r.page), found->roots, roots);
        } catch (const xmsg &e) {
            std::fprintf(stderr, "scrib-tool: %s\n", e.what());
            status = 1;
        }
        const std::string line = Line(cells, label, r.hits, snippet, request.format, pub, key, haveArticle);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return status;
}
