/*
 * Prints the results list on a QPrinter, taking column widths from the list's header and cell
 * texts from its model. Print() sets the font before anything is measured, reads the device
 * numbers and has BeginPrinting() fix the column widths that RowHeight() and PrintRow() share.
 * Each page is laid out before it is drawn, and pages ahead of the requested range are laid out
 * too, because their rows decide where later pages start.
 */
#include "results_printout.h"

#include "result_list_model.h"
#include "result_list_window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>

#include <climits>

namespace {
// Measuring and drawing share these flags; if they differed, the laid-out heights would not match
// the wrapped text.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

PrintDevice DeviceOf(QPrinter &printer, const QFontMetrics &metrics)
{
    PrintDevice d;
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    d.pageWidth = paper.width();
    d.pageHeight = paper.height();
    d.dpiX = printer.logicalDpiX();
    d.dpiY = printer.logicalDpiY();
    // The painter's origin is the corner of the printable area, not of the paper, so positions
    // counted from the paper's edge have these offsets subtracted.
    d.offsetX = page.left() - paper.left();
    d.offsetY = page.top() - paper.top();
    d.lineHeight = metrics.height();
    return d;
}

QFont PrintFont(const QPrinter &printer)
{
    QFont font(QStringLiteral("Arial"));
    // 8 points as a character height in device pixels (MulDiv(8, Y, 72), rounded).
    font.setPixelSize(std::max(1, (8 * printer.logicalDpiY() + 36) / 72));
    font.setWeight(QFont::Normal);
    return font;
}
} // namespace

ResultsPrintout::ResultsPrintout(const ResultListWindow &list, QString title)
    : m_list(list)
    , m_title(std::move(title))
{
}

void ResultsPrintout::BeginPrinting(const PrintDevice &device)
{
    m_columns.clear();
    const QHeaderView *head = m_list.horizontalHeader();
    const QAbstractItemModel *model = m_list.model();
    std::vector<int> widths;
    // Columns are taken in model order, whatever their visual order in the header, and
    // PrintedColumnWidths() returns its widths in that same order.
    for (int c = 0; c < model->columnCount() && c < kMaxColumns; ++c) {
        ColumnSpec spec;
        spec.heading = model->headerData(c, Qt::Horizontal).toString();
        spec.width = head->sectionSize(c);
        widths.push_back(spec.width);
        m_columns.push_back(spec);
    }
    m_printedWidths = PrintedColumnWidths(widths, device);
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        m_columns[c].printedWidth = m_printedWidths[c];
    m_gap = ColumnGap(device);
}

QString ResultsPrintout::CellText(int row, int column) const
{
    return m_list.Model()->CellText(row, column).left(static_cast<qsizetype>(kCellLimit));
}

// Word wrapping breaks only between words, so a word wider than its column would run into the next
// one. Each such word is shortened with an ellipsis; splitting and joining at single spaces keeps
// the other spacing as it was.
QString ResultsPrintout::FitWords(const QPainter &painter, const QString &text, int width) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    QStringList words = text.split(QLatin1Char(' '));
    bool changed = false;
    for (QString &word : words)
        if (metrics.horizontalAdvance(word) > width) {
            word = metrics.elidedText(word, Qt::ElideRight, width);
            changed = true;
        }
    return changed ? words.join(QLatin1Char(' ')) : text;
}

// The height is that of the tallest wrapped cell and does not depend on y, so Print() can measure
// each row at the top of the page before its real position is known.
int ResultsPrintout::RowHeight(QPainter &painter, int row, int x0, int y) const
{
    int tallest = 0;
    int x = x0;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const int w = m_columns[c].printedWidth;
        const QString text = FitWords(painter, CellText(row, static_cast<int>(c)), w);
        // The rectangle is at least 1 wide for columns of zero width, and its height is
        // practically unbounded while leaving room to add y without overflow.
        const QRect needed = painter.boundingRect(QRect(x, y, std::max(w, 1), INT_MAX / 4), kTextFlags, text);
        // Empty cells count as 0, so a row with no text at all has no height.
        tallest = std::max(tallest, text.isEmpty() ? 0 : needed.height());
        x += m_gap + w;
    }
    return tallest;
}

void ResultsPrintout::PrintRow(QPainter &painter, const PrintedRow &row, int x0) const
{
    int x = x0;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const int w = m_columns[c].printedWidth;
        // The text must be cut and fitted exactly as in RowHeight(), or it could need more lines
        // than the layout reserved.
        const QString text = FitWords(painter, CellText(row.row, static_cast<int>(c)), w);
        const QRect needed = painter.boundingRect(QRect(x, row.top, std::max(w, 1), INT_MAX / 4), kTextFlags, text);
        painter.drawText(QRect(x, row.top, w, needed.height()), kTextFlags, text);
        x += m_gap + w;
    }
}

// Returns the number of pages drawn over all copies; 0 also when the painter cannot start or the
// list has no rows.
int ResultsPrintout::Print(QPrinter &printer, const Proceed &proceed)
{
    m_pages.clear();
    m_rowCount = m_list.Model()->rowCount();
    printer.setDocName(m_title);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QFont font = PrintFont(printer);
    painter.setFont(font);
    const PrintDevice device = DeviceOf(printer, painter.fontMetrics());
    BeginPrinting(device);
    const int x0 = device.dpiX / 2 - device.offsetX;
    QPen rule(Qt::black);
    rule.setWidth(RuleThickness(device));
    rule.setCapStyle(Qt::FlatCap);

    const int from = printer.fromPage();
    const int to = printer.toPage();
    // A printer that makes copies itself gets the document once; otherwise the whole run is
    // repeated here.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    int drawn = 0;
    for (int copy = 0; copy < copies; ++copy) {
        // Every run of the document starts again at row 0.
        int next = 0;
        for (int pageNumber = 1; next < m_rowCount; ++pageNumber) {
            PrintedPage page = LayoutPrintedPage(
                device, next, m_rowCount, [&](int row) { return RowHeight(painter, row, x0, FirstRowTop(device)); });
            next = page.nextRow;
            // Recorded before the range checks, so m_pages also holds skipped pages and the one
            // that ends the loop.
            if (copy == 0)
                m_pages.push_back(page);
            // For pages 3 to 4, pages 1 and 2 are laid out and skipped, 3 and 4 are drawn, and 5
            // ends the run.
            if (to > 0 && pageNumber > to)
                break;
            if (from > 0 && pageNumber < from)
                continue;
            // Asked only for pages about to be drawn. On a refusal the painter is ended before the
            // job is aborted, and the pages drawn so far are reported.
            if (proceed && !proceed(pageNumber)) {
                painter.end();
                printer.abort();
                return drawn;
            }
            // `drawn` runs on across copies, so a new page starts between copies too and no blank
            // sheet comes first or last.
            if (drawn > 0)
                printer.newPage();
            painter.setPen(rule);
            for (const PrintedRow &row : page.rows)
                if (row.ruleY >= 0)
                    painter.drawLine(page.ruleLeft, row.ruleY, page.ruleRight, row.ruleY);
            painter.setPen(Qt::black);
            for (const PrintedRow &row : page.rows)
                PrintRow(painter, row, x0);
            painter.drawText(QRect(page.footerX, page.footerY, device.pageWidth, device.lineHeight * 2),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("Page %1").arg(pageNumber));
            ++drawn;
        }
    }
    painter.end();
    return drawn;
}
