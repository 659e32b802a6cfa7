// scrib-tool ocr (the program scrib-tool-ocr): recognises the page images of the chosen publications whose discs are
// among the drives (disc folders and mounts, found by label as the viewer finds them) and writes each publication's
// page-text index beside its master file.

#include "arg_parser.h"
#include "catalogue.h"
#include "chosen_publications.h"
#include "commands.h"
#include "database_lock.h"
#include "disc_finder.h"
#include "drive_path.h"
#include "label_text.h"
#include "ocr_progress.h"
#include "ocr_run.h"
#include "page_recognizer.h"
#include "page_text_index.h"
#include "page_text_store.h"
#include "search_query.h"
#include "tool_main.h"
#include "xmsg.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

namespace {

const char kUsage[] = "Usage: scrib-tool ocr --db DIR [--config-dir DIR] [--pub SHORT]... [--year TEXT] [--month M]\n"
                      "                      [--jobs N]\n"
                      "Recognises the page images of every issue of the chosen publications (default all) whose disc\n"
                      "is among the drives (mounted discs, disc folders and disc images, by label, as the viewer\n"
                      "finds them: CD and AutoCD of machine.ini and Images of user.ini in the config dir apply)\n"
                      "and writes the page-text index <DIR>/<NAME>.ptx beside each master file. Pages already held\n"
                      "from a file of the same size and time are not recognised again; a run that was interrupted\n"
                      "goes on where it stopped. --jobs is the number of pages recognised at once (default: the CPUs\n"
                      "this process may use). --year (a year or a range such as 1994-1995, as search takes it) and\n"
                      "--month (the issue's month or number) recognise only those issues; pages of other issues\n"
                      "already in the index stay there. Exit 0 when done (skipped pages are counted in the summary),\n"
                      "1 on error (also when no chosen publication has a matching issue).\n";

// Which issues a run recognises: all, or those of a year range and/or one month.
struct IssueFilter {
    YearRange years;
    std::optional<std::int32_t> month;

    bool Takes(const Part &part) const
    {
        if (years.year != 0 && (part.Year() < years.year || part.Year() > years.yearTo))
            return false;
        return !month || part.Month() == *month;
    }
};

unsigned UsableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string IssueName(Publication &pub, const Part &part)
{
    char text[64];
    std::snprintf(text, sizeof text, " %d/%02d", part.Year(), part.Month());
    return pub.ShortName() + text;
}

struct PublicationJobs {
    Publication *publication = nullptr;
    std::vector<OcrPageJob> pages;
    std::size_t issues = 0;
    std::size_t issuesWithoutDisc = 0;
};

PublicationJobs CollectJobs(Publication &pub, const DiscFinder &drives, const IssueFilter &filter)
{
    PublicationJobs out;
    out.publication = &pub;
    for (const auto &part : pub.Parts()) {
        if (!filter.Takes(*part))
            continue;
        ++out.issues;
        // The catalogue's names are Latin-1, the drives' UTF-8.
        const auto label = pub.DiskLabel(part->Year());
        const auto root = label && !label->empty() ? drives.FindDisc(Latin1ToUtf8(label->c_str())) : std::nullopt;
        if (!root) {
            ++out.issuesWithoutDisc;
            continue;
        }
        for (std::int32_t n = 1; n <= part->PageCount(); ++n) {
            OcrPageJob job;
            job.key = { part->Year(), part->Month(), n };
            job.path = DrivePath(*root, Latin1ToUtf8(part->ImageFileName(n).c_str()));
            job.name = IssueName(pub, *part) + " page " + part->PageLabel(n).value_or(std::to_string(n));
            out.pages.push_back(std::move(job));
        }
    }
    return out;
}

// Tesseract's OpenMP threads off: libgomp reads OMP_THREAD_LIMIT once, in its constructor,
// before main runs (and the C library's own start-up resets the environment that even a
// .preinit_array function could change), so setting it here is too late for this process. The
// command starts itself again with the limit set. The workers are the parallelism: OpenMP
// threads of each engine would only fight them for the same cores.
void RequireOpenMpThreadLimit(CommandArgs args)
{
    const char *limit = std::getenv("OMP_THREAD_LIMIT");
    if (limit && std::string_view(limit) == "1")
        return;
    if (::setenv("OMP_THREAD_LIMIT", "1", 1) != 0)
        return;
    std::vector<char *> argv;
    std::string self = "scrib-tool-ocr";
    argv.push_back(self.data());
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    // Still here: the run goes on, only slower.
    std::fprintf(stderr, "scrib-tool: could not restart with OMP_THREAD_LIMIT=1: %s\n", std::strerror(errno));
}

} // namespace

int RunOcr(CommandArgs args)
{
    RequireOpenMpThreadLimit(args);
    ArgParser p(kUsage);
    p.Path("db").Path("config-dir").List("pub").Value("year").Value("month").Value("jobs").Positionals(0, 0);
    if (p.ParseOrPrintHelp(args))
        return 0;
    const std::string db = p.Require("db");
    const unsigned jobs = static_cast<unsigned>(p.GetInt("jobs", 1, 1024).value_or(UsableCpus()));
    IssueFilter filter;
    if (const auto year = p.Get("year")) {
        filter.years = ParseYearText(*year);
        if (filter.years.year == 0 || filter.years.yearTo < filter.years.year)
            throw ArgError("--year: not a year or a range of years: " + *year);
    }
    if (const auto month = p.GetInt("month", 0, 99))
        filter.month = static_cast<std::int32_t>(*month);
    // Before anything is looked at: without the language there is nothing to do.
    RequireLanguageData(DefaultTessdataDirectory(), "eng");
    OpenToolCatalogue(db);
    // One writer of the database at a time, before a master file is read: two runs would each
    // write the index from what they hold, and the second rename would drop the first's pages;
    // mkdb replaces the master files.
    const DatabaseLock lock(db, "scrib-tool ocr");

    const std::vector<Publication *> chosen = ChosenPublications(p.All("pub"), db);

    DiscFinderOptions where;
    where.configDir = p.Get("config-dir");
    const DiscFinder drives(where);

    OcrProgress progress(::isatty(STDERR_FILENO) == 1);
    OcrRunOptions options;
    options.jobs = jobs;
    options.progress = [&](std::size_t done, std::size_t total) { progress.Update(done, total); };
    options.message = [&](const std::string &text) { progress.Message(text); };

    std::vector<PublicationJobs> work;
    for (Publication *pub : chosen)
        work.push_back(CollectJobs(*pub, drives, filter));
    if ((filter.years.year != 0 || filter.month)
        && std::none_of(work.begin(), work.end(), [](const PublicationJobs &w) { return w.issues > 0; }))
        throw xmsg("no issue of the chosen publications matches --year and --month");

    PageWordRoots roots;
    const auto start = std::chrono::steady_clock::now();
    std::string summary;
    for (const PublicationJobs &one : work) {
        Publication *pub = one.publication;
        PageTextStore store(PageTextIndexPath(db, pub->FileName()), roots);
        progress.Begin(pub->ShortName());
        const OcrRunCounts c = RunOcr(store, one.pages, options);
        progress.End();
        store.Commit();
        char line[256];
        std::snprintf(line, sizeof line,
            "%s: %zu pages recognised (%zu words), %zu unchanged, %zu missing, %zu damaged, %zu resumed, %zu issues "
            "without their disc",
            pub->ShortName().c_str(), c.recognised, c.words, c.unchanged, c.missing, c.damaged, store.Recovered(),
            one.issuesWithoutDisc);
        summary += (summary.empty() ? "" : "; ") + std::string(line);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s; %.1f s with %u jobs\n", summary.c_str(), seconds, jobs);
    return 0;
}
