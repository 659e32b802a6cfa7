/*
 * Presents a BrowseTree to Qt views without a node object per row: each index carries its whole
 * path packed into the internal id. TextOf decides whether a path names an existing node, and
 * IndexOf relies on it before creating an index, so index() and parent() only have to work out a
 * path. Articles arrive late: hasChildren announces them, and ReadArticles loads and inserts them
 * once per issue. Fill replaces the data inside a model reset, because ids packed for the old tree
 * would name other nodes in the new one.
 */
#include "browse_tree_model.h"

#include "browse_articles.h"

#include "xmsg.h"

namespace {
// A node's path packed into an index's id, each position stored plus one so that 0 means "not
// at this level": 16 bits for the publication, 8 for the year (at most 150 of them), 8 for the
// issue (at most 100), 24 for the article.
struct Field {
    // Lowest bit of the field within the id.
    int shift;
    int bits;
};
constexpr Field kPublication { 0, 16 };
constexpr Field kYear { 16, 8 };
constexpr Field kIssue { 24, 8 };
constexpr Field kArticle { 32, 24 };
static_assert(sizeof(quintptr) >= 8, "node paths are packed into 64-bit ids");

// The stored value is position plus one, so an 8-bit field holds positions up to 254. TextOf
// rejects larger ones, which would otherwise spill into the next field.
bool Fits(int position, Field f)
{
    return position + 1 < (1 << f.bits);
}

quintptr Put(int position, Field f)
{
    return quintptr(position + 1) << f.shift;
}

// Undoes Put: a stored 0 comes back as -1, the mark for a level not reached.
int Get(quintptr id, Field f)
{
    return int((id >> f.shift) & ((quintptr(1) << f.bits) - 1)) - 1;
}

// Path {0, 2, 4, -1} becomes 1 | 3 << 16 | 5 << 24 | 0, that is 0x5030001.
quintptr Pack(const BrowsePath &path)
{
    return Put(path.publication, kPublication) | Put(path.year, kYear) | Put(path.issue, kIssue)
        | Put(path.article, kArticle);
}

BrowsePath Unpack(quintptr id)
{
    return { Get(id, kPublication), Get(id, kYear), Get(id, kIssue), Get(id, kArticle) };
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
    beginResetModel();
    m_tree = std::move(tree);
    endResetModel();
}

const QString *BrowseTreeModel::TextOf(const BrowsePath &path) const
{
    // A negative publication is no node at all, while a negative index further down means the path
    // ends at the level above.
    if (path.publication < 0 || path.publication >= Count(m_tree.publications) || !Fits(path.publication, kPublication))
        return nullptr;
    const BrowsePublicationNode &pub = m_tree.publications[static_cast<std::size_t>(path.publication)];
    if (path.year < 0)
        return &pub.text;
    if (path.year >= Count(pub.years) || !Fits(path.year, kYear))
        return nullptr;
    const BrowseYearNode &year = pub.years[static_cast<std::size_t>(path.year)];
    if (path.issue < 0)
        return &year.text;
    if (path.issue >= Count(year.issues) || !Fits(path.issue, kIssue))
        return nullptr;
    if (path.article < 0)
        return &year.issues[static_cast<std::size_t>(path.issue)].text;
    const BrowseArticleNode *article = m_tree.ArticleAt(path);
    return article && Fits(path.article, kArticle) ? &article->text : nullptr;
}

QModelIndex BrowseTreeModel::IndexOf(const BrowsePath &path) const
{
    if (!TextOf(path))
        return {};
    // The row is the position at the deepest level the path reaches.
    const int row = path.article >= 0 ? path.article
        : path.issue >= 0             ? path.issue
        : path.year >= 0              ? path.year
                                      : path.publication;
    return createIndex(row, 0, Pack(path));
}

std::optional<BrowsePath> BrowseTreeModel::PathOf(const QModelIndex &index) const
{
    // An index from another model carries an id that means something else, so it must not be
    // unpacked.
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
        // The parent's path is extended by setting its first unused level to `row`; articles are
        // leaves and have none left.
        path = Unpack(parent.internalId());
        if (path.article >= 0)
            return {};
        (path.year < 0 ? path.year : path.issue < 0 ? path.issue : path.article) = row;
    }
    return IndexOf(path);
}

QModelIndex BrowseTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // Clearing the deepest used level gives the parent: {0, 2, 4, -1} becomes {0, 2, -1, -1},
    // whose row is 2.
    BrowsePath path = Unpack(child.internalId());
    if (path.year < 0)
        return {};
    (path.article >= 0 ? path.article : path.issue >= 0 ? path.issue : path.year) = -1;
    return IndexOf(path);
}

int BrowseTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return Count(m_tree.publications);
    if (parent.column() != 0)
        return 0;
    const BrowsePath path = Unpack(parent.internalId());
    // Checking TextOf first also guards the direct indexing below.
    if (!TextOf(path) || path.article >= 0)
        return 0;
    if (path.issue >= 0) {
        // An unread issue reports 0 rows, although hasChildren says true for it.
        const BrowseIssueNode *issue = m_tree.IssueNodeAt(path);
        return issue && issue->articles ? Count(*issue->articles) : 0;
    }
    const BrowsePublicationNode &pub = m_tree.publications[static_cast<std::size_t>(path.publication)];
    if (path.year < 0)
        return Count(pub.years);
    return Count(pub.years[static_cast<std::size_t>(path.year)].issues);
}

bool BrowseTreeModel::IsUnreadIssue(const QModelIndex &parent) const
{
    const std::optional<BrowsePath> path = PathOf(parent);
    if (!path || path->issue < 0 || path->article >= 0)
        return false;
    const BrowseIssueNode *issue = m_tree.IssueNodeAt(*path);
    return issue && !issue->articles;
}

bool BrowseTreeModel::hasChildren(const QModelIndex &parent) const
{
    // An issue offers its articles before they are read.
    return IsUnreadIssue(parent) || rowCount(parent) > 0;
}

void BrowseTreeModel::ReadArticles(const QModelIndex &parent)
{
    if (!IsUnreadIssue(parent))
        return;
    // The pointer reaches into m_tree, so it is valid only until Fill replaces the tree.
    BrowseIssueNode *issue = m_tree.IssueNodeAt(*PathOf(parent));
    std::vector<BrowseArticleNode> articles;
    try {
        articles = ReadIssueArticles(issue->id);
    } catch (const xmsg &) {
        // A master file that cannot be read lists no articles; opening the issue still works.
    }
    if (articles.empty()) {
        // Storing an empty list marks the issue as read, so neither an empty issue nor a failed
        // read is tried again until the next Fill. It also needs its own branch because a row
        // range of 0 to -1 cannot be announced.
        issue->articles.emplace();
        // The view drops the expand mark of a node that turned out to have no children.
        emit dataChanged(parent, parent);
        return;
    }
    // Qt requires the announcement before the data changes. The last row is inclusive, so 3
    // articles are announced as 0 to 2.
    beginInsertRows(parent, 0, Count(articles) - 1);
    issue->articles = std::move(articles);
    endInsertRows();
}

int BrowseTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant BrowseTreeModel::data(const QModelIndex &index, int role) const
{
    // The tool tip shows a text the narrow pane cuts short.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole))
        return {};
    const QString *text = TextOf(Unpack(index.internalId()));
    return text ? QVariant(*text) : QVariant();
}
