#pragma once
// RecSearchProgress: lets the caller of RecSearch::Run watch a running search and stop it.

#include <cstdint>

class RecSearchProgress {
public:
    /// `interval`: Found() is called each time the result count reaches a multiple of it
    /// (values below 1 count as 1).
    explicit RecSearchProgress(std::int32_t interval = 10)
        : m_interval(interval > 0 ? interval : 1)
    {
    }
    virtual ~RecSearchProgress() = default;
    RecSearchProgress(const RecSearchProgress &) = delete;
    RecSearchProgress &operator=(const RecSearchProgress &) = delete;

    std::int32_t Interval() const { return m_interval; }

    /// Called with the number of results found so far; true to go on, false to stop.
    virtual bool Found(std::int32_t count) = 0;

private:
    std::int32_t m_interval;
};
