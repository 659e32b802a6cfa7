#pragma once
// ChecklistWindow: the list of the preferences pages whose rows carry check boxes: one column,
// no header, rows sorted by their text, clicks that do not select rows. A click on a row's check
// box (or Space on the focused row) toggles it and reports the page changed. Each row keeps the
// index its data has in the page's own list, since sorting moves rows.

#include <QListWidget>

class ChecklistWindow : public QListWidget {
    Q_OBJECT
public:
    explicit ChecklistWindow(QWidget *parent = nullptr);

    /// Adds a row for the page's item `index`; the list sorts it into place.
    void AddRow(const QString &text, int index, bool checked);
    /// The row showing item `index`, or -1.
    int RowOf(int index) const;
    /// The item index shown at `row`.
    int IndexAt(int row) const;

    bool IsChecked(int row) const;
    void SetChecked(int row, bool on);
    void SetAllChecked(bool on);

    /// Wide enough for the longest row and tall enough for every row, up to kShownRows rows
    /// (at least the list's usual size): the sheet opens at the size its lists ask for.
    QSize sizeHint() const override;
    static constexpr int kShownRows = 16;

signals:
    /// The user toggled a row.
    void Changed();

private:
    bool m_settingUp = false;
};
