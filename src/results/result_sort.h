#pragma once
// The order of the results list: the comparison of each sortable column, the header-click rule
// and the sort of the current Reclist. A sort reads every record once and compares keys made
// from it; the order is that of comparing the records pair by pair.

#include "result_row.h"

#include <cstdint>
#include <memory>
#include <string>

class Publication;
class Rec;
class RecSearch;
class Reclist;

/// The sort column and direction (process-wide in the viewer; initially Title ascending).
struct ResultSortState {
    int column = kTitleColumn;
    bool descending = false;
    bool operator==(const ResultSortState &) const = default;
};

/// Every column but Page(s) sorts.
bool IsSortableColumn(int column);

/// The state after a click on the header of `column`: a second click on the sort column
/// reverses it, a third restores it, another column sorts ascending; Page(s) (and columns
/// outside 0-7) change nothing.
ResultSortState SortAfterHeaderClick(ResultSortState state, int column);

/// "ascending Title", "descending Year", ...
std::string SortDescriptionText(ResultSortState state);

/// Compares texts as the results list does: case-insensitive and in the collation order of
/// the current locale (8-bit texts taken as Latin-1). <0, 0, >0.
int CompareResultText(std::string_view a, std::string_view b);

/// The comparison of two results for a column (keys in the column's order, the first that
/// differs decides; negated as a whole when descending). 0 for unsortable columns.
int CompareResults(
    ResultSortState state, std::string_view shortNameA, const Rec &a, std::string_view shortNameB, const Rec &b);

/// The sort keys of one result for one column, made once per record.
class ResultSortKey {
public:
    ResultSortKey(int column, std::string_view shortName, const Rec &rec);
    ~ResultSortKey();
    ResultSortKey(ResultSortKey &&) noexcept;
    ResultSortKey &operator=(ResultSortKey &&) noexcept;

    /// The comparison of the two results' keys (ascending).
    int Compare(const ResultSortKey &other) const;

    struct Keys;

private:
    std::unique_ptr<Keys> m_keys;
};

/// Sorts the rows of `list` (result indexes of `search`) by `state`, reading each result's
/// record once, and keeps the same result current (row 0 when it is gone). False, with
/// nothing changed, for an unsortable column.
bool SortReclist(RecSearch &search, Reclist &list, ResultSortState state);
