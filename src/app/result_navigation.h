#pragma once
// The rule for moving the current result one step (previous and next item, commands 51682 and
// 51683), over a plain picture of the current result set so it can be tested without a search.

#include <optional>

struct ResultCursor {
    bool hasSearch = false;
    int resultCount = 0; ///< results of the current search
    int position = 0; ///< the search's Position
    bool hasOrder = false;
    int orderCount = 0; ///< entries of the display order
    int currentEntry = 0; ///< the display order's current entry
};

enum class ItemStep { Previous, Next };

/// Whether a current result set with at least one result exists (enables 3003).
bool HasResults(const ResultCursor &cursor);

/// Enabled when results exist and the step stays inside the display order (without one: inside
/// the search's results).
bool CanStep(const ResultCursor &cursor, ItemStep step);

/// Where the step leads: the display order's new current entry when there is an order,
/// otherwise the search's new Position. None when nothing moves.
struct StepTarget {
    bool inOrder; ///< true: `index` is a display-order entry; false: a search position
    int index;
};
std::optional<StepTarget> StepTargetOf(const ResultCursor &cursor, ItemStep step);
