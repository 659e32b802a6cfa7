/*
 * Feeds a table view from the shared result set, reading a record only when its row is asked for.
 * A request goes to CachedRow, which uses a slot of a fixed array or refills it through ReadRow; a
 * change of set, discs or current row marks slots stale and signals the view. The row count is the
 * one taken at Refill while the reads go to the live set, so the two can differ and reads check
 * the live order again. Copying the whole list bypasses the cache and may run on the worker pool.
 */
#include "result_list_model.h"

#include "current_results.h"
#include "publication.h"
#include "rec.h"
#include "rec_search.h"
#include "reclist.h"
#include "state_image.h"
#include "worker_pool.h"

#include <algorithm>
#include <exception>

namespace {
QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
QString StateText(int state)
{
    switch (state) {
    case StateImage::kInDrive:
        return QStringLiteral("disc in a drive");
    case StateImage::kPresent:
        return QStringLiteral("disc present, not in a drive");
    case StateImage::kInDriveCurrent:
        return QStringLiteral("current; disc in a drive");
    case StateImage::kPresentCurrent:
        return QStringLiteral("current; disc present, not in a drive");
    case StateImage::kCurrent:
        return QStringLiteral("current; no disc");
    default:
        return QStringLiteral("no disc");
    }
}
} // namespace

// The slots exist from the start, each with row -1, which matches no real row. The vector keeps
// this size, so a row modulo the slot count is a valid index.
ResultListModel::ResultListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_cache(kCacheSlots)
{
}

ResultListModel::~ResultListModel() = default;

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and a table's cells have no children.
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
    case Qt::AccessibleDescriptionRole:
        // What the state image shows, for those who cannot see it.
        return index.column() == kTitleColumn ? StateText(CachedRow(index.row()).state) : QVariant();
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
    // The count and the stale marks change inside the reset, so the view drops its old indexes
    // before it asks for rows again.
    beginResetModel();
    const Reclist *order = CurrentReclist();
    m_rows = CurrentSearch() && order ? order->Count() : 0;
    // Remembered so that CurrentRowChanged knows which row has to lose its mark.
    m_shownCurrent = CurrentRow();
    for (Row &r : m_cache)
        r.row = -1;
    endResetModel();
}

void ResultListModel::SetInsertedLabels(const QStringList &labels)
{
    m_insertedLabels = labels;
    // The state is cached together with the texts, so whole rows are read again although only
    // their images change.
    for (Row &r : m_cache)
        r.row = -1;
    // With no rows the last index would be -1, and there is nothing to repaint.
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
    // A move from row 3 to row 4 repaints just these two. Either value can be -1, for no current
    // row, and is then skipped.
    for (int row : { before, now }) {
        if (row < 0 || row >= m_rows)
            continue;
        // The slot is emptied without looking at which row it holds: for row 3 it may hold row
        // 1027, which then costs one more read.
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
    // Rows 5 and 1029 share slot 5 and displace each other. The returned reference therefore holds
    // only until another row lands on the slot, and callers take what they need from it at once.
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
        // The order turns the display row into the result index the search expects. A null
        // publication falls through to the empty row at the end.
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
            // An empty label could match a drive whose volume has no name, so it does not count as
            // a disc in a drive.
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
    // Returned by value, since the slot can be refilled by a later request.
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
    RecSearch *search = CurrentSearch();
    const Reclist *order = CurrentReclist();
    if (!search || !order)
        return {};
    // The smaller count covers a set replaced since the last refill: 500 rows here and an order of
    // 200 give 200 lines.
    const auto rows = static_cast<std::size_t>(std::min(m_rows, order->Count()));
    // Every row's record is read: on the worker pool for a long list, through the position-free
    // read, the files opened here first as the sort does (opening is not for several threads).
    const Publication *lastOpened = nullptr;
    // Neighbouring results often share a publication, so the open is asked for only when the
    // publication differs from the one before.
    for (const auto &result : search->Results())
        if (result.publication != lastOpened) {
            try {
                result.publication->Master().EnsureOpen();
            } catch (const std::exception &) {
                // its rows come out empty below
            }
            lastOpened = result.publication;
        }
    // One line per row is made beforehand. Each range writes only its own entries, so the workers
    // need no lock here and the display order holds whichever range ends first.
    std::vector<std::string> lines(rows);
    const auto body = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            ResultRowTexts texts;
            // Caught for each row, so one bad record costs one line and its exception does not
            // leave the body on a worker thread.
            try {
                Rec rec;
                if (Publication *pub = search->ReadResult(order->ItemAt(static_cast<std::int32_t>(i)), rec))
                    texts = ResultRowCells(pub->ShortName(), rec);
            } catch (const std::exception &) {
                texts = {}; // a record that cannot be read copies as an empty row, as it shows
            }
            lines[i] = CitationLine(texts);
        }
    };
    constexpr std::size_t kPoolFrom = 4096;
    // 4095 rows are done on the calling thread, 4096 go to the pool. The body refers to locals of
    // this function, so ForEach has to finish every range before it returns.
    if (rows >= kPoolFrom)
        WorkerPool::Shared().ForEach(rows, 1024, body);
    else
        body(0, rows);
    // Summing the lengths first lets the text be allocated once instead of growing with each line.
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += line.size();
    std::string text;
    text.reserve(size);
    for (const std::string &line : lines)
        text += line;
    return text;
}
