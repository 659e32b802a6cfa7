#include "page_read_ahead.h"

#include "page.h"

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

void PageReadAhead::Start(const std::string &path, bool gray)
{
    {
        const std::lock_guard lock(m_mutex);
        if ((m_ready && m_readyPath == path && m_readyGray == gray) || (m_busy && m_working == path))
            return;
        m_ready.reset();
        m_wanted = path;
        m_wantedGray = gray;
        m_pending = true;
    }
    m_changed.notify_all();
}

std::unique_ptr<page> PageReadAhead::Take(const std::string &path, bool gray)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock,
        [&] { return !((m_pending && m_wanted == path && m_wantedGray == gray) || (m_busy && m_working == path)); });
    if (!m_ready || m_readyPath != path || m_readyGray != gray)
        return nullptr;
    return std::move(m_ready);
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
        const bool gray = m_wantedGray;
        const std::string path = m_working;
        lock.unlock();
        auto loaded = std::make_unique<page>();
        loaded->Gray = gray;
        try {
            loaded->Load(path);
            loaded->BuildGrayImage();
        } catch (...) {
            loaded.reset(); // read again by the caller, who reports the error
        }
        lock.lock();
        m_busy = false;
        m_working.clear();
        if (!m_pending) {
            m_ready = std::move(loaded);
            m_readyPath = path;
            m_readyGray = gray;
        }
        m_changed.notify_all();
    }
}
