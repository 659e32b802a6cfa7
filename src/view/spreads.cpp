/*
 * Works out which pages face each other and where the neighbouring spreads begin. Everything rests
 * on PrintSpread, which looks only at numbers; SpreadOf alone blanks pages that do not exist, so
 * stepping can land on a missing page's ordinal.
 */
#include "spreads.h"

namespace {

// Ordinals of the print spread of `ordinal` before missing pages are taken out.
Spread PrintSpread(std::int32_t ordinal, std::int32_t count)
{
    if (ordinal < 1 || ordinal > count)
        return {};
    if (ordinal == 1)
        return { 0, 1 };
    // In an issue of 6 pages, 5 gives 4 | 5, and 6 stands alone on the left.
    const std::int32_t left = ordinal % 2 == 0 ? ordinal : ordinal - 1;
    return { left, left + 1 <= count ? left + 1 : 0 };
}

std::int32_t First(Spread s)
{
    return s.left != 0 ? s.left : s.right;
}

} // namespace

Spread SpreadOf(std::int32_t ordinal, std::int32_t count, const std::function<bool(std::int32_t)> &exists)
{
    Spread s = PrintSpread(ordinal, count);
    if (exists) {
        if (s.left != 0 && !exists(s.left))
            s.left = 0;
        if (s.right != 0 && !exists(s.right))
            s.right = 0;
    }
    return s;
}

std::int32_t NextSpreadStart(std::int32_t ordinal, std::int32_t count)
{
    const Spread s = PrintSpread(ordinal, count);
    if (First(s) == 0)
        return 0;
    const std::int32_t last = s.right != 0 ? s.right : s.left;
    return last < count ? last + 1 : 0;
}

std::int32_t PreviousSpreadStart(std::int32_t ordinal, std::int32_t count)
{
    const Spread s = PrintSpread(ordinal, count);
    const std::int32_t first = First(s);
    // Covers both the cover's spread (1) and an ordinal out of range (0).
    if (first <= 1)
        return 0;
    // From 4 | 5 this asks for the spread of 3, which begins at 2.
    return First(PrintSpread(first - 1, count));
}
