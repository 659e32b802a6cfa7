/*
 * Uses linear probing in a table kept at most half full, so a probe for an absent offset reaches a
 * free slot and stops. Insert grows the table before it probes, which also makes the first insert
 * work on an empty set. Probes wrap by masking, which needs a power-of-two size.
 */
#include "seen_offsets.h"

#include <algorithm>
#include <bit>

std::size_t SeenOffsets::Slot(std::int32_t offset) const
{
    // Fibonacci hashing: record offsets are multiples of nothing in particular, but they come
    // in runs, which the multiplication spreads over the table.
    const int bits = std::countr_zero(m_table.size());
    return static_cast<std::size_t>((std::uint64_t(std::uint32_t(offset)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

void SeenOffsets::Prefetch(std::int32_t offset) const
{
    if (m_table.size() > 1 && offset >= 0)
        __builtin_prefetch(m_table.data() + Slot(offset), 1);
}

void SeenOffsets::Reserve(std::size_t count)
{
    // Skipped once an offset is stored, since assign would wipe it; a count of 100 gives 256
    // slots.
    if (m_size == 0 && count * 2 > m_table.size())
        m_table.assign(std::bit_ceil(std::max<std::size_t>(count * 2, 64)), -1);
}

bool SeenOffsets::Insert(std::int32_t offset)
{
    // The 33rd offset in 64 slots gives 66 > 64 and doubles the table to 128.
    if ((m_size + 1) * 2 > m_table.size()) {
        std::vector<std::int32_t> old(std::max<std::size_t>(m_table.size() * 2, 64), -1);
        old.swap(m_table);
        for (const std::int32_t o : old)
            if (o >= 0) {
                std::size_t h = Slot(o);
                while (m_table[h] >= 0)
                    h = (h + 1) & (m_table.size() - 1);
                m_table[h] = o;
            }
    }
    for (std::size_t h = Slot(offset);; h = (h + 1) & (m_table.size() - 1)) {
        if (m_table[h] == offset)
            return false;
        if (m_table[h] < 0) {
            m_table[h] = offset;
            ++m_size;
            return true;
        }
    }
}
