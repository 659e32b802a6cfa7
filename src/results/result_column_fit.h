#pragma once
// The results list's columns as the window's width changes: without saved widths the first
// showing sizes every column but Title to its contents and gives Title the rest of the width;
// after that every change of the list's width goes to Title (never below its heading), so
// widening the window widens the titles and saved widths stay as they were saved.

#include <QObject>

class QTableView;

class ResultColumnFit : public QObject {
public:
    /// Follows `list` (and is owned by it). `fitOnShow`: no widths were saved.
    ResultColumnFit(QTableView *list, bool fitOnShow);

    /// The list's width that shows the contents of every column, Title up to kTitleWidth.
    int ContentWidth() const;

    static constexpr int kTitleWidth = 360;
    /// The column widths look at this many rows from the top row in view.
    static constexpr int kSampledRows = 40;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int TitleMinimum() const;
    int ColumnHint(int column) const;
    int OthersWidth() const;
    void Fit();

    QTableView *m_list;
    bool m_fitOnShow;
    int m_width = -1; // the list's width last seen shown
};
