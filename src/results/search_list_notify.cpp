/*
 * Delivers integer codes to a linked list of listeners, one code at a time. Listeners enter and
 * leave the list in their constructor and destructor. The outermost NotifySearchList call drains
 * the queue, while calls made from inside Notify only append to it. A non-empty queue marks a
 * delivery as under way, and that decides whether a release runs at once or waits for the queue to
 * empty.
 */
#include "search_list_notify.h"

#include <deque>
#include <utility>
#include <vector>

// The program-wide listener list and pending queue. Everything runs on the GUI thread.
class SearchListNotifyList {
public:
    static SearchListNotifyList &Instance()
    {
        static SearchListNotifyList list;
        return list;
    }

    void Add(SearchListNotify *listener)
    {
        // A listener created during a delivery goes in front of the cursor, so it misses the
        // current code and hears the next queued one.
        listener->m_back = nullptr;
        listener->m_forward = m_head;
        if (m_head)
            m_head->m_back = listener;
        m_head = listener;
    }

    void Remove(SearchListNotify *listener)
    {
        // A delivery walking the list must not step onto a listener that is gone.
        if (m_cursor == listener)
            m_cursor = listener->m_forward;
        // A null m_back means the head or a listener already unlinked; the test against m_head
        // keeps a second removal from emptying the list.
        if (listener->m_back)
            listener->m_back->m_forward = listener->m_forward;
        else if (m_head == listener)
            m_head = listener->m_forward;
        if (listener->m_forward)
            listener->m_forward->m_back = listener->m_back;
        listener->m_back = listener->m_forward = nullptr;
    }

    void Broadcast(int code)
    {
        if (static_cast<int>(m_queue.size()) >= kMaxPendingCodes)
            return;
        m_queue.push_back(code);
        if (m_queue.size() > 1)
            return; // the delivery under way further up reaches it
        try {
            // The code stays in the queue while it is delivered, so a nested Broadcast finds more
            // than one entry and returns instead of starting its own walk.
            while (!m_queue.empty()) {
                Deliver(m_queue.front());
                m_queue.pop_front();
            }
        } catch (...) {
            // A listener that throws ends the delivery; the queue must not stay "busy" for ever.
            m_queue.clear();
            m_cursor = nullptr;
            throw;
        }
        RunReleases();
    }

    void DeferRelease(std::function<void()> release)
    {
        if (m_queue.empty()) {
            release();
            return;
        }
        m_releases.push_back(std::move(release));
    }

    int Pending() const { return static_cast<int>(m_queue.size()); }

    int Count() const
    {
        int n = 0;
        for (const SearchListNotify *l = m_head; l; l = l->m_forward)
            ++n;
        return n;
    }

private:
    void Deliver(int code)
    {
        m_cursor = m_head;
        while (m_cursor) {
            SearchListNotify *listener = m_cursor;
            // The cursor moves on before the call, because the listener may destroy itself in
            // Notify.
            m_cursor = listener->m_forward;
            listener->Notify(code);
        }
    }

    void RunReleases()
    {
        while (!m_releases.empty() && m_queue.empty()) {
            // The batch is moved out first, so m_releases can change while the releases run.
            std::vector<std::function<void()>> releases = std::exchange(m_releases, {});
            for (auto &release : releases)
                release();
        }
    }

    SearchListNotify *m_head = nullptr;
    SearchListNotify *m_cursor = nullptr;
    std::deque<int> m_queue;
    std::vector<std::function<void()>> m_releases;
};

SearchListNotify::SearchListNotify()
{
    SearchListNotifyList::Instance().Add(this);
}

SearchListNotify::~SearchListNotify()
{
    SearchListNotifyList::Instance().Remove(this);
}

void NotifySearchList(int code)
{
    SearchListNotifyList::Instance().Broadcast(code);
}

int PendingNotifyCount()
{
    return SearchListNotifyList::Instance().Pending();
}

bool IsDeliveringNotify()
{
    return PendingNotifyCount() > 0;
}

void ReleaseAfterDelivery(std::function<void()> release)
{
    SearchListNotifyList::Instance().DeferRelease(std::move(release));
}

int SearchListNotifyCount()
{
    return SearchListNotifyList::Instance().Count();
}
