#pragma once
// Facing pages as in the printed magazine, by page ordinal (1 = the cover): the cover alone on
// the right, then even-odd pairs (2 | 3, 4 | 5, ...), a last even page alone on the left. Plain
// arithmetic for the two-page view; 0 stands for "no page on this side".

#include <cstdint>
#include <functional>

struct Spread {
    std::int32_t left = 0;
    std::int32_t right = 0;
    friend bool operator==(const Spread &, const Spread &) = default;
};

/// The spread holding `ordinal` in an issue of `count` pages; {0, 0} when the ordinal is outside
/// 1..count. `exists` tells whether a page can be shown (a missing page file leaves its side
/// empty, the spread itself stays where print puts it); null: every page exists.
Spread SpreadOf(std::int32_t ordinal, std::int32_t count, const std::function<bool(std::int32_t)> &exists = {});

/// The first ordinal of the next and of the previous spread (PgDn and PgUp in the two-page
/// view); 0 when there is none.
std::int32_t NextSpreadStart(std::int32_t ordinal, std::int32_t count);
std::int32_t PreviousSpreadStart(std::int32_t ordinal, std::int32_t count);
