#pragma once
// The results list's settings and their texts: the column widths ("ResultColumns") and the
// results window's placement ("ResultWin"), read as the run-time decimal conversion reads them
// (leading blanks, optional sign, digits; no digits give 0), pieces split at commas with empty
// pieces skipped. Plain functions; the windows store and restore through them.

#include "result_row.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using ResultColumnWidths = std::array<int, kResultColumnCount>;

/// The numbers of a comma-separated text: one per non-empty piece, each cut to the range of int.
std::vector<int> DecimalPieces(std::string_view text);

/// Overwrites the first widths, in order, with the pieces of a "ResultColumns" text; widths
/// without a piece stay as they are.
void ReadResultColumns(std::string_view text, ResultColumnWidths &widths);
/// "100,50,60,50,50,150,50,100".
std::string FormatResultColumns(const ResultColumnWidths &widths);

/// The process-wide column-width table: the defaults until a list view reads the setting.
ResultColumnWidths &ResultColumnWidthTable();

/// A rectangle in screen coordinates.
struct ResultWinRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ResultWinRect &, const ResultWinRect &) = default;
};

/// The results window's placement: its rectangle and the show command it opens with.
struct ResultWinPlacement {
    ResultWinRect rect { 0, 0, 500, 400 };
    bool maximized = false;
};

/// The placement from a stored "ResultWin" text, clamped to `workArea`: a width larger than
/// the work area's or below 1 becomes the work area's (the same for the height), then the
/// rectangle is moved inside it. A fifth piece of 3 opens maximized, anything else normal.
ResultWinPlacement RestoreResultWin(std::string_view text, const ResultWinRect &workArea);
/// Where the results window opens when no placement is saved: beside the main frame, inside
/// the work area and clear of the frame. Of the sides right, below, left and above, the one
/// with room for the largest part of `width` x `height` (at least `minWidth` x `minHeight`;
/// the first in that order on a tie); right and left align with the frame's top, below and
/// above with its left edge. When no side has that room (a maximized frame), the work area's
/// bottom-right corner, at most half the work area's width and height (so it covers the
/// frame's page, not its toolbar and tabs).
ResultWinRect ResultWinBesideFrame(
    const ResultWinRect &frame, const ResultWinRect &workArea, int width, int height, int minWidth, int minHeight);
/// "%d,%d,%d,%d,%u" of a normal rectangle and a show state.
std::string FormatResultWin(const ResultWinRect &normal, unsigned showState);
