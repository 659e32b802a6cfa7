// WorkerPool hands every iteration of a loop to exactly one thread, whatever the slice, the
// number of helpers or the number of callers.

#include "worker_pool.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Counts the calls per index: a skipped index gives 0, a repeated one 2. The counters are locals
// captured by reference, so this relies on ForEach returning only after its last slice has
// finished.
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
        // Covers a slice of 0, a slice larger than the count, and a count the slice doesn't divide
        // (142 * 7 = 994, leaving 6 of 1000).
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
    // Each Visits call has its own counters, so iterations lost or run twice when callers overlap
    // make that round's vector differ from all ones.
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

} // namespace
