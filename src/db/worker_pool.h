#pragma once
// A few threads that share out the iterations of a loop with the calling thread. The record
// search hands them the pure part of its walk (reading and testing records); everything with
// an effect on the result stays on the caller's thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    /// `threads` helpers besides the caller (0: ForEach runs the loop on the caller alone).
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    /// The program's pool for searches, started on first use with DefaultThreads() helpers.
    static WorkerPool &Shared();
    /// Helpers worth starting on this machine: one less than its hardware threads, at most 7;
    /// SCRIB_SEARCH_THREADS (0-64) sets the number instead. Read once.
    static std::size_t DefaultThreads();
    std::size_t Threads() const { return m_threads.size(); }

    /// Calls `body(begin, end)` over consecutive slices of [0, count) of at most `slice`
    /// iterations, on the helpers and the caller, and returns when all are done. `body` must
    /// not throw. One loop at a time: callers on several threads take turns.
    void ForEach(std::size_t count, std::size_t slice, const std::function<void(std::size_t, std::size_t)> &body);

    /// Runs `body` over the slices of [0, count) on the helpers, and `take(begin, end)` for
    /// each slice in order on the caller as soon as its `body` is done, so the caller consumes
    /// while the helpers work ahead. The caller runs `body` itself for a slice no helper has
    /// taken yet. `body` must not throw; when `take` throws, the slices handed out are finished
    /// and the exception leaves.
    void Pipeline(std::size_t count, std::size_t slice, const std::function<void(std::size_t, std::size_t)> &body,
        const std::function<void(std::size_t, std::size_t)> &take);

private:
    void Work();
    /// Sets up a loop for the helpers (under m_mutex) and wakes them.
    void Begin(std::size_t count, std::size_t slice, const std::function<void(std::size_t, std::size_t)> &body);
    /// Stops handing out slices and waits for the helpers' slices of the loop.
    void Finish();
    /// Takes and runs slices of the current loop until none is left (holding no lock).
    void RunSlices();

    std::mutex m_callers; ///< one ForEach at a time
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(std::size_t, std::size_t)> *m_body = nullptr;
    std::size_t m_count = 0;
    std::size_t m_slice = 1;
    std::size_t m_next = 0; ///< first iteration not handed out yet
    std::size_t m_busy = 0; ///< threads running a slice of the current loop
    std::size_t m_sleeping = 0; ///< helpers waiting on m_start
    /// Counts loops, so a helper joins each loop once; helpers watch it for a moment after a
    /// loop before they sleep, because a search hands out its loops in quick succession.
    std::atomic<std::size_t> m_generation { 0 };
    bool m_stop = false;
    /// Per slice of a pipeline: set once its body is done (null outside pipelines).
    std::atomic<bool> *m_sliceDone = nullptr;
};
