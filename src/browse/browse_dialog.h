#pragma once
// BrowseDialog: the "&Browse" page (dialog 5): the tree of publications, years and issues and
// the "Browse Item" button. The tree is the plain data of BuildBrowseTree, shown through a
// small model (BrowseTreeModel) in a tree view; the model holds the data while the window
// exists. An issue's articles are a fourth level, read when the issue is expanded. Choosing
// an issue or an article (the button, Enter, a double-click) sets BrowseRequest (and
// BrowseRequestArticle) and broadcasts code 16; the selected issue is remembered when the
// window closes; code 32 rebuilds the tree at once. Every build expands again what was
// expanded and selects again what was selected.

#include "browse_tree.h"
#include "search_list_notify.h"
#include "tab_dialog.h"

class BrowseTreeModel;
class QPushButton;
class QTreeView;

class BrowseDialog : public TabDialog, public SearchListNotify {
public:
    BrowseDialog() = default;

    /// The close query: remembers the selected issue (BrowseSelection).
    bool CanClose() override;
    int HelpContext() const override { return 1203; }
    void Notify(int code) override;

    /// Builds the tree anew from the catalogue (when the window exists).
    void Build();
    /// Chooses the selected issue: BrowseRequest and code 16; nothing on another node.
    void Choose();
    /// The issue of the selected node into BrowseSelection (none for a title or year node);
    /// nothing when no node is selected.
    void Remember();

    QTreeView *Tree() const;
    BrowseTreeModel *Model() const;
    QPushButton *BrowseItemButton() const;

protected:
    QWidget *MakeWindow(QWidget *parent) override;
    QSize DesignSize(const QWidget *window) const override;

private:
    std::optional<BrowsePath> SelectedPath() const;
    void Fill(QWidget *window, bool keepAnySelection);
};
