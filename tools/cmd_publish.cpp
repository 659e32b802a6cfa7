// scrib-tool publish (the program scrib-tool-publish): the chosen publications written as a
// static IIIF site, their discs found as print and ocr find them.

#include "arg_parser.h"
#include "catalogue.h"
#include "chosen_publications.h"
#include "commands.h"
#include "disc_finder.h"
#include "ocr_progress.h"
#include "publish_run.h"
#include "tiff_warning_handler.h"
#include "tool_main.h"
#include "tool_print_discs.h"
#include "worker_pool.h"
#include "xmsg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

const char kUsage[] = "Usage: scrib-tool publish --db DIR [--config-dir DIR] [--discs DIR] --out SITE --base-url URL\n"
                      "         [--pub SHORT]... [--year Y [--month M]] [--jobs N] [--title TEXT] [--tile 512|1024]\n"
                      "         [--format auto|jpg|png]"
                      " [--quality Q] [--no-pdf]\n"
                      "Writes the issues of the chosen publications (default all) as a static IIIF site in SITE: a\n"
                      "level-0 image service per page, a Manifest per issue with a Range per article (and the\n"
                      "article's PDF as the viewer prints it, unless --no-pdf), Collections of the archive, each\n"
                      "publication and each year, the page text as annotations with a word index per publication\n"
                      "where the page-text index has it, and index.html, which lists the issues and opens them in\n"
                      "Mirador. URL is where SITE will be served (http:// or https://); every id in the site starts\n"
                      "with it. The discs are found by label as the viewer finds them (--discs: one folder of disc\n"
                      "folders instead). A second run writes only what changed; a run after an interrupted one\n"
                      "finishes the site. --jobs: pages made at once (default: the CPUs this process may use).\n"
                      "--format: the image files' format; auto (default) is PNG for bilevel pages, JPEG (--quality,\n"
                      "default 80) for gray ones. --tile: the tile size (default 512).\n"
                      "Prints a summary line; exit 0 when done (pages that could not be read are counted and left\n"
                      "out), 1 on error.\n";

// False also when the path does not exist or cannot be examined. stat follows links, so a link to
// a regular file counts as one.
bool IsFile(const std::string &path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Mirador's bundle: beside the program in the build, under share/scrib in an installation.
std::string MiradorFolder()
{
    // The two places are tried in order and the first with the script wins, so a build's own copy
    // goes before an installed one. The second path is relative to the program's folder: a program
    // in /usr/bin looks in /usr/bin/../share/scrib/mirador.
    const std::string dir = ProgramDirectory();
    for (const std::string &candidate : { dir + "/mirador", dir + "/../share/scrib/mirador" })
        if (IsFile(candidate + "/mirador.min.js"))
            return candidate;
    throw xmsg("Mirador is not installed: no mirador/mirador.min.js beside " + dir + " or in " + dir
        + "/../share/scrib (the build fetches it)");
}

// Decimal megabytes of 1,000,000 bytes with one decimal: 2,340,000 bytes give "2.3 MB".
std::string Megabytes(std::uint64_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

} // namespace

// Turns the arguments into PublishOptions, checks them, and leaves the work to PublishSite, which
// gets at the discs and reports progress through the callbacks set here. Pages that could not be
// read do not change the exit code; they appear as missing in the summary line.
int RunPublish(CommandArgs args)
{
    ArgParser p(kUsage);
    p.Value("db").Value("config-dir").Value("discs").Value("out").Value("base-url").List("pub").Value("year");
    p.Value("month")
        .Value("jobs")
        .Value("title")
        .Value("tile")
        .Value("format")
        .Value("quality")
        .Flag("no-pdf")
        .Positionals(0, 0);
    if (p.ParseOrPrintHelp(args))
        return 0;
    PublishOptions options;
    options.databaseDir = p.Require("db");
    options.out = p.Require("out");
    options.baseUrl = p.Require("base-url");
    // The cast to unsigned loses nothing, as a given value lies between 1 and 1024.
    options.jobs = static_cast<unsigned>(p.GetInt("jobs", 1, 1024).value_or(WorkerPool::UsableCpus()));
    if (auto year = p.GetInt("year", 1900, 2049))
        options.year = static_cast<std::int32_t>(*year);
    // A month alone is refused, since it would name an issue in no particular year. A year alone
    // stands for all its months.
    if (auto month = p.GetInt("month", 1, 12)) {
        if (!options.year)
            throw ArgError("--month needs --year");
        options.month = static_cast<std::int32_t>(*month);
    }
    if (auto title = p.Get("title"))
        options.title = *title;
    // The range check of GetInt is wider than what is allowed; the comparison below narrows it to
    // the two sizes. A value such as 768 passes the first and is refused by the second.
    const auto tile = p.GetInt("tile", 256, 4096).value_or(512);
    if (tile != 512 && tile != 1024)
        throw ArgError("--tile must be 512 or 1024");
    options.tileSize = static_cast<std::uint32_t>(tile);
    // Each named format changes just one of the two settings, because the defaults are PNG for
    // bilevel pages and JPEG for gray ones: jpg only has to move the bilevel pages, png only the
    // gray ones, and auto leaves both. A change of those defaults in PublishOptions would have to
    // be followed here.
    const std::string format = p.Get("format").value_or("auto");
    if (format == "jpg")
        options.bilevelFormat = TileFormat::Jpeg;
    else if (format == "png")
        options.grayFormat = TileFormat::Png;
    else if (format != "auto")
        throw ArgError("--format must be auto, jpg or png, not " + format);
    // Without --quality the value already in the options stays, so the default is kept in one
    // place.
    options.jpegQuality = static_cast<int>(p.GetInt("quality", 1, 100).value_or(options.jpegQuality));
    options.pdf = !p.Has("no-pdf");
    // Looked up before the catalogue is opened, so that a run without Mirador stops before any
    // page is made.
    const std::string mirador = MiradorFolder();
    options.miradorScript = mirador + "/mirador.min.js";
    options.miradorLicence = mirador + "/LICENSE";

    OpenToolCatalogue(options.databaseDir);
    const std::vector<Publication *> chosen = ChosenPublications(p.All("pub"), options.databaseDir);

    // Both the finder and the printDiscs callback below work from these settings, so pages and
    // article PDFs look for their discs in the same places. The callback holds a reference to it,
    // so it must live until PublishSite returns.
    DiscFinderOptions where;
    where.configDir = p.Get("config-dir");
    where.discsDir = p.Get("discs");
    const DiscFinder drives(where);
    // The callbacks here and below capture local objects by reference. That works because
    // PublishSite is called and finished within this function; the options must not be kept beyond
    // it.
    options.findDisc = [&](const std::string &label) { return drives.FindDisc(label); };
    // Makes a new set of print discs at each call instead of handing out a shared one, so each
    // caller owns what it gets.
    options.printDiscs = [&] { return MakeToolPrintDiscs(where.configDir, where.discsDir); };

    InstallSilentTiffWarningHandler();
    // The progress display is told whether stderr is a terminal. The summary goes to stdout, so
    // the two can be redirected apart.
    OcrProgress progress(::isatty(STDERR_FILENO) == 1);
    options.progress = [&](std::size_t done, std::size_t total) { progress.Update(done, total); };
    options.message = [&](const std::string &text) { progress.Message(text); };
    // The clock starts after the catalogue and the discs have been opened, so the seconds in the
    // summary are those of the publishing itself.
    const auto start = std::chrono::steady_clock::now();
    progress.Begin("publish");
    const PublishCounts c = PublishSite(chosen, options);
    progress.End();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // files is cast to match %llu, whatever its own integer type. The string made by Megabytes
    // lives until the call ends, so its c_str() may be passed directly.
    std::printf("%s: %zu pages (%zu made, %zu unchanged, %zu missing), %zu PDFs made, %zu unchanged, %zu text pages, "
                "%zu documents written, %llu files, %s written; %.1f s with %u jobs\n",
        options.out.c_str(), c.pages, c.pagesMade, c.pagesUnchanged, c.pagesMissing, c.pdfsMade, c.pdfsUnchanged,
        c.textPages, c.documentsWritten, static_cast<unsigned long long>(c.files), Megabytes(c.bytes).c_str(), seconds,
        options.jobs);
    return 0;
}
