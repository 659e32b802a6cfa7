/*
 * Turns a list of page jobs into recognised text in the store, using worker threads that share one
 * queue. RunOcr first has PageSourceOf take the size and time of every page's file and keeps the
 * indices of those the store asks for. Workers claim these indices through an atomic counter, run
 * RecognizePageFile on their own engine and push a Finished onto a deque guarded by a mutex. The
 * calling thread drains that deque, so the store and the callbacks are used from there alone.
 * Workers hold references to RunOcr's locals and must be joined before it ends.
 */
#include "ocr_run.h"

#include "page.h"
#include "page_file_source.h"
#include "page_recognizer.h"
#include "page_text_store.h"
#include "recognition_input.h"
#include "xmsg.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Swaps the last three characters, so "0012.tif" gives "0012.jpg". A path shorter than that comes
// back as it is, because size() - 3 is unsigned and would wrap.
std::string JpegPath(const std::string &tiffPath)
{
    if (tiffPath.size() < 3)
        return tiffPath;
    return tiffPath.substr(0, tiffPath.size() - 3) + "jpg";
}

// Fills `source` only for a regular file; a directory or a failed stat leaves it untouched.
bool Stat(const std::string &path, PageSource &source)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    source.fileSize = st.st_size;
    // Whole seconds and the nanosecond part in one count of nanoseconds, so two writes within the
    // same second can still differ.
    source.modified = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// The disc image a page path runs through: the longest leading part that is a regular file.
bool StatImageOf(const std::string &pagePath, PageSource &source)
{
    // Cuts at each slash from the right: for "/d/a.iso/p/1.tif" it tries "/d/a.iso/p", then
    // "/d/a.iso". The test cut > 0 ends the walk at the root slash and keeps cut - 1 from
    // wrapping.
    for (std::size_t cut = pagePath.rfind('/'); cut != std::string::npos && cut > 0; cut = pagePath.rfind('/', cut - 1))
        if (Stat(pagePath.substr(0, cut), source))
            return true;
    return false;
}

// One page's result on its way from a worker to the calling thread. `job` indexes the jobs list,
// not the to-do list; without a `page` the job failed and `error` says why.
struct Finished {
    std::size_t job = 0;
    std::optional<PageText> page;
    std::string error;
};

} // namespace

bool PageSourceOf(const std::string &tiffPath, PageSource &source, std::string *used)
{
    for (const std::string &path : { tiffPath, JpegPath(tiffPath) }) {
        bool found = false;
        if (const auto inImage = ReadPageFileInDiscImage(path)) {
            // A page inside a disc image: its own size, and the time of the image file.
            found = inImage->bytes && StatImageOf(path, source);
            // StatImageOf has just stored the size of the whole disc image; the page's own size
            // replaces it, while the image's time stays.
            if (found)
                source.fileSize = static_cast<std::int64_t>(inImage->bytes->size());
        } else {
            found = Stat(path, source);
        }
        if (found) {
            if (used)
                *used = path;
            return true;
        }
    }
    return false;
}

PageText RecognizePageFile(PageRecognizer &engine, const std::string &path, const PageKey &key)
{
    page image(path);
    // The full bitmap: a bilevel TIFF's own bits (1 bit a pixel, no gray image made), anything
    // else the 8-bit gray image.
    const PageDib *bitmap = image.GetFullBitmap();
    if (!bitmap)
        throw xmsg(path + ": no image");
    const RecognitionInput in = PrepareForRecognition(*bitmap);
    PageText text;
    text.key = key;
    // The page's own pixel size, even when recognition ran on an enlarged copy; the boxes are
    // brought back to this size below.
    text.width = static_cast<std::int32_t>(bitmap->Width());
    text.height = static_cast<std::int32_t>(bitmap->Height());
    // A page read enlarged costs most already and reads well: no alternatives for it.
    text.words
        = engine.Recognize(in.pixels.data(), in.width, in.height, in.stride, in.dpi, in.bitsPerPixel, in.scale == 1);
    // At scale 2, a box with x 101 and width 51 runs from 50.5 to 76 on the page, and becomes x
    // 50, width 26.
    if (in.scale != 1)
        for (PageWord &w : text.words) {
            // Outward, so the box still holds the word on the page.
            const auto x0 = static_cast<std::int32_t>(std::floor(w.box.x / in.scale));
            const auto y0 = static_cast<std::int32_t>(std::floor(w.box.y / in.scale));
            const auto x1 = static_cast<std::int32_t>(std::ceil((w.box.x + w.box.width) / in.scale));
            const auto y1 = static_cast<std::int32_t>(std::ceil((w.box.y + w.box.height) / in.scale));
            w.box.x = std::clamp(x0, 0, text.width);
            w.box.y = std::clamp(y0, 0, text.height);
            // The right edge is clamped between the already clamped left edge and the page width,
            // so the width cannot become negative.
            w.box.width = std::clamp(x1, w.box.x, text.width) - w.box.x;
            w.box.height = std::clamp(y1, w.box.y, text.height) - w.box.y;
        }
    return text;
}

OcrRunCounts RunOcr(PageTextStore &store, const std::vector<OcrPageJob> &jobs, const OcrRunOptions &options)
{
    OcrRunCounts counts;
    std::vector<std::size_t> todo;
    std::vector<PageSource> sources(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!PageSourceOf(jobs[i].path, sources[i])) {
            ++counts.missing;
            if (options.message)
                options.message(jobs[i].name + ": " + jobs[i].path + " not found; skipped");
            continue;
        }
        if (store.NeedsRecognition(jobs[i].key, sources[i]))
            todo.push_back(i);
        else
            ++counts.unchanged;
    }
    if (options.progress)
        options.progress(0, todo.size());
    // Returns before the language data is looked for, so a run with nothing to recognise succeeds
    // without Tesseract's files.
    if (todo.empty())
        return counts;

    const std::string tessdata = options.tessdata.empty() ? DefaultTessdataDirectory() : options.tessdata;
    RequireLanguageData(tessdata, options.language);
    // At least one worker and no more than there are pages: jobs 0 gives 1, and jobs 8 with 3
    // pages gives 3.
    const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(std::max(1u, options.jobs), todo.size()));

    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> stop { false };
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Finished> finished;
    std::exception_ptr fatal;
    // Set to the full count before any thread starts, so the loop below cannot see zero and leave
    // while workers are still starting.
    unsigned running = workers;

    auto work = [&] {
        std::unique_ptr<PageRecognizer> engine;
        try {
            engine = std::make_unique<PageRecognizer>(tessdata, options.language);
        } catch (...) {
            std::lock_guard lock(mutex);
            // Only the first engine failure is kept. The lock ends with this handler, which
            // matters because the worker locks the same mutex again on its way out.
            if (!fatal)
                fatal = std::current_exception();
            stop = true;
        }
        while (engine && !stop) {
            // The atomic increment gives each worker a different index; one past the end means the
            // list is used up.
            const std::size_t k = next++;
            if (k >= todo.size())
                break;
            Finished f;
            f.job = todo[k];
            try {
                f.page = RecognizePageFile(*engine, jobs[f.job].path, jobs[f.job].key);
                f.page->source = sources[f.job];
            } catch (const std::exception &e) {
                f.error = e.what();
            }
            std::lock_guard lock(mutex);
            finished.push_back(std::move(f));
            ready.notify_one();
        }
        // A worker signs off only after pushing its last result, under the same mutex, so the
        // waiting thread cannot miss the change.
        std::lock_guard lock(mutex);
        --running;
        ready.notify_one();
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned t = 0; t < workers; ++t)
        threads.emplace_back(work);

    // The store is only touched here, so journal appends need no lock of their own.
    std::size_t done = 0;
    try {
        for (;;) {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return !finished.empty() || running == 0; });
            // An empty deque here means that running is 0, and so that no result can still arrive.
            if (finished.empty())
                break;
            Finished f = std::move(finished.front());
            finished.pop_front();
            // Workers can deliver further pages while this one is stored and reported. Pages reach
            // the store in the order they finish, not in job order.
            lock.unlock();
            if (f.page) {
                counts.words += f.page->words.size();
                store.Add(*f.page);
                ++counts.recognised;
            } else {
                ++counts.damaged;
                if (options.message)
                    options.message(jobs[f.job].name + ": " + f.error + "; skipped");
            }
            ++done;
            if (options.progress)
                options.progress(done, todo.size());
        }
    } catch (...) {
        // The store or a callback threw. Workers finish the page they are on and are joined before
        // the exception goes on, since destroying a joinable thread would terminate the program.
        stop = true;
        for (auto &t : threads)
            t.join();
        throw;
    }
    for (auto &t : threads)
        t.join();
    // Rethrown only after the deque is drained, so pages that other workers finished are already
    // in the store.
    if (fatal)
        std::rethrow_exception(fatal);
    return counts;
}
