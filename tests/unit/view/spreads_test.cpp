// Facing pages by ordinal: the cover alone, even-odd pairs, odd and even page counts, a missing
// page, and the spread steps.

#include "spreads.h"

#include <gtest/gtest.h>

namespace {

TEST(Spreads, CoverAloneThenEvenOddPairsForOddAndEvenCounts)
{
    struct Case {
        std::int32_t ordinal, count;
        Spread spread;
    };
    const Case cases[] = {
        { 1, 8, { 0, 1 } }, // the cover on the right, alone
        { 2, 8, { 2, 3 } },
        { 3, 8, { 2, 3 } },
        { 7, 8, { 6, 7 } },
        { 8, 8, { 8, 0 } }, // an even count: the back cover alone on the left
        { 8, 9, { 8, 9 } }, // an odd count: the last two pages face each other
        { 9, 9, { 8, 9 } },
        { 1, 1, { 0, 1 } },
        { 2, 2, { 2, 0 } },
        { 0, 8, {} },
        { 9, 8, {} },
        { 1, 0, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpreadOf(c.ordinal, c.count), c.spread) << c.ordinal << " of " << c.count;
}

TEST(Spreads, AMissingPageLeavesItsSideEmpty)
{
    const auto withoutFive = [](std::int32_t o) { return o != 5; };
    EXPECT_EQ(SpreadOf(4, 10, withoutFive), (Spread { 4, 0 }));
    EXPECT_EQ(SpreadOf(5, 10, withoutFive), (Spread { 4, 0 }));
    EXPECT_EQ(SpreadOf(6, 10, withoutFive), (Spread { 6, 7 }));
    const auto noCover = [](std::int32_t o) { return o != 1; };
    EXPECT_EQ(SpreadOf(1, 10, noCover), (Spread {}));
}

TEST(Spreads, PageKeysMoveBySpread)
{
    struct Case {
        std::int32_t ordinal, count, next, previous;
    };
    const Case cases[] = {
        { 1, 8, 2, 0 },
        { 2, 8, 4, 1 },
        { 3, 8, 4, 1 },
        { 6, 8, 8, 4 },
        { 7, 8, 8, 4 },
        { 8, 8, 0, 6 }, // the last spread
        { 8, 9, 0, 6 },
        { 1, 1, 0, 0 },
        { 0, 8, 0, 0 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NextSpreadStart(c.ordinal, c.count), c.next) << c.ordinal << " of " << c.count;
        EXPECT_EQ(PreviousSpreadStart(c.ordinal, c.count), c.previous) << c.ordinal << " of " << c.count;
    }
}

} // namespace
