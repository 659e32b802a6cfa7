/*
 * Makes small gray pictures of a list of pages on one worker thread, nearest to the current page
 * first. Start fills a queue of indices into the paths; Run takes them one by one, makes each
 * picture without holding the mutex and passes it to the delivery function on the worker thread. A
 * generation number, raised by Start and Cancel, marks results that are no longer wanted.
 */
#include "thumbnail_maker.h"

#include "page.h"
#include "page_dib.h"
#include "tiff_except.h"

#include <algorithm>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// Current 1 of 5 gives 1, 2, 0, 3, 4: the following page comes before the preceding one, and when
// one side runs out the other goes on alone.
std::vector<std::int32_t> OutwardOrder(std::int32_t current, std::int32_t count)
{
    std::vector<std::int32_t> order;
    if (count <= 0)
        return order;
    current = std::clamp(current, 0, count - 1);
    order.reserve(static_cast<std::size_t>(count));
    order.push_back(current);
    for (std::int32_t step = 1; static_cast<std::int32_t>(order.size()) < count; ++step) {
        if (current + step < count)
            order.push_back(current + step);
        if (current - step >= 0)
            order.push_back(current - step);
    }
    return order;
}

ThumbnailMaker::ThumbnailMaker(std::int32_t width, Delivery deliver)
    : m_width(std::max(width, 1))
    , m_deliver(std::move(deliver))
    , m_worker([this](std::stop_token stop) { Run(stop); })
{
}

ThumbnailMaker::~ThumbnailMaker()
{
    // The queue must be emptied before the stop: the worker's wait returns true while entries are
    // left, even when a stop is requested, and it would work through them all first.
    Cancel();
    m_worker.request_stop();
    m_wake.notify_all();
}

std::uint64_t ThumbnailMaker::Start(std::vector<std::string> paths, std::int32_t current)
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        generation = ++m_generation;
        m_paths = std::move(paths);
        const std::vector<std::int32_t> order = OutwardOrder(current, static_cast<std::int32_t>(m_paths.size()));
        m_queue.assign(order.begin(), order.end());
    }
    m_wake.notify_all();
    return generation;
}

// Only indices still queued are kept, so finished pictures are not made again. The generation
// stays the same, so the picture now being made is still delivered.
void ThumbnailMaker::Recentre(std::int32_t current)
{
    const std::lock_guard lock(m_mutex);
    std::deque<std::int32_t> reordered;
    for (std::int32_t index : OutwardOrder(current, static_cast<std::int32_t>(m_paths.size())))
        if (std::find(m_queue.begin(), m_queue.end(), index) != m_queue.end())
            reordered.push_back(index);
    m_queue = std::move(reordered);
}

// A picture being made is not interrupted; its generation no longer matches when it is done, and
// Run drops it.
void ThumbnailMaker::Cancel()
{
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_queue.clear();
}

std::size_t ThumbnailMaker::Pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_queue.size();
}

// The worker stays busy until the delivery function has returned, so that function must not call
// this: it would wait for itself.
void ThumbnailMaker::WaitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

// A page without an image, an empty size or a caught error gives an empty thumbnail, which Run
// delivers like any other.
Thumbnail ThumbnailMaker::Make(const std::string &path, std::int32_t width)
{
    Thumbnail thumbnail;
    try {
        page p;
        p.Gray = true;
        p.Load(path);
        if (!p.HasImage())
            return thumbnail;
        std::int32_t w = 0;
        std::int32_t h = 0;
        p.ComputeDisplaySize(width, 1, FitWidth, &w, &h);
        if (w <= 0 || h <= 0)
            return thumbnail;
        const std::unique_ptr<PageDib> bitmap = p.MakeDisplayBitmap(w, -h, 0);
        if (!bitmap)
            return thumbnail;
        thumbnail.width = w;
        thumbnail.height = h;
        thumbnail.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // The pixels are packed without the bitmap's row padding: with a width of 150 and a pitch
        // of 152, row 2 is read at byte 304 and stored at 300.
        for (std::int32_t y = 0; y < h; ++y)
            std::copy_n(bitmap->Bits() + static_cast<std::size_t>(y) * bitmap->RowPitch(), w,
                thumbnail.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
    } catch (const tiff_except &) {
        thumbnail = {}; // a placeholder is shown
    } catch (const std::bad_alloc &) {
        thumbnail = {};
    }
    return thumbnail;
}

void ThumbnailMaker::Run(std::stop_token stop)
{
    // Background work: the lowest priority, so a page turn on the window's thread comes first
    // when the cores are busy (on Linux a nice value is per thread).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    for (;;) {
        std::int32_t index = 0;
        std::string path;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(m_mutex);
            // Cleared under the same lock that tests the queue, so WaitIdle cannot see an idle
            // moment between two entries.
            m_busy = false;
            if (m_queue.empty())
                m_idle.notify_all();
            if (!m_wake.wait(lock, stop, [this] { return !m_queue.empty(); }))
                return;
            index = m_queue.front();
            m_queue.pop_front();
            // Copied under the mutex, since Start may replace the list while the picture is made.
            path = m_paths[static_cast<std::size_t>(index)];
            generation = m_generation;
            m_busy = true;
        }
        Thumbnail thumbnail = Make(path, m_width);
        bool current = false;
        {
            const std::lock_guard lock(m_mutex);
            // A Start or Cancel may still come just after this check; the generation passed along
            // lets the receiver recognise such a late picture. The mutex is free again during
            // delivery, so the receiver may call Start or Cancel.
            current = generation == m_generation;
        }
        if (current && m_deliver)
            m_deliver(generation, index, std::move(thumbnail));
    }
}
