// Scores recognition against the true text of the sample pages: word recall and precision for
// body text, headings and captions, separately for Group 4 and JPEG pages, and the words most
// often missed (what lowers recall).
//
// Usage: ocr_quality DB_DIR TRUTH_FILE   (the sample archive's db/ after scrib-tool ocr, and
// its page-truth.tsv)
//
// A recognised word belongs to a kind when the centre of its box lies in a rectangle the
// painter drew that kind of text in; words elsewhere (advertisements, covers, figure labels)
// are not scored. Words are compared as the index sees them: the tokens of the title search's
// splitting, ignoring case.

#include "catalogue.h"
#include "page_text_index.h"
#include "text_line.h"
#include "word_list.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One rectangle of painted text from the truth file. Its box uses the same page coordinates as the
// recognised words' boxes, since Inside compares the two without scaling.
struct TruthItem {
    std::string kind;
    WordBox box;
    std::string text;
};

// Token counts summed over the pages of one format and kind. Repeats count each time: recall is
// matched / truth, precision is matched / found.
struct Score {
    std::size_t truth = 0;
    std::size_t found = 0;
    std::size_t matched = 0;
};

// Both the true and the recognised text go through here, so they are split and upper-cased alike.
// Each token is copied into its own string, so the result holds nothing that points into scratch.
std::vector<std::string> Tokens(std::string_view text)
{
    std::vector<std::string> out;
    std::string scratch;
    ForEachToken(text, scratch, [&](std::string_view t) { out.push_back(ToUpperAscii(t)); });
    return out;
}

// The centre is rounded down and the area is widened by 4 on each side, edges included. A word at
// x 100 with width 31 has its centre at 115: an area starting at 119 takes it, one starting at 120
// does not.
bool Inside(const WordBox &word, const WordBox &area)
{
    const int cx = word.x + word.width / 2;
    const int cy = word.y + word.height / 2;
    return cx >= area.x - 4 && cx <= area.x + area.width + 4 && cy >= area.y - 4 && cy <= area.y + area.height + 4;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ocr_quality DB_DIR TRUTH_FILE\n");
        return 1;
    }
    const std::string db = argv[1];
    if (OpenCatalogue(db) == 0) {
        std::fprintf(stderr, "no master files in %s\n", db.c_str());
        return 1;
    }
    // (disc label, image file) -> (index, page key), for both file names of a page.
    struct Where {
        const PageTextIndex *index;
        PageKey key;
    };
    // Owns the indexes that Where points to. The unique_ptr keeps each index at its address when
    // the vector grows.
    std::vector<std::unique_ptr<PageTextIndex>> indexes;
    std::map<std::pair<std::string, std::string>, Where> pages;
    // An index that cannot be opened ends the run, so the scores never leave out a whole
    // publication unnoticed.
    for (auto &pub : Catalogue::Instance()) {
        try {
            indexes.push_back(
                std::make_unique<PageTextIndex>(PageTextIndex::Open(PageTextIndexPath(db, pub->FileName()))));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        for (const auto &part : pub->Parts()) {
            const std::string label = pub->DiskLabel(part->Year()).value_or("");
            for (std::int32_t n = 1; n <= part->PageCount(); ++n) {
                const std::string tif = part->ImageFileName(n);
                const Where w { indexes.back().get(), { part->Year(), part->Month(), n } };
                pages[{ label, tif }] = w;
                // Swaps the three-letter extension, so 9503001.tif also gets the key 9503001.jpg.
                // Both names lead to the same page key, and the lower-case ending is what the
                // format test below looks for.
                pages[{ label, tif.substr(0, tif.size() - 3) + "jpg" }] = w;
            }
        }
    }

    // Keyed like pages, by disc label and image file, so that a truth entry finds its page
    // directly.
    std::map<std::pair<std::string, std::string>, std::vector<TruthItem>> truth;
    std::ifstream in(argv[2]);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string label, file, kind, x, y, w, h, text;
        std::getline(cells, label, '\t');
        std::getline(cells, file, '\t');
        std::getline(cells, kind, '\t');
        std::getline(cells, x, '\t');
        std::getline(cells, y, '\t');
        std::getline(cells, w, '\t');
        std::getline(cells, h, '\t');
        // Read to the end of the line rather than to a tab, so a tab inside the text is kept.
        std::getline(cells, text);
        truth[{ label, file }].push_back({ kind, { std::stoi(x), std::stoi(y), std::stoi(w), std::stoi(h) }, text });
    }

    const std::vector<std::string> kinds = { "body", "heading", "caption" };
    std::map<std::string, Score> scores; // "G4 body", ...
    std::map<std::string, std::map<std::string, int>> missed; // kind -> token -> count
    std::size_t pagesScored = 0, pagesMissing = 0;
    for (const auto &[where, items] : truth) {
        const auto it = pages.find(where);
        // An image file unknown to the catalogue and a page absent from the index both end up as
        // an empty optional. Such pages are only counted as missing; their words do not lower
        // recall.
        const auto page = it == pages.end() ? std::nullopt : it->second.index->FindPage(it->second.key);
        if (!page) {
            ++pagesMissing;
            continue;
        }
        ++pagesScored;
        const std::vector<PageWord> words = it->second.index->Words(*page);
        const std::string format = where.second.ends_with(".jpg") ? "JPEG" : "G4";
        for (const std::string &kind : kinds) {
            // Occurrences of each token on this page, for this kind. The comparison ignores word
            // order and which of the kind's areas a word was found in.
            std::map<std::string, int> want;
            std::map<std::string, int> got;
            std::vector<const TruthItem *> areas;
            for (const TruthItem &item : items)
                if (item.kind == kind) {
                    areas.push_back(&item);
                    for (auto &t : Tokens(item.text))
                        ++want[t];
                }
            // A kind the page does not have creates no Score, so a combination that never occurs
            // gets no row in the report.
            if (areas.empty())
                continue;
            // any_of takes a word once even where areas of the same kind overlap.
            for (const PageWord &w : words)
                if (std::any_of(areas.begin(), areas.end(), [&](const TruthItem *a) { return Inside(w.box, a->box); }))
                    for (auto &t : Tokens(w.text))
                        ++got[t];
            Score &s = scores[format + " " + kind];
            for (const auto &[t, n] : want) {
                s.truth += static_cast<std::size_t>(n);
                // With 3 wanted and 2 got, truth grows by 3, matched by 2 and missed by 1. With 5
                // got, matched grows by 3 and the surplus 2 only lowers precision. The count test
                // keeps got[t] from inserting a zero entry.
                const int m = std::min(n, got.count(t) ? got[t] : 0);
                s.matched += static_cast<std::size_t>(m);
                if (m < n)
                    missed[kind][t] += n - m;
            }
            // Includes tokens that the truth does not have at all, so misread words lower
            // precision.
            for (const auto &[t, n] : got)
                s.found += static_cast<std::size_t>(n);
        }
    }

    std::printf("pages scored: %zu (not in the index: %zu)\n\n", pagesScored, pagesMissing);
    std::printf("| pages | text | words | recall | precision |\n|---|---|---|---|---|\n");
    for (const char *format : { "G4", "JPEG" })
        for (const std::string &kind : kinds) {
            const auto it = scores.find(std::string(format) + " " + kind);
            if (it == scores.end())
                continue;
            const Score &s = it->second;
            std::printf("| %s | %s | %zu | %.2f%% | %.2f%% |\n", format, kind.c_str(), s.truth,
                s.truth ? 100.0 * double(s.matched) / double(s.truth) : 0.0,
                s.found ? 100.0 * double(s.matched) / double(s.found) : 0.0);
        }
    for (const std::string &kind : kinds) {
        std::vector<std::pair<int, std::string>> top;
        // The misses of Group 4 and JPEG pages are added together here, unlike in the table above.
        for (const auto &[t, n] : missed[kind])
            top.emplace_back(n, t);
        // Sorting through reverse iterators puts the highest count first; equal counts come in
        // reverse alphabetical order.
        std::sort(top.rbegin(), top.rend());
        std::printf("\nmost missed %s words:", kind.c_str());
        for (std::size_t i = 0; i < top.size() && i < 15; ++i)
            std::printf(" %s (%d)", top[i].second.c_str(), top[i].first);
        std::printf("\n");
    }
    return 0;
}
