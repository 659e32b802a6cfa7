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

int ResultColumnFit::ContentWidth() const
{
    const QHeaderView *head = m_list->horizontalHeader();
    const QAbstractItemView *view = m_list; // the hint is public there
    int width = 0;
    for (int c = 0; c < kResultColumnCount; ++c) {
        int column = std::max(view->sizeHintForColumn(c), head->sectionSizeHint(c));
        if (c == kTitleColumn)
            column = std::clamp(column, TitleMinimum(), kTitleWidth);
        width += m_fitOnShow ? column : head->sectionSize(c);
    }
    const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    return width + scrollBar + 2 * m_list->frameWidth();
}

void ResultColumnFit::Fit()
{
    for (int c = 0; c < kResultColumnCount; ++c)
        if (c != kTitleColumn)
            m_list->resizeColumnToContents(c);
    // Titles are what the list is read by: at least half the usual title width even when the
    // other columns leave less (the list then scrolls sideways).
    const QAbstractItemView *view = m_list;
    const int titles = std::min(view->sizeHintForColumn(kTitleColumn), kTitleWidth / 2);
    const int spare = m_list->viewport()->width() - OthersWidth();
    m_list->horizontalHeader()->resizeSection(kTitleColumn, std::max({ spare, titles, TitleMinimum() }));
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
