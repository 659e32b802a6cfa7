#pragma once
// The results list's sort step over the program-wide current result set: the process-wide sort
// state (column and direction, for the whole run), the sort of the current Reclist that keeps
// the same result current, and its announcement (the sort description, then code 66).

#include "result_sort.h"

/// The sort column and direction of the results list (Title ascending at start; not stored).
ResultSortState &CurrentSortState();

/// Sorts the current Reclist by the current sort state, keeping the same result current. False,
/// with nothing changed, when the column does not sort or there is no result set. A record that
/// cannot be read leaves with its error (xmsg), the order unchanged.
bool SortCurrentResults();

/// After the sorted rows are shown: the sort description becomes "ascending Title" (etc.) and
/// 66 is broadcast.
void AnnounceSort();
