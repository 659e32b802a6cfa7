#pragma once
// Reclist: the display order of the current result set. Row r of a results view shows result
// ItemAt(r) of the current RecSearch; the current entry is the row of the current result.

#include <cstdint>
#include <vector>

class Reclist {
public:
    /// Holds 0, 1, ... count-1 with the current entry 0 (a negative count gives an empty list).
    explicit Reclist(std::int32_t count);

    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }

    /// The result index shown at row i (writable: sorting re-orders the rows). Throws
    /// std::out_of_range outside 0..Count()-1.
    std::int32_t &ItemAt(std::int32_t i);
    std::int32_t ItemAt(std::int32_t i) const;

    /// The rows in display order (for sorting them as a whole).
    std::vector<std::int32_t> &Items() { return m_items; }
    const std::vector<std::int32_t> &Items() const { return m_items; }

    /// Makes row i current; ignored unless 0 <= i < Count().
    void SetCurrent(std::int32_t i);
    std::int32_t Current() const { return m_current; }

private:
    std::vector<std::int32_t> m_items;
    std::int32_t m_current = 0;
};
