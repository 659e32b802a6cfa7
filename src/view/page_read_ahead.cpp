/*
 * Passes pages from a worker thread to the caller through a single result slot, with one mutex and
 * one condition variable guarding all shared state. Start records a request, Run loads the page
 * and makes its bitmap with the mutex released, and Take waits for a matching request before
 * moving the result out.
 */
#include "page_read_ahead.h"

#include "page.h"
#include "view_geometry.h"

#include <utility>

PageReadAhead::PageReadAhead()
    : m_worker([this] { Run(); })
{
}

PageReadAhead::~PageReadAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

void PageReadAhead::Start(const std::string &path, const ReadAheadView &view)
{
    {
        const std::lock_guard lock(m_mutex);
        if ((m_ready.loaded && m_readyPath == path && m_ready.view == view) || (m_busy && m_working == path))
            return;
        // There is one request slot: if A is being read and B waits, a Start for C replaces B,
        // which is then never read.
        m_ready = {};
        m_wanted = path;
        m_wantedView = view;
        m_pending = true;
    }
    m_changed.notify_all();
}

ReadAheadPage PageReadAhead::Take(const std::string &path, bool gray)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        // Waits only for a job that can still deliver this page; a request since replaced by
        // another path does not block.
        return !((m_pending && m_wanted == path && m_wantedView.gray == gray) || (m_busy && m_working == path));
    });
    if (!m_ready.loaded || m_readyPath != path || m_ready.view.gray != gray)
        return {};
    // Leaves the slot empty, so a second Take of the same path gets nothing.
    return std::exchange(m_ready, {});
}

void PageReadAhead::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_pending; });
        if (m_stop)
            return;
        m_pending = false;
        m_busy = true;
        m_working = m_wanted;
        const ReadAheadView view = m_wantedView;
        const std::string path = m_working;
        lock.unlock();
        ReadAheadPage ready { std::make_unique<page>(), nullptr, view };
        try {
            ready.loaded->Gray = view.gray;
            ready.loaded->Load(path);
            // The display bitmap as the document window makes it (DocumentState::Rebuild); it
            // makes the gray image itself when it needs one (a bilevel page reduced to half size
            // or less is reduced from its halved bits without it).
            ready.loaded->ZoomWidth = view.zoomWidth;
            ViewSize unrotated;
            ready.loaded->ComputeDisplaySize(
                view.clientWidth, view.clientHeight, view.fitMode, &unrotated.width, &unrotated.height);
            const ViewSize wanted = RotatedSize(unrotated, view.rotation);
            if (wanted.width > 0 && wanted.height > 0)
                ready.bitmap = ready.loaded->MakeDisplayBitmap(wanted.width, -wanted.height, view.rotation);
        } catch (...) {
            // An exception leaving the thread function would terminate the program.
            ready = {}; // read again by the caller, who reports the error
        }
        lock.lock();
        m_busy = false;
        m_working.clear();
        // A request made during the read makes this result stale, so it is dropped.
        if (!m_pending) {
            m_ready = std::move(ready);
            m_readyPath = path;
        }
        m_changed.notify_all();
    }
}
