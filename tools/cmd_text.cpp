// scrib-tool text: the recognised text of the pages, from the page-text indexes (nothing is
// recognised again), as one ALTO 4 file and one plain-text file per page, named after the
// page image.

#include "arg_parser.h"
#include "atomic_file.h"
#include "catalogue.h"
#include "chosen_publications.h"
#include "commands.h"
#include "page_text_export.h"
#include "page_text_index.h"
#include "part.h"
#include "publication.h"
#include "xmsg.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kUsage[]
    = "Usage: scrib-tool text --db DIR --out DIR [--pub SHORT]... [--year YEAR] [--month M] [--format alto|text|both]\n"
      "Writes the text of every page held in the page-text indexes (made by scrib-tool ocr) of the chosen\n"
      "publications (default all), narrowed to the issues of YEAR and month M when given: per page an ALTO 4\n"
      "file (lines and blocks in reading order, word boxes in pixels, word confidence) and a plain-text file\n"
      "(lines in reading order, a blank line between blocks), named after the page image: RCM/9508007.TIF\n"
      "gives OUT/RCM/9508007.xml and OUT/RCM/9508007.txt. Every file is written whole or not at all. Exit 0\n"
      "when done, 1 on error (a damaged index is reported and its publication passed over).\n";

// OUT/<image file without its extension>; none for a name that would leave OUT.
std::optional<fs::path> OutputStem(const fs::path &out, std::string imageFile)
{
    // Elsewhere than on Windows a backslash is an ordinary character: `RCM\9508007.TIF` would be a
    // single file name, and the check for `..` below would miss `..\x.TIF`.
    for (char &c : imageFile)
        if (c == '\\')
            c = '/';
    const fs::path relative(Latin1AsUtf8(imageFile));
    // An absolute name has to be refused because `out / relative` would then drop `out`
    // altogether.
    if (relative.empty() || relative.is_absolute())
        return std::nullopt;
    // Whole path components are compared, so `RCM/../x.TIF` is refused while `a..b.TIF` passes.
    for (const auto &part : relative)
        if (part == ".." || part == ".")
            return std::nullopt;
    return out / relative.parent_path() / relative.stem();
}

} // namespace

int RunText(CommandArgs args)
{
    ArgParser p(kUsage);
    p.Value("db").Value("out").List("pub").Value("year").Value("month").Value("format").Positionals(0, 0);
    if (p.ParseOrPrintHelp(args))
        return 0;
    const std::string db = p.Require("db");
    const fs::path out = p.Require("out");
    const std::string format = p.Get("format").value_or("both");
    // With other values ruled out, the two tests in the loop are enough: `both` passes `!= "text"`
    // as well as `!= "alto"`.
    if (format != "alto" && format != "text" && format != "both")
        throw ArgError("--format is alto, text or both, not " + format);
    // Each is optional and works alone: --month 8 without --year takes the August issues of every
    // year.
    const auto year = p.GetInt("year", 1900, 2049);
    const auto month = p.GetInt("month", 1, 12);
    OpenToolCatalogue(db);
    const std::vector<Publication *> chosen = ChosenPublications(p.All("pub"), db);

    int status = 0;
    std::string summary;
    for (Publication *pub : chosen) {
        const std::string path = PageTextIndexPath(db, pub->FileName());
        std::error_code ec;
        std::size_t written = 0, unnamed = 0;
        // With the error code given, exists() does not throw; a path that cannot be examined
        // counts as having no index. That is noted in the summary and leaves the exit code alone.
        if (!fs::exists(path, ec)) {
            summary += (summary.empty() ? "" : "; ") + pub->ShortName() + ": no page-text index (scrib-tool ocr)";
            continue;
        }
        // The try spans the whole publication: an xmsg at one page ends this publication there,
        // keeps the files already written and lets the next publication go on.
        try {
            const PageTextIndex index = PageTextIndex::Open(path);
            for (std::uint32_t i = 0; i < index.PageCount(); ++i) {
                const PageEntry &e = index.Pages()[i];
                if ((year && e.key.year != *year) || (month && e.key.month != *month))
                    continue;
                const Part *part = pub->FindPart(e.key.year, e.key.month);
                // The tests run in this order so that the page count is asked only of an existing
                // part, and the file name only for an ordinal within that count.
                const auto stem = part && e.key.ordinal <= part->PageCount()
                    ? OutputStem(out, part->ImageFileName(e.key.ordinal))
                    : std::nullopt;
                if (!stem) {
                    // Names that OutputStem refuses are counted here too.
                    ++unnamed; // the catalogue no longer has this page
                    continue;
                }
                const std::vector<PageLine> lines = PageLines(index, i);
                // Made only once a page is about to be written, so skipped pages leave no empty
                // folders; a folder that already exists is no error.
                fs::create_directories(stem->parent_path());
                if (format != "text") {
                    AltoPage alto { part->ImageFileName(e.key.ordinal), e.width, e.height, e.key.ordinal,
                        part->PageLabel(e.key.ordinal).value_or("") };
                    // concat changes its path in place, hence the copy of the stem. It appends
                    // where replace_extension would cut: `a.b.TIF` has the stem `a.b` and gives
                    // `a.b.xml`, not `a.xml`.
                    WriteFileAtomically(fs::path(*stem).concat(".xml").string(), PageAlto(alto, lines));
                }
                if (format != "alto")
                    WriteFileAtomically(fs::path(*stem).concat(".txt").string(), PagePlainText(lines));
                // Counts pages, not files: with `both`, a page adds one for its two files.
                ++written;
            }
        } catch (const xmsg &e) {
            std::fprintf(stderr, "scrib-tool: %s\n", e.what());
            status = 1;
        }
        // Also reached after a caught error, so the summary then tells how many pages were written
        // before it.
        summary += (summary.empty() ? "" : "; ") + pub->ShortName() + ": " + std::to_string(written) + " pages";
        if (unnamed)
            summary += " (" + std::to_string(unnamed) + " not in the catalogue, skipped)";
    }
    std::printf("%s\n", summary.c_str());
    return status;
}
