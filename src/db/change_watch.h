#pragma once
// ChangeWatch: tells without a system call whether anything in the watched folders may have
// changed. A helper thread reads the folders' inotify events and counts them; a reader that
// remembers the count when it last looked at its file needs to ask the file system again only
// once the count has moved. Searches check their files this way before every run, where a
// stat of each file would cost as much as a short search.
//
// Off until Enable (the viewer and long-running programs turn it on; a one-shot command asks
// the file system each time). Without inotify, or once a watch is lost (the folder removed or
// renamed), Watch answers false and Generation moves at every call, so readers always ask.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class ChangeWatch {
public:
    static ChangeWatch &Instance();

    /// Starts the helper thread (once). False when inotify is not available.
    bool Enable();
    /// Watches `folder` (after Enable). True when changes in it move Generation.
    bool Watch(const std::string &folder);
    /// The count of changes seen so far.
    std::uint64_t Generation();

private:
    ChangeWatch() = default;
    void ReadEvents();

    std::mutex m_mutex;
    int m_fd = -1;
    std::vector<std::string> m_folders;
    std::atomic<bool> m_lost { false };
    std::atomic<std::uint64_t> m_generation { 0 };
};
