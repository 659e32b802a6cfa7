/*
 * Checks which result the previous and next steps lead to from a given cursor. Each case feeds one
 * cursor to CanStep and StepTargetOf in both directions, so whether a step is possible and where
 * it leads are held to the same table.
 */
#include "result_navigation.h"

#include <gtest/gtest.h>

namespace {
TEST(ResultNavigation, StepsInsideTheDisplayOrderOrTheSearch)
{
    struct Case {
        const char *name;
        ResultCursor cursor;
        bool prev, next;
        std::optional<int> prevTarget, nextTarget;
        bool inOrder;
    };
    // With a display order the last number is the starting point: { true, 3, 2, true, 3, 1 } steps
    // to 0 and 2, around 1. Without one it is the third field: { true, 3, 1, false, 0, 0 } also
    // gives 0 and 2.
    const Case cases[] = {
        { "no search", {}, false, false, {}, {}, true },
        { "empty search", { true, 0, 0, false, 0, 0 }, false, false, {}, {}, false },
        { "first of three in order", { true, 3, 0, true, 3, 0 }, false, true, {}, 1, true },
        { "middle of three", { true, 3, 2, true, 3, 1 }, true, true, 0, 2, true },
        { "last of three", { true, 3, 1, true, 3, 2 }, true, false, 1, {}, true },
        { "one result", { true, 1, 0, true, 1, 0 }, false, false, {}, {}, true },
        { "without order: position decides", { true, 3, 1, false, 0, 0 }, true, true, 0, 2, false },
        { "without order, at the end", { true, 3, 2, false, 0, 0 }, true, false, 1, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanStep(c.cursor, ItemStep::Previous), c.prev);
        EXPECT_EQ(CanStep(c.cursor, ItemStep::Next), c.next);
        const auto p = StepTargetOf(c.cursor, ItemStep::Previous);
        const auto n = StepTargetOf(c.cursor, ItemStep::Next);
        EXPECT_EQ(p ? std::optional<int>(p->index) : std::nullopt, c.prevTarget);
        EXPECT_EQ(n ? std::optional<int>(n->index) : std::nullopt, c.nextTarget);
        // inOrder is compared where a target exists; rows without targets leave it unchecked.
        if (p) {
            EXPECT_EQ(p->inOrder, c.inOrder);
        }
        if (n) {
            EXPECT_EQ(n->inOrder, c.inOrder);
        }
    }
    EXPECT_TRUE(HasResults({ true, 1, 0, true, 1, 0 }));
    EXPECT_FALSE(HasResults({ true, 0, 0, false, 0, 0 }));
}
} // namespace
