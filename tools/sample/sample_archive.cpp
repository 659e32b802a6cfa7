#include "sample_archive.h"

#include "catalogue_text.h"
#include "database_lock.h"
#include "database_set.h"
#include "master_writer.h"
#include "sample_image_writer.h"
#include "sample_machine_config.h"
#include "sample_page_painter.h"
#include "sample_text_log.h"
#include "sample_word_sections.h"
#include "xmsg.h"

#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

/// Fonts need a QGuiApplication. A tool has none, so one is made on the offscreen platform
/// (chosen on its command line, so no display is needed whatever QT_QPA_PLATFORM says).
class GuiContext {
public:
    GuiContext()
    {
        // An application that already exists is used as it is and m_app stays empty, so nothing is
        // torn down at the end.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        // Qt allows one application object per process, so a second one cannot be put beside a
        // plain QCoreApplication.
        if (QCoreApplication::instance())
            throw xmsg("drawing sample pages needs a QGuiApplication, and this process has a plain QCoreApplication");
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }

private:
    // QGuiApplication keeps references to argc and argv and may alter them. These writable members
    // are declared before m_app, so they are destroyed after it.
    char m_name[11] = "scrib-tool";
    char m_option[10] = "-platform";
    char m_platform[10] = "offscreen";
    char *m_argv[4] = { m_name, m_option, m_platform, nullptr };
    int m_argc = 3;
    std::unique_ptr<QGuiApplication> m_app;
};

// Borrowed pointers into the caller's titles; a job owns nothing.
struct PageJob {
    const SampleTitle *title;
    const SampleIssue *issue;
    const SamplePage *page;
};

void CreateDirectory(const fs::path &dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw xmsg(dir.string() + ": cannot be created: " + ec.message());
}

/// Draws and writes every job's page on worker threads (pages are independent: each thread has
/// its own image and painter).
SampleSummary WritePages(const std::vector<PageJob> &jobs, const std::string &discsDir)
{
    GuiContext gui;
    // The set keeps one entry per folder, and all folders exist before a thread starts, so workers
    // never have to create one.
    std::set<fs::path> dirs;
    for (const auto &j : jobs)
        dirs.insert(fs::path(SamplePagePath(discsDir, *j.issue, *j.page)).parent_path());
    for (const auto &d : dirs)
        CreateDirectory(d);

    // Pages are dealt to the threads in a fixed pattern rather than taken from a shared
    // counter: Qt's glyph caches make a page's pixels depend on what its thread drew before,
    // so a fixed deal keeps the archive identical from run to run on the same machine.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::atomic<std::uint64_t> bytes { 0 };
    std::atomic<bool> failed { false };
    std::exception_ptr error;
    std::mutex errorMutex;
    // One slot per job, written by the one thread that has the job: no lock is needed, and the
    // joined text follows job order whichever thread finishes first.
    std::vector<std::string> truth(jobs.size());
    auto work = [&](unsigned first) {
        QImage image;
        try {
            // With 4 threads, thread 1 takes jobs 1, 5, 9 and so on. After a failure elsewhere a
            // thread finishes its current page and then stops.
            for (std::size_t i = first; i < jobs.size() && !failed; i += threads) {
                const PageJob &j = jobs[i];
                {
                    // Has to exist before painting starts, since SampleTruthLines reads from it
                    // what the painters logged.
                    SampleTextLog log;
                    PaintSamplePage(image, *j.title, *j.issue, *j.page);
                    truth[i] = SampleTruthLines(
                        j.issue->discLabel, j.page->jpeg ? JpegFileName(j.page->imageFile) : j.page->imageFile, log);
                }
                const std::string path = SamplePagePath(discsDir, *j.issue, *j.page);
                // A stale file of the other kind would be found first (or instead) by the viewer.
                std::error_code ec;
                fs::remove(j.page->jpeg ? discsDir + "/" + j.issue->discLabel + "/" + j.page->imageFile
                                        : discsDir + "/" + j.issue->discLabel + "/" + JpegFileName(j.page->imageFile),
                    ec);
                if (j.page->jpeg)
                    WriteGrayJpeg(image, path);
                else
                    WriteBilevelTiff(image, path);
                // Asking for the size also proves that the file is there.
                const auto size = fs::file_size(path, ec);
                if (ec)
                    throw xmsg(path + ": was not written: " + ec.message());
                bytes += size;
            }
        } catch (...) {
            // An exception leaving a thread would end the process, so it is kept here. The first
            // one wins and later ones are dropped.
            std::lock_guard lock(errorMutex);
            if (!error)
                error = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> pool;
    // The calling thread acts as thread 0, so with 2 jobs just one more is started.
    for (unsigned t = 1; t < threads && t < jobs.size(); ++t)
        pool.emplace_back(work, t);
    work(0);
    for (auto &t : pool)
        t.join();
    // Read without the lock, which is fine once every worker has been joined.
    if (error)
        std::rethrow_exception(error);

    SampleSummary s;
    s.pages = static_cast<int>(jobs.size());
    s.jpegPages
        = static_cast<int>(std::count_if(jobs.begin(), jobs.end(), [](const PageJob &j) { return j.page->jpeg; }));
    s.imageBytes = bytes;
    for (const auto &t : truth)
        s.truth += t;
    return s;
}

void AddIssueJobs(std::vector<PageJob> &jobs, const SampleTitle &title, const SampleIssue &issue)
{
    for (const auto &page : issue.pages)
        jobs.push_back({ &title, &issue, &page });
}

} // namespace

std::string SamplePagePath(const std::string &discsDir, const SampleIssue &issue, const SamplePage &page)
{
    return discsDir + "/" + issue.discLabel + "/" + (page.jpeg ? JpegFileName(page.imageFile) : page.imageFile);
}

void WriteSampleDatabase(std::vector<SampleTitle> &titles, const std::string &dbDir, const std::string &sourceDir)
{
    const std::vector<SampleDbFile> extra = AddWordSections(titles);
    CreateDirectory(dbDir);
    if (!sourceDir.empty())
        CreateDirectory(sourceDir);
    // As mkdb writes it: one writer at a time, the set replaced as a whole.
    std::vector<DatabaseSetFile> files;
    for (const auto &t : titles) {
        files.push_back({ t.fileName, BuildMasterFile(t.spec) });
        if (!sourceDir.empty())
            WriteFileAtomically(sourceDir + "/" + t.spec.shortName + ".cat", FormatCatalogueText(t.spec, t.fileName));
    }
    for (const auto &f : extra)
        files.push_back({ f.name, f.bytes });
    const DatabaseLock lock(dbDir, "scrib-tool sample");
    WriteDatabaseSet(dbDir, files);
}

SampleSummary WriteIssuePages(const SampleTitle &title, std::size_t issue, const std::string &discsDir)
{
    std::vector<PageJob> jobs;
    // at() throws std::out_of_range for an issue number past the end.
    AddIssueJobs(jobs, title, title.issues.at(issue));
    SampleSummary s = WritePages(jobs, discsDir);
    s.publications = 1;
    return s;
}

SampleSummary WriteSampleArchive(const std::string &outDir)
{
    std::vector<SampleTitle> titles = BuildSampleSpecs();
    // Takes the titles by non-const reference, so it must run before jobs point into them.
    WriteSampleDatabase(titles, outDir + "/db", outDir + "/db-src");

    std::vector<PageJob> jobs;
    for (const auto &t : titles)
        for (const auto &issue : t.issues)
            AddIssueJobs(jobs, t, issue);
    SampleSummary s = WritePages(jobs, outDir + "/discs");

    WriteFileAtomically(outDir + "/page-truth.tsv", s.truth);
    CreateDirectory(outDir + "/config");
    WriteMachineConfig(outDir + "/config", titles);

    s.publications = static_cast<int>(titles.size());
    for (const auto &t : titles)
        s.records += static_cast<int>(t.articles.size());
    return s;
}
