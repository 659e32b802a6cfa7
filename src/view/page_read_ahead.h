#pragma once
// PageReadAhead: reads the page the user is likely to want next while the current one is being
// read, on one worker thread of its own: the page image is loaded and its gray image made, so
// that showing it needs only the display bitmap. A page belongs to the worker until Take hands
// it over (a page is used from one thread at a time). No Qt.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class page;

class PageReadAhead {
public:
    PageReadAhead();
    /// Waits for a page being read, then ends the worker.
    ~PageReadAhead();
    PageReadAhead(const PageReadAhead &) = delete;
    PageReadAhead &operator=(const PageReadAhead &) = delete;

    /// Asks for `path` to be read with the gray setting `gray`. A page read earlier and not
    /// taken is dropped; a page being read is finished first.
    void Start(const std::string &path, bool gray);
    /// The page read for `path` with `gray`, waiting while it is still being read; null when it
    /// was not asked for, was asked for with the other gray setting, or could not be read (the
    /// caller then loads it itself and reports the error).
    std::unique_ptr<page> Take(const std::string &path, bool gray);

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_pending = false; // a job waits in m_wanted
    std::string m_wanted;
    bool m_wantedGray = false;
    bool m_busy = false; // the worker reads m_working
    std::string m_working;
    std::unique_ptr<page> m_ready;
    std::string m_readyPath;
    bool m_readyGray = false;
    std::thread m_worker; // last: starts once the rest exists
};
