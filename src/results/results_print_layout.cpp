/*
 * Works out printed column widths, margins, rule positions and page breaks from device numbers,
 * with row heights supplied by a callback. The caller chains pages by passing each page's nextRow
 * as the next firstRow until it reaches rowCount.
 */
#include "results_print_layout.h"

#include <algorithm>
#include <numeric>

int AvailablePrintWidth(const PrintDevice &d, int columnCount)
{
    // For a page 4800 wide at 600 dpi with 8 columns: 4800 - 600 - 600 * 7 / 20 = 3990.
    return d.pageWidth - d.dpiX - d.dpiX * (columnCount - 1) / 20;
}

std::vector<int> PrintedColumnWidths(std::span<const int> screenWidths, const PrintDevice &d)
{
    const int n = static_cast<int>(screenWidths.size());
    const long long a = AvailablePrintWidth(d, n);
    const long long s = std::accumulate(screenWidths.begin(), screenWidths.end(), 0LL);
    std::vector<int> printed;
    printed.reserve(screenWidths.size());
    for (int w : screenWidths)
        printed.push_back(s > 0 ? static_cast<int>(w * a / s) : static_cast<int>(a / n));
    return printed;
}

int ColumnGap(const PrintDevice &d)
{
    return d.dpiX / 20;
}

int RuleThickness(const PrintDevice &d)
{
    // 600 dpi gives 6; below 100 dpi the division yields 0, hence the minimum.
    return std::max(1, d.dpiY * 10 / 1000);
}

int BottomLimit(const PrintDevice &d)
{
    return d.pageHeight - d.dpiY / 2 - d.lineHeight - d.offsetY - 3 * RuleThickness(d);
}

int FirstRowTop(const PrintDevice &d)
{
    return d.dpiY / 2 - d.offsetY;
}

PrintedPage LayoutPrintedPage(
    const PrintDevice &d, int firstRow, int rowCount, const std::function<int(int row)> &rowHeight)
{
    PrintedPage page;
    const int t = RuleThickness(d);
    const int limit = BottomLimit(d);
    page.ruleLeft = d.dpiX / 2 - d.offsetX;
    page.ruleRight = d.pageWidth - d.dpiX / 2 - d.offsetX;
    page.footerX = d.dpiX / 2;
    page.footerY = limit + 2 * d.lineHeight;
    int y = FirstRowTop(d);
    int next = firstRow;
    // A page always takes at least one row, even on a device too small for any: the printout
    // must end.
    while ((y < limit || page.rows.empty()) && next < rowCount) {
        const int r = rowHeight(next);
        // The test leaves out the 3t that a rule adds below, because BottomLimit() has already set
        // that much aside.
        if (y + r > limit && !page.rows.empty())
            break;
        PrintedRow row;
        row.row = next;
        if (!page.rows.empty()) {
            // With t = 6, a row ending at 500 puts the rule at 506 and the next row's top at 518.
            y += t;
            row.ruleY = y;
            y += 2 * t;
        }
        row.top = y;
        row.height = r;
        page.rows.push_back(row);
        y += r;
        ++next;
    }
    page.nextRow = next;
    return page;
}
