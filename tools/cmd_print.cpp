// scrib-tool print: pages of an issue printed to a PDF file through the viewer's article
// printout: an article as the print dialog's "Article" choice, a range of page labels, one
// page or the whole issue, each page at its true size with its footer line.

#include "a_printout.h"
#include "arg_parser.h"
#include "catalogue.h"
#include "chosen_publications.h"
#include "commands.h"
#include "index_file.h"
#include "pdf_output.h"
#include "print_document.h"
#include "print_job.h"
#include "print_messages.h"
#include "publication.h"
#include "rec.h"
#include "tiff_warning_handler.h"
#include "tool_print_discs.h"
#include "xmsg.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const char kUsage[] = "Usage: scrib-tool print --db DIR [--config-dir DIR] [--discs DIR] --pub SHORT\n"
                      "         (--record N | --year Y --month M (--pages FROM-TO | --label L | --all))\n"
                      "         --out FILE.pdf [--paper letter|a4]\n"
                      "Prints pages of an issue to a PDF file as the viewer prints them: each page image at its\n"
                      "true size (from the resolution its file states), centred on the sheet, with the footer line\n"
                      "\"Page ..., SHORT, Month Year, published by ...\".\n"
                      "  --record N     the article whose record number is N (its pages, as the Article choice)\n"
                      "  --pages A-B    the pages labelled A to B of the issue (labels as printed: C2-3, 12-14)\n"
                      "  --label L      the one page labelled L;  --all  every page of the issue\n"
                      "  --discs DIR    a folder whose subfolders are disc folders (default: as the viewer finds\n"
                      "                 its drives); the disc is found by its label and never asked for\n"
                      "  --config-dir   the settings (machine.ini: AutoCD, CD); default as the viewer's\n"
                      "  --paper        letter (default) or a4; the PDF has no margins\n"
                      "Prints one line: FILE, the number of sheets and how many of them are blank.\n"
                      "Exit 0 when every page printed; 2 when the PDF was written but pages that could not be read\n"
                      "were left blank (one warning line each on stderr); 1 on error, and then no file is left\n"
                      "under the output name.\n";

// Messages of the printout become warning lines; the pages they concern stay blank.
class WarningMessages final : public PrintMessages {
public:
    // Line breaks become spaces so that one message stays one line on stderr. The pair \r\n goes
    // first, since replacing the \n alone would leave its \r behind: "A\r\nB\nC" ends as "A B C".
    // The search goes on from the same position after a replacement, which ends because the pair
    // there is gone.
    void Show(const std::string &text) override
    {
        ++m_count;
        std::string line = text;
        for (std::size_t at = 0; (at = line.find("\r\n", at)) != std::string::npos;)
            line.replace(at, 2, " ");
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(stderr, "scrib-tool: warning: %s\n", line.c_str());
    }
    // RunPrint takes this as the number of blank sheets, which holds as long as the printout shows
    // one message for each page it cannot read.
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

// The record whose number (field 0) is `number`; every valid record is in the date index.
bool FindRecordByNumber(Publication &pub, std::int32_t number, Rec &rec)
{
    // A linear walk over the index positions 0 to count - 1, since the index is not searched by
    // number. A position whose record cannot be read is skipped, not reported. The walk overwrites
    // rec as it goes, so its content means something to the caller only when the result is true.
    IndexFile &index = pub.DateIndex();
    const std::int32_t count = index.Count();
    for (std::int32_t i = 0; i < count; ++i)
        if (index.ReadRecord(i, rec) && rec.Number() == number)
            return true;
    return false;
}

// The month is not padded: year 1994 and month 3 give "1994/3".
std::string IssueName(const Part &part)
{
    return std::to_string(part.Year()) + "/" + std::to_string(part.Month());
}

// Turns a printed label into the page's position in the issue, counted from 1. Callers may use the
// result as a page number without a further check, because anything outside 1 to PageCount()
// throws. An empty label is shown as "" in the message so that the text does not end in nothing.
std::int32_t OrdinalOfLabelOrThrow(const Part &part, const std::string &label)
{
    const std::int32_t ordinal = part.OrdinalOfLabel(label);
    if (ordinal <= 0 || ordinal > part.PageCount())
        throw xmsg("issue " + IssueName(part) + " has no page " + (label.empty() ? "\"\"" : label));
    return ordinal;
}

// The names are compared exactly, so "A4" is refused. RunPrint calls this before it opens the
// catalogue, so a wrong name costs no work.
PdfPaper PaperNamed(const std::string &name)
{
    if (name == "letter")
        return PdfPaper::Letter();
    if (name == "a4")
        return PdfPaper::A4();
    throw ArgError("--paper must be letter or a4, not " + name);
}

} // namespace

// Settles first which pages are meant, by record or by issue, then finds the disc and prints into
// a PDF that gets its name only at Commit. Errors leave by exception; the return value tells a
// complete print (0) from one with blank sheets (2).
int RunPrint(CommandArgs args)
{
    ArgParser p(kUsage);
    p.Path("db").Path("config-dir").Path("discs").Value("pub").Value("record").Value("year").Value("month");
    p.Value("pages").Value("label").Flag("all").Path("out").Value("paper");
    if (p.ParseOrPrintHelp(args))
        return 0;
    const std::string db = p.Require("db");
    const std::string shortName = p.Require("pub");
    const std::string out = p.Require("out");
    const PdfPaper paper = PaperNamed(p.Get("paper").value_or("letter"));
    const bool byRecord = p.Has("record");
    // Counts how many of the three ways to name pages were given. With --record the count must be
    // 0, otherwise exactly 1: --label 12 --all counts 2 and is refused, as is an issue with none
    // of them.
    const int rangeOptions = int(p.Has("pages")) + int(p.Has("label")) + int(p.Has("all"));
    if (byRecord && (rangeOptions > 0 || p.Has("year") || p.Has("month")))
        throw ArgError("--record takes no --year, --month, --pages, --label or --all");
    if (!byRecord && rangeOptions != 1)
        throw ArgError("give --record N, or --year, --month and one of --pages, --label and --all");

    OpenToolCatalogue(db);
    Publication *pub = &NamedPublication(shortName, db);

    Rec article;
    const Part *part = nullptr;
    PrintJobRange range;
    std::int32_t current = 1;
    if (byRecord) {
        // The dereference relies on byRecord, which says that the option is there. The limits
        // given to GetInt keep the cast to 32 bits from changing the number.
        const auto number = static_cast<std::int32_t>(*p.GetInt("record", INT32_MIN, INT32_MAX));
        if (!FindRecordByNumber(*pub, number, article))
            throw xmsg(shortName + " has no record " + std::to_string(number));
        part = pub->FindPart(article.Year(), article.Month());
        if (!part)
            throw xmsg("record " + std::to_string(number) + " belongs to issue " + std::to_string(article.Year()) + "/"
                + std::to_string(article.Month()) + ", which " + shortName + " does not have");
        // Without this check the range below would be 1 to 0.
        if (article.PageCount() == 0)
            throw xmsg("record " + std::to_string(number) + " lists no pages");
        // Here the range counts the article's own pages, not the issue's: an article of three
        // pages gives 1 to 3 wherever it stands in the issue. The other branch fills the range
        // with page ordinals of the issue. ArticleMode, set below from byRecord, tells the
        // printout which of the two it gets.
        range = { 1, article.PageCount() };
        // The current page, unlike the range, is an ordinal of the issue: that of the article's
        // first page. It falls back to 1 when that page has no label or the issue does not know
        // it.
        current = std::max(1, part->OrdinalOfLabel(article.PageLabel(0).value_or("")));
    } else {
        const auto year = static_cast<std::int32_t>(ParseIntArg(p.Require("year"), INT32_MIN, INT32_MAX, "--year"));
        const auto month = static_cast<std::int32_t>(ParseIntArg(p.Require("month"), INT32_MIN, INT32_MAX, "--month"));
        part = pub->FindPart(year, month);
        if (!part)
            throw xmsg(shortName + " has no issue " + std::to_string(year) + "/" + std::to_string(month));
        if (p.Has("all")) {
            range = { 1, part->PageCount() };
        } else if (auto label = p.Get("label")) {
            range.fromPage = range.toPage = OrdinalOfLabelOrThrow(*part, *label);
        } else {
            const std::string pages = *p.Get("pages");
            // The first dash divides the text: "C2-3" gives C2 and 3. FROM therefore cannot
            // contain a dash itself, while TO may.
            const auto dash = pages.find('-');
            if (dash == std::string::npos)
                throw ArgError("--pages must be FROM-TO, not " + pages);
            range.fromPage = OrdinalOfLabelOrThrow(*part, pages.substr(0, dash));
            range.toPage = OrdinalOfLabelOrThrow(*part, pages.substr(dash + 1));
            // The ordinals are compared, not the labels, because labels such as C2 and 3 have no
            // order of their own. Equal ends are allowed and print one page.
            if (range.fromPage > range.toPage)
                throw xmsg("--pages " + pages + ": page " + pages.substr(0, dash) + " comes after page "
                    + pages.substr(dash + 1) + " in the issue");
        }
        // Can only happen with --all on an issue without pages; the ordinals from labels are
        // already known to be at least 1.
        if (range.toPage < 1)
            throw xmsg("issue " + IssueName(*part) + " has no pages");
        current = range.fromPage;
    }

    // As page display has it: a year the catalogue names no disc for is on no drive (an empty
    // label would match a drive without one).
    if (const auto label = pub->DiskLabel(part->Year()); !label || label->empty())
        throw xmsg(shortName + " names no disc for " + std::to_string(part->Year()) + ": its pages are on no drive");

    InstallSilentTiffWarningHandler();
    const std::unique_ptr<PrintDiscs> discs = MakeToolPrintDiscs(p.Get("config-dir"), p.Get("discs"));
    WarningMessages warnings;

    // The article is passed only in record mode; otherwise article was never filled and the
    // printout gets null.
    APrintout printout(*pub, *part, current, byRecord ? &article : nullptr, *discs, warnings);
    printout.ArticleMode = byRecord;
    PdfOutput pdf(out, paper, PrintoutDocumentInfo(printout));
    const PrintJobOutcome outcome = RunPrintJob(printout, pdf.Canvas(), range);
    if (outcome.sheets == 0)
        throw xmsg("nothing was printed");
    // Only blank sheets: the print failed as a whole, and no file is kept.
    if (warnings.Count() >= outcome.sheets)
        throw xmsg("no page could be read");
    // Both refusals above must come before this, as the output name is taken here. With 5 sheets,
    // 2 warnings get this far and end in exit code 2, while 5 warnings have already thrown.
    pdf.Commit();
    std::printf(
        "%s: %d sheet%s, %d blank\n", out.c_str(), outcome.sheets, outcome.sheets == 1 ? "" : "s", warnings.Count());
    return warnings.Count() > 0 ? 2 : 0;
}
