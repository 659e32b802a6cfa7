#include "result_list_model.h"

#include "current_results.h"
#include "publication.h"
#include "rec.h"
#include "rec_search.h"
#include "reclist.h"
#include "state_image.h"

#include <exception>

namespace {
QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

ResultListModel::ResultListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_cache(kCacheSlots)
{
}

ResultListModel::~ResultListModel() = default;

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ResultListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= kResultColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return CellText(index.row(), index.column());
    case StateImageRole:
        return index.column() == kTitleColumn ? QVariant(CachedRow(index.row()).state) : QVariant();
    default:
        return {};
    }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kResultColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kResultHeadings[static_cast<std::size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void ResultListModel::Refill()
{
    beginResetModel();
    const Reclist *order = CurrentReclist();
    m_rows = CurrentSearch() && order ? order->Count() : 0;
    m_shownCurrent = CurrentRow();
    for (Row &r : m_cache)
        r.row = -1;
    endResetModel();
}

void ResultListModel::SetInsertedLabels(const QStringList &labels)
{
    m_insertedLabels = labels;
    for (Row &r : m_cache)
        r.row = -1;
    if (m_rows > 0)
        emit dataChanged(index(0, kTitleColumn), index(m_rows - 1, kTitleColumn), { StateImageRole });
}

void ResultListModel::CurrentRowChanged()
{
    const int now = CurrentRow();
    if (now == m_shownCurrent)
        return;
    const int before = m_shownCurrent;
    m_shownCurrent = now;
    for (int row : { before, now }) {
        if (row < 0 || row >= m_rows)
            continue;
        m_cache[static_cast<std::size_t>(row) % kCacheSlots].row = -1;
        emit dataChanged(index(row, kTitleColumn), index(row, kTitleColumn), { StateImageRole });
    }
}

int ResultListModel::CurrentRow() const
{
    const Reclist *order = CurrentReclist();
    return CurrentSearch() && order && order->Count() > 0 ? order->Current() : -1;
}

const ResultListModel::Row &ResultListModel::CachedRow(int row) const
{
    Row &slot = m_cache[static_cast<std::size_t>(row) % kCacheSlots];
    if (slot.row != row)
        slot = ReadRow(row);
    return slot;
}

ResultListModel::Row ResultListModel::ReadRow(int row) const
{
    Row r;
    r.row = row;
    RecSearch *search = CurrentSearch();
    const Reclist *order = CurrentReclist();
    const bool current = row == CurrentRow();
    // The set may have been replaced since the last refill (a search pumps events while it
    // runs); rows it no longer has are shown empty until the list refills.
    if (!search || !order || row < 0 || row >= order->Count()) {
        r.state = StateImageIndex(false, false, current);
        return r;
    }
    try {
        Rec rec;
        if (Publication *pub = search->GetResult(order->ItemAt(row), rec)) {
            r.texts = ResultRowCells(*pub, rec);
            r.state = StateOf(pub, rec.Year(), current);
            return r;
        }
    } catch (const std::exception &) {
        // A record that cannot be read shows an empty row; the search reported the file.
        r.texts = {};
    }
    r.state = StateImageIndex(false, false, current);
    return r;
}

int ResultListModel::StateOf(Publication *pub, std::int32_t year, bool current) const
{
    bool inDrive = false;
    bool present = false;
    try {
        if (const auto label = pub->DiskLabel(year)) {
            if (!label->empty())
                inDrive = m_insertedLabels.contains(Latin1(*label), Qt::CaseInsensitive);
            present = pub->IsDiskPresent(year);
        }
    } catch (const std::exception &) {
        // contents that cannot be read: no disc
    }
    return StateImageIndex(inDrive, present, current);
}

ResultRowTexts ResultListModel::RowTexts(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    return CachedRow(row).texts;
}

QString ResultListModel::CellText(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= kResultColumnCount)
        return {};
    return Latin1(CachedRow(row).texts[static_cast<std::size_t>(column)]);
}

std::string ResultListModel::CitationOfAllRows() const
{
    std::string text;
    for (int row = 0; row < m_rows; ++row) {
        // Read past the cache: a copy of every row would only push out the rows on screen.
        const Row &cached = m_cache[static_cast<std::size_t>(row) % kCacheSlots];
        text += CitationLine(cached.row == row ? cached.texts : ReadRow(row).texts);
    }
    return text;
}
