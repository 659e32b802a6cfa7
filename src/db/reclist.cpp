/*
 * Builds the identity order of rows, which callers rearrange through the references handed out;
 * the current row is a position, so it does not follow an item that moves.
 */
#include "reclist.h"

#include <numeric>
#include <stdexcept>

Reclist::Reclist(std::int32_t count)
    : m_items(count > 0 ? static_cast<std::size_t>(count) : 0)
{
    std::iota(m_items.begin(), m_items.end(), std::int32_t { 0 });
}

std::int32_t &Reclist::ItemAt(std::int32_t i)
{
    // Checked before the cast, which would turn -1 into a huge index.
    if (i < 0 || i >= Count())
        throw std::out_of_range("Reclist row " + std::to_string(i) + " outside the list");
    return m_items[static_cast<std::size_t>(i)];
}

std::int32_t Reclist::ItemAt(std::int32_t i) const
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("Reclist row " + std::to_string(i) + " outside the list");
    return m_items[static_cast<std::size_t>(i)];
}

void Reclist::SetCurrent(std::int32_t i)
{
    // In an empty list no row passes, so the current entry stays 0 although ItemAt(0) throws.
    if (i >= 0 && i < Count())
        m_current = i;
}
