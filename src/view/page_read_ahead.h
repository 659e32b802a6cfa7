#pragma once
// PageReadAhead: reads the page the user is likely to want next while the current one is being
// read, on one worker thread of its own: the page image is loaded and its gray image made, so
// that showing it needs only the display bitmap. A page belongs to the worker until Take hands
// it over (a page is used from one thread at a time). No Qt.

#include "page_dib.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class page;

/// How the page will be shown: the display bitmap made ahead is for these.
struct ReadAheadView {
    bool gray = true;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t fitMode = 1;
    std::int32_t zoomWidth = 0;
    std::int32_t rotation = 0;

    bool operator==(const ReadAheadView &) const = default;
};

/// A page read ahead, its gray image made, and its display bitmap for `view` (none when the
/// client area was empty).
struct ReadAheadPage {
    std::unique_ptr<page> loaded;
    std::unique_ptr<PageDib> bitmap;
    ReadAheadView view;
};

class PageReadAhead {
public:
    PageReadAhead();
    /// Waits for a page being read, then ends the worker.
    ~PageReadAhead();
    PageReadAhead(const PageReadAhead &) = delete;
    PageReadAhead &operator=(const PageReadAhead &) = delete;

    /// Asks for `path` to be read for `view`. A page read earlier and not taken is dropped; a
    /// page being read is finished first.
    void Start(const std::string &path, const ReadAheadView &view);
    /// The page read for `path` with the gray setting `gray`, waiting while it is still being
    /// read; empty when it was not asked for, was asked for with the other gray setting, or
    /// could not be read (the caller then loads it itself and reports the error). Its bitmap
    /// may be for a view that has changed since: the caller checks `view`.
    ReadAheadPage Take(const std::string &path, bool gray);

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_pending = false; // a job waits in m_wanted
    std::string m_wanted;
    ReadAheadView m_wantedView;
    bool m_busy = false; // the worker reads m_working
    std::string m_working;
    ReadAheadPage m_ready;
    std::string m_readyPath;
    std::thread m_worker; // last: starts once the rest exists
};
