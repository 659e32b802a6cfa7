/*
 * Shows checkable rows that sort themselves and reports only the toggles the user makes. Each item
 * carries the caller's index in its own data, and RowOf and IndexAt translate between that index
 * and the row, which may move whenever AddRow inserts another item. Changes made from code run
 * with m_settingUp raised, which keeps the itemChanged handler quiet.
 */
#include "checklist_window.h"

#include <QStyle>

#include <algorithm>

namespace {
constexpr int kIndexRole = Qt::UserRole;
}

ChecklistWindow::ChecklistWindow(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setSortingEnabled(true);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (!m_settingUp)
            emit Changed();
    });
}

QSize ChecklistWindow::sizeHint() const
{
    const QSize usual = QListWidget::sizeHint();
    // With no rows there is nothing to measure: the row and column hints would be -1.
    if (count() == 0)
        return usual;
    const int frame = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Rows are of one size (uniform items): the first row's height stands for all.
    const int rows = std::min(count(), kShownRows);
    const int width = sizeHintForColumn(0) + frame + (count() > kShownRows ? bar : 0);
    // With 20 rows of 18 pixels and a 1 pixel frame this gives 16 * 18 + 2 = 290, and the width
    // gains a scroll bar.
    const int height = rows * sizeHintForRow(0) + frame;
    return usual.expandedTo(QSize(width, height));
}

void ChecklistWindow::AddRow(const QString &text, int index, bool checked)
{
    m_settingUp = true;
    auto *item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(kIndexRole, index);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    addItem(item);
    m_settingUp = false;
}

int ChecklistWindow::RowOf(int index) const
{
    for (int row = 0; row < count(); ++row) {
        if (IndexAt(row) == index)
            return row;
    }
    return -1;
}

int ChecklistWindow::IndexAt(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(kIndexRole).toInt() : -1;
}

bool ChecklistWindow::IsChecked(int row) const
{
    const QListWidgetItem *it = item(row);
    // A partially checked item counts as checked, and a row outside the list as unchecked.
    return it && it->checkState() != Qt::Unchecked;
}

void ChecklistWindow::SetChecked(int row, bool on)
{
    if (QListWidgetItem *it = item(row)) {
        m_settingUp = true;
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        m_settingUp = false;
    }
}

void ChecklistWindow::SetAllChecked(bool on)
{
    for (int row = 0; row < count(); ++row)
        SetChecked(row, on);
}
