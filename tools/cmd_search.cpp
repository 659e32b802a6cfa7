// scrib-tool search: a query built from the command line exactly as the Search tab builds it
// from its fields, printed as the results list shows it (cells or citation lines).

#include "arg_parser.h"
#include "catalogue.h"
#include "cmd_search_text.h"
#include "commands.h"
#include "disc_presence.h"
#include "rec_search.h"
#include "reclist.h"
#include "result_row.h"
#include "result_sort.h"
#include "search_query.h"
#include "text_line.h"
#include "tool_settings.h"
#include "xmsg.h"

#include <cstdio>
#include <memory>
#include <set>

namespace {

const char kUsage[]
    = "Usage: scrib-tool search --db DIR [--config-dir DIR] [--title TEXT] [--year TEXT] [--month 0-12]\n"
      "         [--last NAME] [--first NAME] [--call SIGN] [--column NAME]... [--no-column]\n"
      "         [--only-present] [--owned LABEL]... [--order found|title|pub|year|issue|author|call|column]\n"
      "         [--desc] [--format tsv|cite]\n"
      "Runs a query over every publication of DIR as the Search tab builds it: --year takes the year\n"
      "field's text (1990-1995, 95, 1990<1995), --last/--first the name fields (Sm* for a prefix),\n"
      "--column a selected column (repeatable), --no-column the None choice; month 0 is Any.\n"
      "--only-present leaves out records whose disc is not owned (machine.ini of the config dir, the\n"
      "viewer's unless --config-dir is given, plus each --owned LABEL). Prints one line per result:\n"
      "the eight cells joined by TAB (tsv), or the line Copy puts on the clipboard (cite, CR LF).\n"
      "--order found keeps the search's own order; the others sort as the results list sorts by that column\n"
      "(default title), --desc reverses.\n"
      "--text searches the page-text indexes (scrib-tool ocr): the pages holding all WORDS, with the\n"
      "other criteria narrowing them, most hits first (--order does not apply); each line is the page's\n"
      "article (eight cells, empty when none covers it), its page label, hits and a snippet (tsv), or\n"
      "the citation line and the page (cite).\n"
      "--pub searches only those publications (repeatable).\n"
      "Exit 0 with the results (none for no result), 2 when there is nothing to search for, 1 on error.\n";

// The discs the settings mark owned (through the platform layer, as the viewer reads them),
// and every --owned LABEL besides.
void MarkOwnedDiscs(const std::optional<std::string> &configDir, const std::vector<std::string> &extra)
{
    // The callback below holds `settings` by reference, so it is kept here for the whole walk over
    // the catalogue.
    const std::unique_ptr<ToolSettings> settings = LoadToolSettings(configDir);
    std::set<std::string> extraLabels;
    // Labels are folded to upper case here and again at each lookup, so --owned matches without
    // regard to ASCII letter case; the set drops repeats.
    for (const auto &label : extra)
        extraLabels.insert(ToUpperAscii(label));
    for (auto &pub : Catalogue::Instance()) {
        const std::string shortName = pub->ShortName();
        MarkDiscsPresent(*pub, [&](const std::string &label) {
            // An --owned label counts for every publication, while the settings are asked with the
            // short name as well. They are consulted only when the option does not already name
            // the label.
            return extraLabels.count(ToUpperAscii(label)) != 0 || settings->IsDiscOwned(shortName, label);
        });
    }
}

// Finds the results-list column for an --order word. The match is exact, so `Title` is refused.
// `found` is not in the table because RunSearch deals with it before calling; the error text lists
// it all the same, since the user may give it.
int OrderColumn(const std::string &order)
{
    static const std::pair<const char *, int> kOrders[]
        = { { "title", kTitleColumn }, { "pub", kPubColumn }, { "year", kYearColumn }, { "issue", kIssueColumn },
              { "author", kAuthorColumn }, { "call", kCallSignColumn }, { "column", kColumnColumn } };
    for (const auto &[name, column] : kOrders)
        if (order == name)
            return column;
    throw ArgError("unknown --order " + order + " (found, title, pub, year, issue, author, call or column)");
}

} // namespace

int RunSearch(CommandArgs args)
{
    ArgParser p(kUsage);
    p.Path("db").Path("config-dir").Value("title").Value("year").Value("month").Value("last").Value("first");
    p.Value("call").List("column").Flag("no-column").Flag("only-present").List("owned").Value("order").Flag("desc");
    p.Value("format").Value("text").List("pub").Positionals(0, 0);
    // Help returns before Require, so `search --help` works without --db.
    if (p.ParseOrPrintHelp(args))
        return 0;
    const std::string db = p.Require("db");
    const std::string order = p.Get("order").value_or("title");
    const std::string format = p.Get("format").value_or("tsv");
    // Refused before the catalogue is opened; from here on, whatever is not `cite` can be taken as
    // tsv.
    if (format != "tsv" && format != "cite")
        throw ArgError("unknown --format " + format + " (tsv or cite)");
    const bool foundOrder = order == "found";
    // For `found` the column is only a filler: the sort that would read it is skipped.
    const int column = foundOrder ? kTitleColumn : OrderColumn(order);
    if (foundOrder && p.Has("desc"))
        throw ArgError("--desc needs a sorted --order (found is the search's own order)");
    // The branch further down tests --no-column first, so without this check the names given with
    // --column would be dropped silently.
    if (p.Has("no-column") && !p.All("column").empty())
        throw ArgError("--column and --no-column exclude each other");

    SearchFormInput input;
    // An option that was not given leaves its field as an empty string, the same as one given with
    // empty text.
    input.title = p.Get("title").value_or("");
    input.lastName = p.Get("last").value_or("");
    input.firstName = p.Get("first").value_or("");
    input.callSign = p.Get("call").value_or("");
    input.yearText = p.Get("year").value_or("");
    input.month = static_cast<int>(p.GetInt("month", 0, 12).value_or(0));
    // With neither option, `input.columns` keeps the default of SearchFormInput.
    if (p.Has("no-column"))
        input.columns = ColumnChoice::None;
    else if (!p.All("column").empty()) {
        input.columns = ColumnChoice::Selected;
        input.selectedColumns = p.All("column");
    }

    // The catalogue has to be open first: EnableOnly and MarkOwnedDiscs both walk
    // Catalogue::Instance().
    if (OpenCatalogue(db) == 0)
        throw xmsg("No VELD data files found in directory: " + db);
    // Must come before EnabledPublications() is called, here or in RunTextSearch, because that is
    // where the choice of --pub takes effect.
    EnableOnly(p.All("pub"));
    const bool onlyPresent = p.Has("only-present");
    // The settings are loaded only for this filter, so --config-dir and --owned play no part
    // without --only-present.
    if (onlyPresent)
        MarkOwnedDiscs(p.Get("config-dir"), p.All("owned"));
    // The text search leaves here, once the publications are enabled and the discs marked, as it
    // relies on both. The order is not handed on, though an unknown --order has already been
    // refused above.
    if (const auto text = p.Get("text"))
        return RunTextSearch({ *text, input, onlyPresent, format });

    auto query = BuildSearchQuery(input);
    // One search a process: starting the pool's threads for the walk costs more than they
    // save while it faults the files in (the sort may still use them).
    query->SetParallel(false);
    // For the same reason the records it judges are copied, not mapped: a page fault for each
    // scattered page costs more than a read, and every mapped page would stay resident.
    query->SetRecordReads(RecSearch::RecordReads::Copied);
    const std::vector<Publication *> publications = EnabledPublications();
    const std::int32_t count = query->Run(nullptr, &publications, onlyPresent);
    // A negative count means there were no criteria to search by. Zero is a search that ran and
    // found nothing: it passes on, the loop prints no line and the exit code is 0.
    if (count < 0) {
        std::fputs("scrib-tool: nothing to search for\n", stderr);
        return 2;
    }

    // The rows are a layer over the query's results: sorting rearranges the rows alone, and
    // ItemAt(r) gives the result number that GetResult takes. Unsorted, they stay in the order of
    // the search.
    Reclist rows(count);
    if (!foundOrder)
        SortReclist(*query, rows, ResultSortState { column, p.Has("desc") });
    Rec rec;
    for (std::int32_t r = 0; r < rows.Count(); ++r) {
        Publication *pub = query->GetResult(rows.ItemAt(r), rec);
        // A result that yields no publication is passed over, so fewer lines than `count` may be
        // printed.
        if (!pub)
            continue;
        const ResultRowTexts cells = ResultRowCells(*pub, rec);
        std::string line;
        // The citation line brings its own line end, so none is added here; the tsv branch adds
        // its own.
        if (format == "cite") {
            line = CitationLine(cells);
        } else {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // The TAB goes before every cell but the first, so eight cells are joined by seven
                // TABs and an empty cell still keeps its place.
                if (i)
                    line += '\t';
                line += cells[i];
            }
            line += '\n';
        }
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
}
