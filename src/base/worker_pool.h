#pragma once
// A few threads that share out the iterations of a loop with the calling thread. The record
// search hands them the pure part of its walk (reading and testing records); everything with
// an effect on the result stays on the caller's thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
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

    /// What ForEach does when `body` throws.
    enum class Failures {
        /// `body` must not throw.
        MustNotThrow,
        /// `body` may throw: no slice after a failed one is started, and ForEach rethrows the
        /// failure of the lowest slice once the running slices are done. A body that goes
        /// through its slice in order thus leaves with the failure of the lowest iteration.
        RethrowFirst,
    };

    /// The program's pool for searches, started on first use with DefaultThreads() helpers.
    static WorkerPool &Shared();
    /// Helpers worth starting: HelpersFor(UsableCpus()); SCRIB_SEARCH_THREADS (0-64) sets the
    /// number instead. Read once.
    static std::size_t DefaultThreads();
    /// The CPUs this process may run on (its affinity mask, as `taskset` sets it); the
    /// machine's hardware threads when the mask cannot be read. At least 1.
    static std::size_t UsableCpus();
    /// Helpers beside the calling thread for `cpus` CPUs: one less, at most 7 (a search's
    /// loops are too short to gain from more).
    static std::size_t HelpersFor(std::size_t cpus);
    std::size_t Threads() const { return m_threads.size(); }

    /// Calls `body(begin, end)` over consecutive slices of [0, count) of at most `slice`
    /// iterations, on the helpers and the caller, and returns when all are done. One loop at
    /// a time: callers on several threads take turns.
    void ForEach(std::size_t count, std::size_t slice, const std::function<void(std::size_t, std::size_t)> &body,
        Failures failures = Failures::MustNotThrow);

    /// Runs `body` over the slices of [0, count) on the helpers, and `take(begin, end)` for
    /// each slice in order on the caller as soon as its `body` is done, so the caller consumes
    /// while the helpers work ahead. The caller runs `body` itself for a slice no helper has
    /// taken yet, and for later slices while it waits for a helper's. `body` must not throw;
    /// when `take` throws, the slices handed out are finished and the exception leaves.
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
    /// Takes and runs one slice of the current loop, if one is left (`lock` on m_mutex held
    /// before and after, released while the slice runs).
    bool RunSlice(std::unique_lock<std::mutex> &lock);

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
    /// RethrowFirst: the lowest failed slice's start (m_count when none) and its failure.
    bool m_catch = false;
    std::size_t m_failedAt = 0;
    std::exception_ptr m_failure;
    /// Counts loops, so a helper joins each loop once; helpers watch it for a moment after a
    /// loop before they sleep, because a search hands out its loops in quick succession.
    std::atomic<std::size_t> m_generation { 0 };
    bool m_stop = false;
    /// Per slice of a pipeline: set once its body is done (null outside pipelines).
    std::atomic<bool> *m_sliceDone = nullptr;
};
