/*
 * Hands out a loop's iterations in slices under m_mutex and runs them with the mutex released.
 * Begin publishes a loop and raises m_generation; helpers in Work notice the change and, like the
 * caller, take slices through RunSlice until m_next reaches m_count. Finish closes the loop and
 * waits for m_busy to fall to zero, so the body must live until it returns. m_callers is held for
 * the whole loop, because the pool has room for the state of one.
 */
#include "worker_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <sched.h>

WorkerPool::WorkerPool(std::size_t threads)
{
    m_threads.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    {
        // Set under the mutex, so a helper cannot test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(m_mutex);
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
    // Read once: the affinity call and the environment are dearer than a short search.
    static const std::size_t threads = [] {
        if (const char *text = std::getenv("SCRIB_SEARCH_THREADS")) {
            char *end = nullptr;
            const long n = std::strtol(text, &end, 10);
            // Text such as "4x" or "65" is ignored and the CPU count decides; 0 is accepted and
            // means no helpers.
            if (end != text && *end == '\0' && n >= 0 && n <= 64)
                return static_cast<std::size_t>(n);
        }
        return HelpersFor(UsableCpus());
    }();
    return threads;
}

std::size_t WorkerPool::UsableCpus()
{
    // The hardware count ignores `taskset` and container CPU sets: helpers beyond the CPUs
    // the process may use only take turns with the caller.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return static_cast<std::size_t>(n);
    }
    return std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
}

std::size_t WorkerPool::HelpersFor(std::size_t cpus)
{
    // 1 CPU gives 0 helpers, 4 give 3 and 16 give 7.
    return cpus > 1 ? std::min<std::size_t>(cpus - 1, 7) : std::size_t { 0 };
}

bool WorkerPool::RunSlice(std::unique_lock<std::mutex> &lock)
{
    if (!m_body || m_next >= m_count)
        return false;
    const std::size_t begin = m_next;
    const std::size_t end = std::min(m_count, begin + m_slice);
    m_next = end;
    ++m_busy;
    // Copied while the lock is held, since another thread may change the members once it is
    // released. The raised m_busy keeps Finish from returning while the slice uses the body.
    const auto *body = m_body;
    std::atomic<bool> *done = m_sliceDone ? m_sliceDone + begin / m_slice : nullptr;
    const bool catching = m_catch;
    lock.unlock();
    if (catching) {
        try {
            (*body)(begin, end);
        } catch (...) {
            lock.lock();
            // Slices may fail out of order: if the one at 20 fails before the one at 10, the
            // failure at 10 still replaces it.
            if (begin < m_failedAt) {
                m_failedAt = begin;
                m_failure = std::current_exception();
                // Later slices cannot fail first any more; earlier ones still run.
                m_count = std::min(m_count, m_next);
            }
            lock.unlock();
        }
    } else {
        (*body)(begin, end);
    }
    // Set before m_busy falls: after that Finish may return and Pipeline free the flags.
    if (done)
        done->store(true, std::memory_order_release);
    lock.lock();
    if (--m_busy == 0 && m_next >= m_count)
        m_done.notify_all();
    return true;
}

void WorkerPool::RunSlices()
{
    std::unique_lock lock(m_mutex);
    while (RunSlice(lock)) { }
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
            // Counted under the mutex that Begin holds while it raises the generation: either
            // Begin sees this helper asleep and notifies, or the helper sees the new generation
            // and does not wait.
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

void WorkerPool::Begin(std::size_t count, std::size_t slice, const std::function<void(std::size_t, std::size_t)> &body)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        m_body = &body;
        m_count = count;
        // A slice of 0 would never move m_next forward.
        m_slice = std::max<std::size_t>(slice, 1);
        m_next = 0;
        m_busy = 0;
        m_generation.fetch_add(1, std::memory_order_release);
        wake = m_sleeping > 0;
    }
    if (wake)
        m_start.notify_all();
}

void WorkerPool::Finish()
{
    std::unique_lock lock(m_mutex);
    // Nothing more is handed out from here, which also ends a pipeline early when `take` throws.
    m_next = m_count;
    m_done.wait(lock, [&] { return m_busy == 0; });
    m_body = nullptr;
    m_sliceDone = nullptr;
}

void WorkerPool::ForEach(
    std::size_t count, std::size_t slice, const std::function<void(std::size_t, std::size_t)> &body, Failures failures)
{
    if (count == 0)
        return;
    if (m_threads.empty()) {
        // In order on this thread: the first failure is the lowest by construction.
        body(0, count);
        return;
    }
    // A body must not start another loop on this pool: the running one holds this mutex until it
    // ends.
    std::lock_guard turn(m_callers);
    {
        std::lock_guard lock(m_mutex);
        m_catch = failures == Failures::RethrowFirst;
        m_failedAt = count;
        m_failure = nullptr;
    }
    Begin(count, slice, body);
    RunSlices();
    Finish();
    std::exception_ptr failure;
    {
        std::lock_guard lock(m_mutex);
        m_catch = false;
        failure = std::exchange(m_failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void WorkerPool::Pipeline(std::size_t count, std::size_t slice,
    const std::function<void(std::size_t, std::size_t)> &body,
    const std::function<void(std::size_t, std::size_t)> &take)
{
    if (count == 0)
        return;
    slice = std::max<std::size_t>(slice, 1);
    if (m_threads.empty()) {
        for (std::size_t begin = 0; begin < count; begin += slice) {
            const std::size_t end = std::min(count, begin + slice);
            body(begin, end);
            take(begin, end);
        }
        return;
    }
    std::lock_guard turn(m_callers);
    // Rounds up: 10 iterations in slices of 4 make 3, the last being [8, 10).
    const std::size_t slices = (count + slice - 1) / slice;
    const auto done = std::make_unique<std::atomic<bool>[]>(slices);
    {
        std::lock_guard lock(m_mutex);
        m_sliceDone = done.get();
    }
    Begin(count, slice, body);
    try {
        for (std::size_t k = 0; k < slices; ++k) {
            const std::size_t begin = k * slice;
            const std::size_t end = std::min(count, begin + slice);
            bool mine = false;
            {
                std::lock_guard lock(m_mutex);
                // The slices before this one are all handed out by now, so m_next is either at
                // `begin`, and the slice is free, or past it. A slice taken here needs no flag, as
                // only this thread would wait for it.
                if (m_next <= begin) {
                    m_next = end;
                    mine = true;
                }
            }
            if (mine) {
                body(begin, end);
            } else {
                // While a helper finishes this slice, the caller works ahead on the next one
                // nobody has taken, rather than wait idle (with one helper it would otherwise
                // only ever take).
                while (!done[k].load(std::memory_order_acquire)) {
                    std::unique_lock lock(m_mutex);
                    if (!RunSlice(lock)) {
                        lock.unlock();
                        std::this_thread::yield();
                    }
                }
            }
            take(begin, end);
        }
    } catch (...) {
        // The helpers may still be using the body and the flags, so they must finish before the
        // exception unwinds this frame.
        Finish();
        throw;
    }
    Finish();
}
