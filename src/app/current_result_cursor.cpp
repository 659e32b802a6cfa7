/*
 * Reads the program-wide search and display order into one ResultCursor, lets StepTargetOf choose
 * the destination from it, and applies that move here.
 */
#include "current_result_cursor.h"

#include "current_results.h"
#include "rec_search.h"
#include "reclist.h"
#include "search_list_notify.h"

ResultCursor ReadResultCursor()
{
    ResultCursor cursor;
    if (const RecSearch *search = CurrentSearch()) {
        cursor.hasSearch = true;
        cursor.resultCount = search->ResultCount();
        cursor.position = search->Position();
    }
    if (const Reclist *order = CurrentReclist()) {
        cursor.hasOrder = true;
        cursor.orderCount = order->Count();
        cursor.currentEntry = order->Current();
    }
    return cursor;
}

bool StepCurrentResult(ItemStep step)
{
    const auto target = StepTargetOf(ReadResultCursor(), step);
    if (!target)
        return false;
    if (target->inOrder)
        return MakeResultCurrent(target->index); // SetCurrent, Position = ItemAt, code 2
    // The target is a position in the results rather than in the display order. The broadcast
    // comes after SetPosition, so listeners already read the new position.
    RecSearch *search = CurrentSearch();
    search->SetPosition(target->index);
    NotifySearchList(NotifyCode::kCurrentChanged);
    return true;
}
