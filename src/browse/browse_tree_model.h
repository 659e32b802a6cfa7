#pragma once
// BrowseTreeModel: the Browse tree's plain data (BrowseTree) as an item model for a tree view.
// It only adapts the data: each index names its node by its path (publication, year, issue,
// article), so filling the model costs no more than building the data. An issue's articles are
// read when the page asks (the user expands the issue); until then the issue only says it has
// children.

#include "browse_tree.h"

#include <QAbstractItemModel>

class BrowseTreeModel : public QAbstractItemModel {
public:
    explicit BrowseTreeModel(QObject *parent = nullptr);

    /// Replaces the tree (a model reset).
    void Fill(BrowseTree tree);
    const BrowseTree &Tree() const { return m_tree; }

    /// The index of the node at `path`; invalid when there is none.
    QModelIndex IndexOf(const BrowsePath &path) const;
    /// The path of `index`'s node; none for an invalid index.
    std::optional<BrowsePath> PathOf(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;

    /// Reads the articles of the issue at `issue` unless they are read (rows inserted).
    void ReadArticles(const QModelIndex &issue);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const QString *TextOf(const BrowsePath &path) const;
    /// An issue node whose articles are not read yet.
    bool IsUnreadIssue(const QModelIndex &parent) const;

    BrowseTree m_tree;
};
