#pragma once
// SeenOffsets: the record offsets of one publication's results so far, for the search's
// duplicate test. An open-addressing set of non-negative offsets: the order of discovery is
// kept by the result list, the set only answers "met before?".

#include <cstddef>
#include <cstdint>
#include <vector>

// On cache lines of its own: it is written on every result, beside fields the helpers read.
class alignas(64) SeenOffsets {
public:
    /// False when `offset` (0 or more) was in the set already; otherwise adds it.
    bool Insert(std::int32_t offset);
    /// Room for `count` offsets without growing (before the first insert).
    void Reserve(std::size_t count);
    /// Starts loading the slot where `offset` would be looked up first (a hint only).
    void Prefetch(std::int32_t offset) const;
    std::size_t Size() const { return m_size; }

private:
    std::size_t Slot(std::int32_t offset) const;

    std::vector<std::int32_t> m_table; ///< -1 = free; a power of two in size once used
    std::size_t m_size = 0;
};
