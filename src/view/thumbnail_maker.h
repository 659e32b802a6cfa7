#pragma once
// Thumbnails of an issue's pages, made on a worker thread from the pages' own files: the page
// shown first, then outward from it (after, before, after, ...). A new issue, or a new page
// shown, reorders what is left; a new issue cancels the old one's work, and results of a
// cancelled request are never delivered. Each thumbnail is a small 8-bit gray picture (a few KB),
// so a 200-page issue holds a few MB at most; a page that cannot be read (missing disc, damaged
// file) is delivered as failed, for a placeholder.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// Page indexes (0-based) in the order they are made: `current` first, then alternately the
/// next one after and the next one before, until both ends are reached.
std::vector<std::int32_t> OutwardOrder(std::int32_t current, std::int32_t count);

struct Thumbnail {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels; ///< rows top-down, `width` bytes each; empty when failed
    bool failed() const { return pixels.empty(); }
};

class ThumbnailMaker {
public:
    /// Called on the worker thread with the request's generation, the page index and its
    /// thumbnail; the receiver hands it to its own thread.
    using Delivery = std::function<void(std::uint64_t generation, std::int32_t index, Thumbnail thumbnail)>;

    /// `width` is the thumbnail width in pixels (the height follows the page).
    ThumbnailMaker(std::int32_t width, Delivery deliver);
    ~ThumbnailMaker(); ///< cancels and joins the worker
    ThumbnailMaker(const ThumbnailMaker &) = delete;
    ThumbnailMaker &operator=(const ThumbnailMaker &) = delete;

    /// Thumbnails of these page files, outward from `current`; cancels every earlier request.
    /// Returns the new request's generation.
    std::uint64_t Start(std::vector<std::string> paths, std::int32_t current);
    /// The page shown changed: what is left is made outward from it.
    void Recentre(std::int32_t current);
    /// Drops what is left (a page being made is finished but not delivered).
    void Cancel();
    /// Pages still waiting.
    std::size_t Pending() const;
    /// Blocks until nothing waits or is being made (tests, benchmarks).
    void WaitIdle();

    /// One thumbnail of a page file, as the worker makes it; failed when it cannot be read.
    static Thumbnail Make(const std::string &path, std::int32_t width);

private:
    void Run(std::stop_token stop);

    const std::int32_t m_width;
    const Delivery m_deliver;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_idle;
    std::vector<std::string> m_paths;
    std::deque<std::int32_t> m_queue;
    std::uint64_t m_generation = 0;
    bool m_busy = false;
    std::jthread m_worker; // last: started once everything above exists
};
