#include "result_column_fit.h"

#include "result_row.h"

#include <QEvent>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

ResultColumnFit::ResultColumnFit(QTableView *list, bool fitOnShow)
    : QObject(list)
    , m_list(list)
    , m_fitOnShow(fitOnShow)
{
    list->installEventFilter(this);
}

int ResultColumnFit::TitleMinimum() const
{
    return m_list->horizontalHeader()->sectionSizeHint(kTitleColumn);
}

int ResultColumnFit::OthersWidth() const
{
    int width = 0;
    for (int c = 0; c < kResultColumnCount; ++c)
        if (c != kTitleColumn)
            width += m_list->horizontalHeader()->sectionSize(c);
    return width;
}

int ResultColumnFit::ColumnHint(int column) const
{
    // The rows of one screen from the top row in view: Qt's own hint reads up to a thousand
    // rows, each a record read, which costs more than the rest of opening the window.
    const QAbstractItemModel *model = m_list->model();
    const int top = std::max(0, m_list->rowAt(0));
    const int rows = std::min(model->rowCount(), top + kSampledRows);
    int width = m_list->horizontalHeader()->sectionSizeHint(column);
    for (int row = top; row < rows; ++row)
        width = std::max(width, m_list->sizeHintForIndex(model->index(row, column)).width());
    return width;
}

int ResultColumnFit::ContentWidth() const
{
    const QHeaderView *head = m_list->horizontalHeader();
    int width = 0;
    for (int c = 0; c < kResultColumnCount; ++c) {
        if (!m_fitOnShow) {
            width += head->sectionSize(c);
            continue;
        }
        const int column = ColumnHint(c);
        width += c == kTitleColumn ? std::clamp(column, TitleMinimum(), kTitleWidth) : column;
    }
    const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    return width + scrollBar + 2 * m_list->frameWidth();
}

void ResultColumnFit::Fit()
{
    QHeaderView *head = m_list->horizontalHeader();
    for (int c = 0; c < kResultColumnCount; ++c)
        if (c != kTitleColumn)
            head->resizeSection(c, ColumnHint(c));
    // Titles are what the list is read by: at least half the usual title width even when the
    // other columns leave less (the list then scrolls sideways).
    const int titles = std::min(ColumnHint(kTitleColumn), kTitleWidth / 2);
    const int spare = m_list->viewport()->width() - OthersWidth();
    head->resizeSection(kTitleColumn, std::max({ spare, titles, TitleMinimum() }));
}

bool ResultColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list)
        return false;
    if (event->type() == QEvent::Show && m_width < 0) {
        if (m_fitOnShow)
            Fit();
        m_fitOnShow = false;
        m_width = m_list->width();
    } else if (event->type() == QEvent::Resize && m_width >= 0) {
        QHeaderView *head = m_list->horizontalHeader();
        const int title = head->sectionSize(kTitleColumn) + m_list->width() - m_width;
        head->resizeSection(kTitleColumn, std::max(title, TitleMinimum()));
        m_width = m_list->width();
        // A current row in view stays in view (the window manager may size the window after
        // it is shown, and the list scrolled to the row at its first size).
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid() && m_list->viewport()->rect().intersects(m_list->visualRect(current)))
            QMetaObject::invokeMethod(
                m_list, [list = m_list, row = QPersistentModelIndex(current)] { list->scrollTo(row); },
                Qt::QueuedConnection);
    }
    return false;
}
