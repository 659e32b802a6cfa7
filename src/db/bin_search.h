#pragma once
// Lower-bound search over a sorted table whose entries a subclass knows how to compare.

#include <cstdint>

class BinSearch {
public:
    virtual ~BinSearch() = default;

    /// Compares table entry `index` with the subclass's key: <0 when the entry sorts before
    /// the key, 0 when equal, >0 when after.
    virtual int Compare(std::int32_t index) = 0;

    /// The lowest index in [low, high) whose entry does not sort before the key, or -1 when
    /// every entry sorts before it (or the range is empty). Callers check equality themselves.
    virtual std::int32_t Search(std::int32_t low, std::int32_t high);

protected:
    BinSearch() = default;
    BinSearch(const BinSearch &) = default;
    BinSearch &operator=(const BinSearch &) = default;
};
