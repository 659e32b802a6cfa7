/*
 * Ties one static sort state to the current search and its row order. Sorting and announcing are
 * separate calls, so the caller can show the new order in between.
 */
#include "result_list_sort.h"

#include "current_results.h"
#include "rec_search.h"
#include "reclist.h"
#include "search_list_notify.h"

ResultSortState &CurrentSortState()
{
    static ResultSortState state;
    return state;
}

bool SortCurrentResults()
{
    RecSearch *search = CurrentSearch();
    Reclist *order = CurrentReclist();
    const ResultSortState state = CurrentSortState();
    if (!search || !order || !IsSortableColumn(state.column))
        return false;
    return SortReclist(*search, *order, state);
}

void AnnounceSort()
{
    // Set before the broadcast, so listeners already find the new description.
    SetSortDescription(SortDescriptionText(CurrentSortState()));
    NotifySearchList(NotifyCode::kSorted);
}
