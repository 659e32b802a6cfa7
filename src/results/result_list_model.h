#pragma once
// ResultListModel: the rows of the results list over the current result set (the adapter of
// the plain result set to Qt's views). Row r shows the
// result ItemAt(r) of the current Reclist; its texts and state image are made when a view asks
// for them (a record read per row on screen, kept in a small cache), so a list of a million
// rows opens at once. The row count is taken at Refill, so the model stays consistent while
// the program-wide set is replaced; the list view refills it on code 1.

#include "result_row.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Publication;

class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role : int {
        /// The row's state-image index (StateImage::kInDrive ... kNone), on column 0.
        StateImageRole = Qt::UserRole + 1,
    };

    explicit ResultListModel(QObject *parent = nullptr);
    ~ResultListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// Takes the current result set as it is now (rows, order, current row); texts are read
    /// again. Empty without a current search or Reclist.
    void Refill();
    /// The volume labels of the discs now in the drives; the state images follow them.
    void SetInsertedLabels(const QStringList &labels);
    /// The current row moved: its old and new rows' state images change.
    void CurrentRowChanged();

    /// The Reclist current entry, or -1 without one.
    int CurrentRow() const;
    /// The eight cell texts of a row (empty texts outside the rows or for a record that cannot
    /// be read).
    ResultRowTexts RowTexts(int row) const;
    QString CellText(int row, int column) const;
    /// What Copy puts on the clipboard: the citation line of every row, in display order.
    std::string CitationOfAllRows() const;

private:
    /// The Page(s) cell's tooltip: its text, and the page of the text hit when there is one.
    QString PagesTip(int row) const;
    struct Row {
        int row = -1;
        ResultRowTexts texts;
        int state = 0;
    };
    const Row &CachedRow(int row) const;
    Row ReadRow(int row) const;
    int StateOf(Publication *publication, std::int32_t year, bool current) const;

    int m_rows = 0;
    int m_shownCurrent = -1;
    QStringList m_insertedLabels;
    static constexpr std::size_t kCacheSlots = 1024;
    mutable std::vector<Row> m_cache;
};
