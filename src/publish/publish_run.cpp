/*
 * Publishes the chosen publications as a static site. It reads them into `published`, makes the
 * page images on worker threads while the calling thread makes the article PDFs, and joins the
 * workers before it writes text, word indexes and the documents. Each stage fills in fields of
 * `published` (sizes, formats, hasPdf, hasText) that later stages read, so their order matters.
 * Errors on the workers are kept and thrown again on the calling thread.
 */
#include "publish_run.h"

#include "a_printout.h"
#include "iiif_documents.h"
#include "page.h"
#include "page_article_map.h"
#include "page_lines.h"
#include "page_service.h"
#include "page_text_export.h"
#include "page_text_index.h"
#include "page_word_roots.h"
#include "pdf_output.h"
#include "print_discs.h"
#include "print_job.h"
#include "print_messages.h"
#include "publication.h"
#include "publish_catalogue.h"
#include "site_files.h"
#include "site_page.h"
#include "word_index.h"
#include "xmsg.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

// Names a page by its indexes into `published`, its issues and their pages, so none of these lists
// may change in length or order once the jobs are made.
struct PageJob {
    std::size_t pub = 0, issue = 0, page = 0;
    PageServiceSpec spec;
};

std::string ReadWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw xmsg(path + ": cannot be read (is Mirador installed? see docs/publishing.md)");
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

bool FileExists(const std::string &path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The print path's messages, counted, for the run's message callback.
class CollectedMessages final : public PrintMessages {
public:
    // The count is later held against the number of sheets, and the last text goes into the
    // message when no page could be printed.
    void Show(const std::string &text) override
    {
        ++count;
        last = text;
    }
    int count = 0;
    std::string last;
};

// What decides an article's PDF: the record and its pages' files.
std::string PdfState(const Rec &rec, const PublishedIssueFiles &files, const SiteArticle &article)
{
    // The text is compared as a whole with the one stored by an earlier run, so a change to its
    // layout or its leading words makes the PDFs be made again.
    std::string state = "scrib-pdf 1 " + std::to_string(rec.Number()) + "\t" + rec.Title() + "\t" + rec.LastName()
        + "\t" + rec.FirstName() + "\t" + rec.StartPageText() + "\t" + rec.PageListText() + "\n";
    for (const std::int32_t ordinal : article.ordinals) {
        // Ordinals count from 1 and pageFiles from 0; ReadPublication has kept only ordinals
        // within the part's page count.
        const std::string &file = files.pageFiles[static_cast<std::size_t>(ordinal - 1)];
        struct stat st { };
        // The JPEG's name is tried when the first name is not there. A page with neither gives a
        // line such as "3 missing", so the PDF is made again once its file turns up.
        const bool found = ::stat(file.c_str(), &st) == 0 || ::stat(PageJpegName(file).c_str(), &st) == 0;
        state += std::to_string(ordinal) + " "
            + (found ? std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "."
                        + std::to_string(st.st_mtim.tv_nsec)
                     : std::string("missing"))
            + "\n";
    }
    return state;
}

} // namespace

PublishCounts PublishSite(const std::vector<Publication *> &pubs, const PublishOptions &options)
{
    const SiteLayout layout(options.baseUrl);
    // Read before any page work, so an unreadable script ends the run at once and not after the
    // long part.
    const std::string mirador = ReadWholeFile(options.miradorScript);
    SiteFiles site(options.out);
    PublishCounts counts;
    auto message = [&](const std::string &text) {
        if (options.message)
            options.message(text);
    };

    std::vector<PublishedPublication> published;
    for (Publication *pub : pubs) {
        PublishedPublication pp = ReadPublication(*pub, options.year, options.month, options.findDisc);
        // A publication without an issue in the chosen months has nothing to show.
        if (!pp.site.issues.empty())
            published.push_back(std::move(pp));
    }
    if (published.empty())
        throw xmsg("no issue of the chosen publications in the chosen months");

    std::vector<PageJob> jobs;
    for (std::size_t p = 0; p < published.size(); ++p) {
        auto &pp = published[p];
        for (std::size_t i = 0; i < pp.site.issues.size(); ++i)
            for (std::size_t k = 0; k < pp.site.issues[i].pages.size(); ++k) {
                // Pages without a path are counted but get no job; the ones the workers find to be
                // missing are added to the same count after the join.
                ++counts.pages;
                const std::string &file = pp.files[i].pageFiles[k];
                if (file.empty()) {
                    ++counts.pagesMissing;
                    continue;
                }
                PageJob job;
                job.pub = p;
                job.issue = i;
                job.page = k;
                job.spec.file = file;
                job.spec.service
                    = SiteLayout::ImageService(pp.site, pp.site.issues[i], pp.site.issues[i].pages[k].ordinal);
                job.spec.serviceId = layout.Url(job.spec.service);
                job.spec.tileSize = options.tileSize;
                job.spec.bilevelFormat = options.bilevelFormat;
                job.spec.grayFormat = options.grayFormat;
                job.spec.jpegQuality = options.jpegQuality;
                jobs.push_back(std::move(job));
            }
    }

    // The pages on the workers; the PDFs meanwhile on this thread (the print path keeps the
    // current page in a global, so it runs on one thread only).
    std::atomic<std::size_t> next { 0 }, pagesDone { 0 }, made { 0 }, unchanged { 0 }, missing { 0 };
    // Guards pageMessages, failure and running. The counters are atomic and are changed without
    // it.
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::string> pageMessages;
    std::exception_ptr failure;
    // Set before a thread starts, to the same number as the loop below creates, so it reaches zero
    // only when the last worker is done. With options.jobs at 0 there is still one worker.
    std::size_t running = std::max(1u, options.jobs);
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(1u, options.jobs); ++w)
        workers.emplace_back([&] {
            // The atomic increment gives each index to one worker only. With 3 jobs and 2 workers,
            // 0, 1 and 2 are handed out once, and a worker that draws 3 or more stops.
            for (std::size_t j; (j = next++) < jobs.size();) {
                PageJob &job = jobs[j];
                try {
                    const PageServiceOutcome outcome = PublishPageService(site, job.spec);
                    switch (outcome.result) {
                    case PageServiceResult::Made:
                        ++made;
                        break;
                    case PageServiceResult::Unchanged:
                        ++unchanged;
                        break;
                    // A missing page does not stop the run; its message is queued for the calling
                    // thread, which alone calls the message callback.
                    case PageServiceResult::Missing: {
                        ++missing;
                        const std::lock_guard lock(mutex);
                        pageMessages.push_back(outcome.error + "; left out");
                        break;
                    }
                    }
                    // No lock is needed, as each job has a page of its own and the sizes and
                    // formats are read only after the workers are joined.
                    SitePage &page = published[job.pub].site.issues[job.issue].pages[job.page];
                    page.size = outcome.size;
                    page.format = outcome.format;
                } catch (...) {
                    // An exception that left the thread's function would end the program. The
                    // first one is kept, and moving `next` to the end lets the other workers
                    // finish their current page and take no more.
                    const std::lock_guard lock(mutex);
                    if (!failure)
                        failure = std::current_exception();
                    next = jobs.size();
                }
                ++pagesDone;
            }
            // Lowering the count under the mutex keeps the waiting thread from testing it and then
            // sleeping through this notification.
            const std::lock_guard lock(mutex);
            --running;
            finished.notify_all();
        });
    auto report = [&] {
        std::vector<std::string> texts;
        {
            // Only the swap is done under the lock, so a slow callback does not hold up the
            // workers.
            const std::lock_guard lock(mutex);
            texts.swap(pageMessages);
        }
        for (const auto &t : texts)
            message(t);
        if (options.progress)
            options.progress(pagesDone.load(), jobs.size()); // the PDFs take a fraction of the pages' time
    };

    try {
        // Without discs the loop over the issues below does not run, so no article gets a PDF.
        std::unique_ptr<PrintDiscs> discs = options.pdf && options.printDiscs ? options.printDiscs() : nullptr;
        for (auto &pp : published) {
            for (std::size_t i = 0; discs && i < pp.site.issues.size(); ++i) {
                SiteIssue &issue = pp.site.issues[i];
                const Part *part = pp.publication->FindPart(issue.year, issue.month);
                for (std::size_t a = 0; a < issue.articles.size(); ++a) {
                    // Called for each article so that messages and progress from the workers still
                    // get out during the PDF work.
                    report();
                    SiteArticle &article = issue.articles[a];
                    const Rec &rec = pp.records[i][a];
                    if (article.ordinals.empty() || !part)
                        continue;
                    const std::string pdf = SiteLayout::ArticlePdf(pp.site, issue, article.record);
                    const std::string state = PdfState(rec, pp.files[i], article);
                    // Both are needed: the state alone would pass for a PDF that has been deleted,
                    // and the file alone would hide a changed record or page image.
                    if (FileExists(site.PathOf(pdf)) && site.Holds(".state/" + pdf, state)) {
                        article.hasPdf = true;
                        ++counts.pdfsUnchanged;
                        continue;
                    }
                    try {
                        CollectedMessages warnings;
                        // The print starts from the page of the record's first label; std::max
                        // turns a result below 1 into page 1.
                        const std::int32_t current = std::max(1, part->OrdinalOfLabel(rec.PageLabel(0).value_or("")));
                        APrintout printout(*pp.publication, *part, current, &rec, *discs, warnings);
                        printout.ArticleMode = true;
                        site.PrepareFor(pdf);
                        PdfOutput out(site.PathOf(pdf), PdfPaper::Letter(), printout.Title());
                        const PrintJobOutcome outcome = RunPrintJob(printout, out.Canvas(), { 1, rec.PageCount() });
                        // Judged by numbers: 4 sheets with 1 message are kept, 4 sheets with 4
                        // messages are given up. Giving up skips Commit and the state file, so the
                        // next run tries the article again.
                        if (outcome.sheets == 0 || warnings.count >= outcome.sheets) {
                            message("article " + std::to_string(rec.Number()) + ": no page could be printed"
                                + (warnings.last.empty() ? "" : " (" + warnings.last + ")") + "; no PDF");
                            continue;
                        }
                        // The commit comes before the state file: if it throws, no state is
                        // recorded for a PDF that was not finished.
                        out.Commit();
                        site.WriteIfChanged(".state/" + pdf, state);
                        article.hasPdf = true;
                        ++counts.pdfsMade;
                    } catch (const std::exception &e) {
                        // A std::exception costs only this article its PDF; anything else goes to
                        // the outer handler and ends the run.
                        message("article " + std::to_string(rec.Number()) + ": " + e.what() + "; no PDF");
                    }
                }
            }
        }
    } catch (...) {
        // The workers use this function's locals by reference, and destroying a joinable
        // std::thread ends the program, so they are stopped and joined before the exception goes
        // on.
        next = jobs.size();
        for (auto &w : workers)
            w.join();
        throw;
    }
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            // report() takes the same mutex, which is not recursive, so it has to be released
            // around the call.
            lock.unlock();
            report();
            lock.lock();
            // The timeout brings a report about every 200 ms while pages are still being made. The
            // predicate is tested before sleeping, so a worker that ended during report() is not
            // overlooked.
            finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return running == 0; });
        }
    }
    // A worker lowers `running` shortly before its thread ends, so a count of zero does not
    // replace the join.
    for (auto &w : workers)
        w.join();
    // Passes on messages queued since the last report, before a failure may end the run.
    report();
    if (failure)
        std::rethrow_exception(failure);
    counts.pagesMade = made;
    counts.pagesUnchanged = unchanged;
    // Added, not assigned: 3 pages without a path and 2 whose file was not found make 5.
    counts.pagesMissing += missing;

    // Text: the AnnotationPages and the word index of every publication with a page-text index.
    PageWordRoots roots;
    // Runs parallel to `published`, and so to `sites` below; the index page gets both lists.
    std::vector<bool> withText(published.size(), false);
    for (std::size_t p = 0; p < published.size(); ++p) {
        auto &pp = published[p];
        const std::string ptx = PageTextIndexPath(options.databaseDir, pp.publication->FileName());
        // A publication without a page-text index is published without text, and its entry in
        // withText stays false.
        if (!FileExists(ptx))
            continue;
        const PageTextIndex index = PageTextIndex::Open(ptx);
        const PageArticleMap articles(*pp.publication);
        WordIndexBuilder words(roots);
        for (auto &issue : pp.site.issues) {
            const std::size_t number = words.AddIssue(layout.Url(SiteLayout::Manifest(pp.site, issue)),
                MonthName(issue.month) + " " + std::to_string(issue.year));
            for (auto &page : issue.pages) {
                // The sizes were set by the workers; a page whose width is zero gets neither a
                // text page nor entries in the word index.
                if (page.size.width == 0)
                    continue;
                const auto at = index.FindPage({ issue.year, issue.month, page.ordinal });
                if (!at)
                    continue;
                const std::vector<PageWord> pageWords = index.Words(*at);
                page.hasText = true;
                if (const Part *part = pp.publication->FindPart(issue.year, issue.month)) {
                    // The catalogue's names are Latin-1, as the ALTO writer takes them.
                    const AltoPage alto { part->ImageFileName(page.ordinal), index.Pages()[*at].width,
                        index.Pages()[*at].height, page.ordinal, part->PageLabel(page.ordinal).value_or("") };
                    counts.documentsWritten += site.WriteIfChanged(
                        SiteLayout::AltoFile(pp.site, issue, page.ordinal), PageAlto(alto, PageLines(index, *at)));
                }
                ++counts.textPages;
                counts.documentsWritten += site.WriteIfChanged(SiteLayout::TextPage(pp.site, issue, page.ordinal),
                    TextAnnotationPage(layout, pp.site, issue, page.ordinal, pageWords).Text());
                // The page leads to a record offset and that to an article's label. A page of no
                // article, or of an article that was not read, is indexed with an empty label.
                const auto offset = articles.ArticleAt({ issue.year, issue.month, page.ordinal });
                const auto label = offset ? pp.articleByOffset.find(*offset) : pp.articleByOffset.end();
                words.AddPage(number, page.ordinal, page.label, label == pp.articleByOffset.end() ? "" : label->second,
                    pageWords);
            }
        }
        withText[p] = true;
        // Written for each publication that has a page-text index, even when none of its pages
        // gave words.
        counts.documentsWritten += site.WriteIfChanged(SiteLayout::WordIndex(pp.site), words.Build().Text());
    }

    // The documents, then the page that leads to them.
    std::vector<SitePublication> sites;
    // The copies are taken only now, when sizes, formats, hasPdf and hasText are all filled in; a
    // later change to `published` would not reach the documents.
    for (const auto &pp : published)
        sites.push_back(pp.site);
    for (const auto &pub : sites) {
        for (const auto &issue : pub.issues)
            counts.documentsWritten += site.WriteIfChanged(
                SiteLayout::Manifest(pub, issue), IssueManifest(layout, pub, issue, options.tileSize).Text());
        for (const std::int32_t year : IssueYears(pub))
            counts.documentsWritten
                += site.WriteIfChanged(SiteLayout::YearCollection(pub, year), YearCollection(layout, pub, year).Text());
        counts.documentsWritten
            += site.WriteIfChanged(SiteLayout::PublicationCollection(pub), PublicationCollection(layout, pub).Text());
    }
    counts.documentsWritten
        += site.WriteIfChanged(SiteLayout::TopCollection(), TopCollection(layout, sites, options.title).Text());
    site.WriteIfChanged("mirador/mirador.min.js", mirador);
    // The licence is optional: unlike the script, a file that is not there is passed over without
    // an error.
    if (!options.miradorLicence.empty() && FileExists(options.miradorLicence))
        site.WriteIfChanged("mirador/LICENSE", ReadWholeFile(options.miradorLicence));
    site.WriteIfChanged("site.js", SiteScript());
    site.WriteIfChanged("site.css", SiteStyle());
    counts.documentsWritten += site.WriteIfChanged("index.html", SiteIndexHtml(layout, sites, withText, options.title));
    counts.files = site.FilesWritten();
    counts.bytes = site.BytesWritten();
    return counts;
}
