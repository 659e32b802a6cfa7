/*
 * Presents a BrowseTree to Qt views without building an object per node. Each index carries its
 * node's whole path in its internal id, so index() and parent() unpack the id, alter one level and
 * go back through IndexOf. TextOf is the shared existence check: it walks the path through the
 * data and gives null where there is no node. Fill swaps the data inside a model reset.
 */
#include "browse_tree_model.h"

namespace {
// A node's path packed into an index's id: 20 bits each for the publication, year and issue
// positions, each stored plus one so that 0 means "not at this level".
constexpr int kBits = 20;
constexpr quintptr kMask = (quintptr(1) << kBits) - 1;
static_assert(sizeof(quintptr) >= 8, "node paths are packed into 64-bit ids");

quintptr Pack(const BrowsePath &path)
{
    // Path {2, 0, -1} packs as 3 in the lowest field, 1 in the next and 0 in the top one: 3 +
    // 1048576 = 1048579. A position must stay below 1048575, or its plus-one value would spill
    // into the next field.
    return quintptr(path.publication + 1) | quintptr(path.year + 1) << kBits | quintptr(path.issue + 1) << (2 * kBits);
}

BrowsePath Unpack(quintptr id)
{
    return { int(id & kMask) - 1, int((id >> kBits) & kMask) - 1, int((id >> (2 * kBits)) & kMask) - 1 };
}

template <typename Nodes> int Count(const Nodes &nodes)
{
    return static_cast<int>(nodes.size());
}
} // namespace

BrowseTreeModel::BrowseTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void BrowseTreeModel::Fill(BrowseTree tree)
{
    // Ids are positions, so an index from before the swap could name a different node afterwards;
    // the reset tells views to drop theirs.
    beginResetModel();
    m_tree = std::move(tree);
    endResetModel();
}

// The pointer leads into m_tree and holds only until the next Fill.
const QString *BrowseTreeModel::TextOf(const BrowsePath &path) const
{
    if (path.publication < 0 || path.publication >= Count(m_tree.publications))
        return nullptr;
    const BrowsePublicationNode &pub = m_tree.publications[static_cast<std::size_t>(path.publication)];
    if (path.year < 0)
        return &pub.text;
    if (path.year >= Count(pub.years))
        return nullptr;
    const BrowseYearNode &year = pub.years[static_cast<std::size_t>(path.year)];
    if (path.issue < 0)
        return &year.text;
    if (path.issue >= Count(year.issues))
        return nullptr;
    return &year.issues[static_cast<std::size_t>(path.issue)].text;
}

QModelIndex BrowseTreeModel::IndexOf(const BrowsePath &path) const
{
    if (!TextOf(path))
        return {};
    // The row is the position at the deepest level the path reaches: {2, 4, 7} has row 7, {2, 4,
    // -1} row 4.
    const int row = path.issue >= 0 ? path.issue : path.year >= 0 ? path.year : path.publication;
    return createIndex(row, 0, Pack(path));
}

std::optional<BrowsePath> BrowseTreeModel::PathOf(const QModelIndex &index) const
{
    // Another model's internal id would unpack to a meaningless path, hence the owner check.
    if (!index.isValid() || index.model() != this)
        return std::nullopt;
    return Unpack(index.internalId());
}

QModelIndex BrowseTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    BrowsePath path;
    if (!parent.isValid()) {
        path.publication = row;
    } else {
        // The row goes into the first free level below the parent: parent {2, -1, -1} with row 4
        // becomes {2, 4, -1}. Issues are leaves and have no children. IndexOf then rejects a row
        // past the end.
        path = Unpack(parent.internalId());
        if (path.issue >= 0)
            return {};
        (path.year < 0 ? path.year : path.issue) = row;
    }
    return IndexOf(path);
}

QModelIndex BrowseTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // Going up clears the deepest level: {2, 4, 7} gives {2, 4, -1}, which gives {2, -1, -1}. A
    // title node is top level, so its parent is the invalid index.
    BrowsePath path = Unpack(child.internalId());
    if (path.year < 0)
        return {};
    (path.issue >= 0 ? path.issue : path.year) = -1;
    return IndexOf(path);
}

int BrowseTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return Count(m_tree.publications);
    if (parent.column() != 0)
        return 0;
    const BrowsePath path = Unpack(parent.internalId());
    // TextOf proves the path exists before the subscripts below use it.
    if (!TextOf(path) || path.issue >= 0)
        return 0;
    const BrowsePublicationNode &pub = m_tree.publications[static_cast<std::size_t>(path.publication)];
    if (path.year < 0)
        return Count(pub.years);
    return Count(pub.years[static_cast<std::size_t>(path.year)].issues);
}

int BrowseTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant BrowseTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const QString *text = TextOf(Unpack(index.internalId()));
    return text ? QVariant(*text) : QVariant();
}
