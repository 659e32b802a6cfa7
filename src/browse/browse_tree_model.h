#pragma once
// BrowseTreeModel: the Browse tree's plain data (BrowseTree) as an item model for a tree view.
// It only adapts the data: each index names its node by its path (publication, year, issue),
// so filling the model costs no more than building the data.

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
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const QString *TextOf(const BrowsePath &path) const;

    BrowseTree m_tree;
};
