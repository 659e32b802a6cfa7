#include "current_result_cursor.h"

#include "current_results.h"

// The record search (RecSearch, Reclist) is not part of the build yet: until it is, there is
// never a current result set, so the cursor is empty and nothing moves. When it lands, fill the
// cursor from CurrentSearch() (ResultCount, Position) and CurrentReclist() (count, current
// entry), and move a search without display order through its Prev/Next.
ResultCursor ReadResultCursor()
{
    ResultCursor cursor;
    cursor.hasSearch = false;
    return cursor;
}

bool StepCurrentResult(ItemStep step)
{
    const ResultCursor cursor = ReadResultCursor();
    const auto target = StepTargetOf(cursor, step);
    if (!target)
        return false;
    if (target->inOrder)
        return MakeResultCurrent(target->index); // SetCurrent, Position = ItemAt, code 2
    return false;
}
