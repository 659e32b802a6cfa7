#pragma once
// The page arithmetic of the results printout: the columns' printed widths in proportion to
// their widths on screen, and which rows go on a page and where, so that no row is split
// across pages. Plain functions over device numbers; the printout measures and draws.

#include <functional>
#include <span>
#include <vector>

/// The device the printout lays out on (all in device pixels).
struct PrintDevice {
    int pageWidth = 0; ///< P: physical page width
    int pageHeight = 0; ///< Q: physical page height
    int dpiX = 0; ///< X
    int dpiY = 0; ///< Y
    int offsetX = 0; ///< OX: left edge of the printable area on the page
    int offsetY = 0; ///< OY: top edge of the printable area
    int lineHeight = 0; ///< h: height of one text line of the 8-point font
};

/// A = P - X - X*(n-1)/20: one inch of margins, 1/20 inch between neighbouring columns.
int AvailablePrintWidth(const PrintDevice &device, int columnCount);
/// Each column's width * A / S (S the sum of the screen widths). When S is 0 (every column
/// hidden by a zero width) the columns share A equally, so the list still prints readably.
std::vector<int> PrintedColumnWidths(std::span<const int> screenWidths, const PrintDevice &device);
/// 1/20 inch: the gap between columns.
int ColumnGap(const PrintDevice &device);
/// A hundredth of an inch, at least 1 pixel.
int RuleThickness(const PrintDevice &device);
/// L = Q - Y/2 - h - OY - 3t: rows end above it, the footer is written below it.
int BottomLimit(const PrintDevice &device);
/// Y/2 - OY: where the first row of a page starts (printable-area coordinates).
int FirstRowTop(const PrintDevice &device);

struct PrintedRow {
    int row = 0;
    int top = 0; ///< where its cells start
    int height = 0;
    int ruleY = -1; ///< where the rule above it is drawn; -1 for the first row of a page
};

struct PrintedPage {
    std::vector<PrintedRow> rows;
    int nextRow = 0; ///< the first row of the next page
    int footerX = 0; ///< "Page %d" position: X/2, L + 2h
    int footerY = 0;
    int ruleLeft = 0; ///< rules run from X/2 - OX to P - X/2 - OX
    int ruleRight = 0;
};

/// Lays out the page that starts at `firstRow` of `rowCount`, with `rowHeight(row)` the height
/// of a row's tallest wrapped cell. A row that does not fit below the rows already on the page
/// goes to the next page; a row too tall for an empty page is printed there anyway.
PrintedPage LayoutPrintedPage(
    const PrintDevice &device, int firstRow, int rowCount, const std::function<int(int row)> &rowHeight);
