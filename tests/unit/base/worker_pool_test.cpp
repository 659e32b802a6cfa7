// WorkerPool hands every iteration of a loop to exactly one thread, whatever the slice, the
// number of helpers or the number of callers; a loop that fails leaves with its first failure;
// the pool is sized from the CPUs the process may use.

#include "worker_pool.h"

#include <sched.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> Visits(WorkerPool &pool, std::size_t count, std::size_t slice)
{
    std::vector<std::atomic<int>> seen(count);
    pool.ForEach(count, slice, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            seen[i].fetch_add(1);
    });
    std::vector<int> out;
    for (auto &s : seen)
        out.push_back(s.load());
    return out;
}

TEST(WorkerPoolTest, EveryIterationRunsOnce)
{
    for (const std::size_t helpers : { 0u, 1u, 3u }) {
        WorkerPool pool(helpers);
        for (const auto &[count, slice] :
            { std::pair<std::size_t, std::size_t> { 1, 1 }, { 1000, 7 }, { 1000, 0 }, { 5, 100 }, { 4096, 32 } }) {
            SCOPED_TRACE(std::to_string(helpers) + " helpers, " + std::to_string(count) + "/" + std::to_string(slice));
            EXPECT_EQ(Visits(pool, count, slice), std::vector<int>(count, 1));
        }
        EXPECT_TRUE(Visits(pool, 0, 8).empty());
    }
}

TEST(WorkerPoolTest, CallersOnSeveralThreadsTakeTurns)
{
    WorkerPool pool(2);
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                if (Visits(pool, 300, 16) != std::vector<int>(300, 1))
                    ++wrong;
        });
    for (auto &t : callers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(WorkerPoolTest, AFailingLoopRethrowsTheFailureOfTheLowestIteration)
{
    // Iterations 700 and 300 fail (and 900, which may never start); whichever thread gets
    // there first, the failure of iteration 300 leaves ForEach.
    for (const std::size_t helpers : { 0u, 1u, 3u }) {
        WorkerPool pool(helpers);
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::to_string(helpers) + " helpers, round " + std::to_string(round));
            try {
                pool.ForEach(
                    1000, 16,
                    [](std::size_t begin, std::size_t end) {
                        for (std::size_t i = begin; i < end; ++i)
                            if (i == 700 || i == 300 || i == 900)
                                throw std::runtime_error(std::to_string(i));
                    },
                    WorkerPool::Failures::RethrowFirst);
                ADD_FAILURE() << "no failure";
            } catch (const std::runtime_error &e) {
                EXPECT_STREQ(e.what(), "300");
            }
            // The pool is whole afterwards.
            EXPECT_EQ(Visits(pool, 500, 8), std::vector<int>(500, 1));
        }
    }
}

TEST(WorkerPoolTest, HelpersFollowTheCpusTheProcessMayUse)
{
    const struct {
        std::size_t cpus;
        std::size_t helpers;
    } sizes[] = { { 1, 0 }, { 2, 1 }, { 4, 3 }, { 8, 7 }, { 15, 7 }, { 64, 7 } };
    for (const auto &s : sizes)
        EXPECT_EQ(WorkerPool::HelpersFor(s.cpus), s.helpers) << s.cpus << " CPUs";

    // On this thread, restricted to one CPU of its mask (as `taskset -c N` would), one CPU is
    // usable whatever the machine has.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const auto before = static_cast<std::size_t>(CPU_COUNT(&all));
    EXPECT_EQ(WorkerPool::UsableCpus(), before);
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const std::size_t restricted = WorkerPool::UsableCpus();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(restricted, 1u);
}

} // namespace
