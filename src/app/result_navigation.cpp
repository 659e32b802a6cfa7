/*
 * Works out where one step back or forward from the current result leads, and whether it can be
 * taken. A display order, when there is one, sets the bounds in place of the search's results.
 */
#include "result_navigation.h"

bool HasResults(const ResultCursor &c)
{
    return c.hasSearch && c.resultCount > 0;
}

std::optional<StepTarget> StepTargetOf(const ResultCursor &c, ItemStep step)
{
    if (!c.hasSearch)
        return std::nullopt;
    const int delta = step == ItemStep::Next ? 1 : -1;
    if (c.hasOrder) {
        // Entries count from 0: with orderCount 5 and currentEntry 4, Next gives 5 and so none,
        // Previous gives 3.
        const int target = c.currentEntry + delta;
        if (target < 0 || target >= c.orderCount)
            return std::nullopt;
        return StepTarget { true, target };
    }
    const int target = c.position + delta;
    if (c.resultCount <= 0 || target < 0 || target >= c.resultCount)
        return std::nullopt;
    return StepTarget { false, target };
}

bool CanStep(const ResultCursor &c, ItemStep step)
{
    return HasResults(c) && StepTargetOf(c, step).has_value();
}
