#include "change_watch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {
// What can change a file under its name: writes, truncation, attributes, and names that come
// and go (a copy renamed over it, a file deleted).
constexpr std::uint32_t kEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM
    | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
} // namespace

ChangeWatch &ChangeWatch::Instance()
{
    static ChangeWatch watch;
    return watch;
}

bool ChangeWatch::Enable()
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        return true;
    const int fd = ::inotify_init1(IN_CLOEXEC);
    if (fd < 0)
        return false;
    m_fd = fd;
    // Blocked in read for the life of the process; it holds no resource beyond the descriptor.
    std::thread([this] { ReadEvents(); }).detach();
    return true;
}

bool ChangeWatch::Watch(const std::string &folder)
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0 || m_lost.load(std::memory_order_acquire))
        return false;
    if (std::find(m_folders.begin(), m_folders.end(), folder) != m_folders.end())
        return true;
    if (::inotify_add_watch(m_fd, folder.c_str(), kEvents | IN_ONLYDIR) < 0)
        return false;
    m_folders.push_back(folder);
    return true;
}

std::uint64_t ChangeWatch::Generation()
{
    if (m_lost.load(std::memory_order_acquire))
        return m_generation.fetch_add(1, std::memory_order_acq_rel) + 1;
    return m_generation.load(std::memory_order_acquire);
}

void ChangeWatch::ReadEvents()
{
    alignas(inotify_event) std::array<char, 4096> buffer {};
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_lost.store(true, std::memory_order_release);
            return;
        }
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer.data() + at);
            // A folder gone or renamed is no longer watched: from then on every reader asks.
            if ((event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0)
                m_lost.store(true, std::memory_order_release);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        m_generation.fetch_add(1, std::memory_order_acq_rel);
    }
}
