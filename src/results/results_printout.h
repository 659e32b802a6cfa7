#pragma once
// ResultsPrintout: the results list printed as a table. Every row of the list in display
// order, the eight columns side by side in proportion to their widths on screen, cell texts
// word-wrapped in 8-point Arial, a thin rule between rows and "Page %d" under each page; a row
// is never split across pages. It reads everything from the list view when it prints.
//
// Decisions of our own: when every column has width 0 the columns share the page width
// equally; a page range chosen in the print dialog is honoured by laying the pages out from
// the first (rows are counted from page 1 on) and drawing only the pages in the range.

#include "results_print_layout.h"

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;
class ResultListWindow;

class ResultsPrintout {
public:
    static constexpr int kMaxColumns = 20;
    static constexpr std::size_t kCellLimit = 255;

    explicit ResultsPrintout(const ResultListWindow &list, QString title = QStringLiteral("Search Results"));

    const QString &Title() const { return m_title; }

    /// Asked before each page with its number; false stops (cancels) the printing.
    using Proceed = std::function<bool(int pageNumber)>;

    /// Prints on `printer` (already set up, e.g. by the print dialog): every copy it asks for,
    /// the pages of its range. Returns the number of pages drawn; when `proceed` says stop, the
    /// print job is aborted after the pages drawn so far.
    int Print(QPrinter &printer, const Proceed &proceed = {});

    /// What the last Print laid out (every page of one copy, those outside the range too) and
    /// the columns' printed widths.
    const std::vector<PrintedPage> &Pages() const { return m_pages; }
    const std::vector<int> &PrintedWidths() const { return m_printedWidths; }

private:
    struct ColumnSpec {
        QString heading; ///< kept with the column, not printed
        int width = 0; ///< on screen
        int printedWidth = 0;
    };
    void BeginPrinting(const PrintDevice &device);
    QString CellText(int row, int column) const;
    int RowHeight(QPainter &painter, int row, int x0, int y) const;
    void PrintRow(QPainter &painter, const PrintedRow &row, int x0) const;
    /// The text as it is drawn into `width`: words too wide for it end in an ellipsis.
    QString FitWords(const QPainter &painter, const QString &text, int width) const;

    const ResultListWindow &m_list;
    QString m_title;
    std::vector<ColumnSpec> m_columns;
    std::vector<int> m_printedWidths;
    std::vector<PrintedPage> m_pages;
    int m_gap = 0;
    int m_rowCount = 0;
};
