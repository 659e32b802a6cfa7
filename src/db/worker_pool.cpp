/*
 * Runs a loop's iterations on a set of long-lived threads together with the calling thread.
 * ForEach publishes the loop in shared fields under m_mutex and bumps m_generation, which Work
 * watches to join in. Caller and helpers then draw slices through the same RunSlices, and ForEach
 * returns once m_done reports that none is left or running.
 */
#include "worker_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

WorkerPool::WorkerPool(std::size_t threads)
{
    m_threads.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so a helper cannot test the wait condition, miss the flag and then
        // sleep through the notification.
        m_stop = true;
    }
    m_start.notify_all();
    for (auto &t : m_threads)
        t.join();
}

WorkerPool &WorkerPool::Shared()
{
    static WorkerPool pool(DefaultThreads());
    return pool;
}

std::size_t WorkerPool::DefaultThreads()
{
    // hardware_concurrency reads /sys on every call: far dearer than a short search.
    static const std::size_t threads = [] {
        if (const char *text = std::getenv("SCRIB_SEARCH_THREADS")) {
            char *end = nullptr;
            const long n = std::strtol(text, &end, 10);
            // Text such as "4x", an empty value or 65 falls through to the hardware count.
            if (end != text && *end == '\0' && n >= 0 && n <= 64)
                return static_cast<std::size_t>(n);
        }
        const std::size_t hardware = std::thread::hardware_concurrency();
        // Also covers a reported 0 (unknown): 0 or 1 gives 0, 4 gives 3, 16 gives 7.
        return hardware > 1 ? std::min<std::size_t>(hardware - 1, 7) : std::size_t{0};
    }();
    return threads;
}

void WorkerPool::RunSlices()
{
    std::unique_lock lock(m_mutex);
    while (m_body && m_next < m_count) {
        const std::size_t begin = m_next;
        // With count 10 and slice 4 the ranges are [0,4), [4,8) and [8,10).
        const std::size_t end = std::min(m_count, begin + m_slice);
        m_next = end;
        ++m_busy;
        const auto *body = m_body;
        lock.unlock();
        (*body)(begin, end);
        lock.lock();
        if (--m_busy == 0 && m_next >= m_count)
            m_done.notify_all();
    }
}

void WorkerPool::Work()
{
    using Clock = std::chrono::steady_clock;
    constexpr auto kWatch = std::chrono::microseconds(200);
    std::size_t seen = 0;
    for (;;) {
        const auto until = Clock::now() + kWatch;
        while (m_generation.load(std::memory_order_acquire) == seen && Clock::now() < until)
            std::this_thread::yield();
        {
            std::unique_lock lock(m_mutex);
            ++m_sleeping;
            m_start.wait(lock, [&] { return m_stop || m_generation.load(std::memory_order_relaxed) != seen; });
            --m_sleeping;
            if (m_stop)
                return;
            seen = m_generation.load(std::memory_order_relaxed);
        }
        RunSlices();
    }
}

void WorkerPool::ForEach(std::size_t count, std::size_t slice,
                         const std::function<void(std::size_t, std::size_t)> &body)
{
    if (count == 0)
        return;
    if (m_threads.empty()) {
        body(0, count);
        return;
    }
    std::lock_guard turn(m_callers);
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        m_body = &body;
        m_count = count;
        m_slice = std::max<std::size_t>(slice, 1);
        m_next = 0;
        m_busy = 0;
        m_generation.fetch_add(1, std::memory_order_release);
        // Helpers still polling need no notification: they see the new generation before sleeping,
        // as the wait condition tests it under this mutex.
        wake = m_sleeping > 0;
    }
    if (wake)
        m_start.notify_all();
    RunSlices();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_busy == 0 && m_next >= m_count; });
    // `body` belongs to the caller; a helper arriving late finds null and runs nothing.
    m_body = nullptr;
}
