#pragma once
// The program-wide current result set: the current search (RecSearch, with its Position) and
// its display order (Reclist), replaced together by each successful search, and the text that
// tells how the set is sorted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RecSearch;
class Reclist;

/// The current search, or null before the first search.
RecSearch *CurrentSearch();
/// The current display order; null when there is no search or it found nothing.
Reclist *CurrentReclist();

/// Makes `search` current, destroying the previous search and display order; the new display
/// order is 0..count-1 with entry 0 current, and exists only when the search found something.
/// The sort description is emptied. Sends nothing: the caller broadcasts code 1.
void SetCurrentSearch(std::unique_ptr<RecSearch> search);

/// Where a result found by text in the pages has its hit: the page of its issue.
struct TextHitPage {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t ordinal = 0;
    std::string label;
};
/// SetCurrentSearch with the hit page of each result (parallel to its Results(); empty for a
/// catalogue search) and the text searched for in the pages (empty for a catalogue search).
void SetCurrentSearch(std::unique_ptr<RecSearch> search, std::vector<TextHitPage> hits, std::string pageText = {});
/// The hit page of result `i` (a Results() index) of the current search, or null.
const TextHitPage *CurrentTextHit(std::int32_t i);
/// The text the current search looked for in the pages; empty for a catalogue search.
const std::string &CurrentPageText();

/// Moves the current result to display row `row`: the display order's current entry becomes
/// `row`, the search's Position becomes ItemAt(row), then code 2 is broadcast. A row outside
/// the display order (or no result set) changes and sends nothing; returns false then.
bool MakeResultCurrent(int row);

/// How the current result set is ordered ("" after a new search).
const std::string &SortDescription();
void SetSortDescription(std::string text);

/// Drops the current search and order and empties the sort text (tests, program end).
void ClearCurrentResults();
