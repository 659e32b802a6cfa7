#include "browse_dialog.h"

#include "browse_articles.h"
#include "browse_tree_model.h"
#include "context_help.h"
#include "dialog_units.h"

#include "publication.h"
#include "xmsg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeView>

#include <algorithm>

namespace {
constexpr int kTreeId = 101;
constexpr int kButtonId = 102;

// The window of the page: lays itself out as the page always was and turns the tree's events
// into the page's operations.
class BrowseWindow : public QWidget {
public:
    BrowseWindow(QWidget *parent, BrowseDialog &dialog)
        : QWidget(parent)
        , m_dialog(dialog)
        , m_model(new BrowseTreeModel(this))
    {
        setObjectName(QStringLiteral("BrowseDialog"));
        setAccessibleName(QStringLiteral("Browse"));
        m_tree = new QTreeView(this);
        SetControlId(m_tree, kTreeId);
        m_tree->setAccessibleName(QStringLiteral("Publications, years and issues"));
        m_tree->setHeaderHidden(true);
        m_tree->setRootIsDecorated(true);
        m_tree->setUniformRowHeights(true);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tree->setExpandsOnDoubleClick(false); // a double click chooses
        // A long article title loses its middle, not the start page at its end.
        m_tree->setTextElideMode(Qt::ElideMiddle);
        m_tree->setModel(m_model);
        m_button = new QPushButton(QStringLiteral("Browse Item"), this);
        SetControlId(m_button, kButtonId);
        m_button->setEnabled(false);
        m_button->setAutoDefault(false);
        const QSize design = DialogUnitsToPixels(font(), 84, 17);
        m_button->resize(design.expandedTo(m_button->sizeHint()));
        setTabOrder(m_tree, m_button);

        connect(
            m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
                // Enabled on an issue or an article, and on a year or title without children.
                const std::optional<BrowsePath> path = m_model->PathOf(current);
                m_button->setEnabled(path && (path->issue >= 0 || !m_model->hasChildren(current)));
                // A rebuild empties the view first; the node the user chose stays chosen.
                if (path)
                    BrowseView().selected = m_model->Tree().KeyOf(*path);
            });
        connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &index) {
            m_model->ReadArticles(index); // an issue's articles, read when first wanted
            Track(index, true);
        });
        connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex &index) { Track(index, false); });
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_button->setEnabled(false); });
        connect(m_tree, &QTreeView::doubleClicked, this, [this] { m_dialog.Choose(); });
        connect(m_button, &QPushButton::clicked, this, [this] { m_dialog.Choose(); });
        m_tree->installEventFilter(this);
        InstallContextHelp(this, ContextHelpMap { { { kTreeId, 301 }, { kButtonId, 302 } }, false });
    }

    QTreeView *Tree() const { return m_tree; }
    QPushButton *Button() const { return m_button; }
    BrowseTreeModel *Model() const { return m_model; }

    /// Expands again what was expanded before the tree was built anew, reading the articles of
    /// expanded issues, and selects the node selected then (true), if the new tree has it; a
    /// title or year node only when `anyLevel` (the window stayed open).
    bool Restore(bool anyLevel)
    {
        const BrowseViewState view = BrowseView(); // expanding adds to the live state
        for (const BrowseNodeKey &key : view.expanded) {
            const std::optional<BrowsePath> path = m_model->Tree().PathOf(key);
            const QModelIndex index = path ? m_model->IndexOf(*path) : QModelIndex();
            if (!index.isValid())
                continue;
            m_model->ReadArticles(index);
            m_tree->expand(index);
        }
        const std::optional<BrowsePath> selected
            = view.selected ? m_model->Tree().PathOf(*view.selected) : std::nullopt;
        if (!selected || (!anyLevel && selected->issue < 0))
            return false;
        const QModelIndex index = m_model->IndexOf(*selected);
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Takes Enter before the tree handles it. Returning true ends the event, so it cannot
        // travel on to keyPressEvent and run Choose a second time.
        if (watched == m_tree && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_dialog.Choose(); // the dialog's default command
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter and Esc are not handed to the base class, so the event stays accepted and does not
        // reach the parent widget.
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_dialog.Choose();
        else if (key != Qt::Key_Escape) // Esc does nothing
            QWidget::keyPressEvent(event);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Margin 4: the button keeps its size, centred at the bottom; the tree takes the rest.
        const int W = width(), H = height();
        const int w = m_button->width(), h = m_button->height();
        m_button->move((W - w) / 2, H - 4 - h);
        // The 12 is three gaps of 4: above the tree, between tree and button, and below the
        // button. With H = 300 and h = 30 the tree ends at 262 and the button starts at 266.
        m_tree->setGeometry(4, 4, W - 8, H - 12 - h);
    }

private:
    // The expanded nodes, kept in key order: a parent sorts before its children.
    void Track(const QModelIndex &index, bool expanded)
    {
        const std::optional<BrowsePath> path = m_model->PathOf(index);
        if (!path)
            return;
        std::vector<BrowseNodeKey> &keys = BrowseView().expanded;
        const BrowseNodeKey key = m_model->Tree().KeyOf(*path);
        const auto at = std::lower_bound(keys.begin(), keys.end(), key);
        const bool held = at != keys.end() && *at == key;
        if (expanded && !held)
            keys.insert(at, key);
        else if (!expanded && held)
            keys.erase(at);
    }

    BrowseDialog &m_dialog;
    BrowseTreeModel *m_model;
    QTreeView *m_tree;
    QPushButton *m_button;
};

BrowseWindow *WindowOf(QWidget *window)
{
    // The cast is not checked at run time; it holds for windows created by MakeWindow, so pass
    // nothing else.
    return static_cast<BrowseWindow *>(window);
}
} // namespace

QWidget *BrowseDialog::MakeWindow(QWidget *parent)
{
    auto *window = new BrowseWindow(parent, *this);
    Fill(window, false); // every creation builds the tree anew
    return window;
}

QSize BrowseDialog::DesignSize(const QWidget *window) const
{
    return DialogUnitsToPixels(window->font(), 193, 205);
}

QTreeView *BrowseDialog::Tree() const
{
    return Window() ? WindowOf(Window())->Tree() : nullptr;
}

BrowseTreeModel *BrowseDialog::Model() const
{
    return Window() ? WindowOf(Window())->Model() : nullptr;
}

QPushButton *BrowseDialog::BrowseItemButton() const
{
    return Window() ? WindowOf(Window())->Button() : nullptr;
}

void BrowseDialog::Build()
{
    if (Window())
        Fill(Window(), true);
}

void BrowseDialog::Fill(QWidget *window, bool keepAnySelection)
{
    BrowseWindow *w = WindowOf(window);
    w->Tree()->setUpdatesEnabled(false);
    w->Model()->Fill(BuildCatalogueBrowseTree());
    // The nodes the user had open and selected; else the issue the design selects (a title or
    // year node selected when the tab was left gives way to it, as it always did).
    if (!w->Restore(keepAnySelection)) {
        if (const std::optional<BrowsePath> selected = w->Model()->Tree().selected) {
            const QModelIndex index = w->Model()->IndexOf(*selected);
            w->Tree()->setCurrentIndex(index);
            w->Tree()->scrollTo(index);
        }
    }
    w->Tree()->setUpdatesEnabled(true);
}

std::optional<BrowsePath> BrowseDialog::SelectedPath() const
{
    QTreeView *tree = Tree();
    // Without a window there is no tree and so no path; callers treat that like no selection.
    return tree ? Model()->PathOf(tree->currentIndex()) : std::nullopt;
}

void BrowseDialog::Choose()
{
    const std::optional<BrowsePath> path = SelectedPath();
    if (!path)
        return;
    if (const std::optional<browse_id> id = Model()->Tree().IssueAt(*path)) {
        BrowseRequest() = *id;
        BrowseRequestArticle().reset();
        NotifySearchList(NotifyCode::kBrowseRequest);
    } else if (const BrowseArticleNode *article = Model()->Tree().ArticleAt(*path)) {
        // The article's issue opens at its start page, and the article becomes current.
        const BrowseIssueNode *issue = Model()->Tree().IssueNodeAt(*path);
        Rec rec;
        try {
            if (!ReadRecordAt(issue->id.publication->Master(), article->recordOffset, rec))
                return;
        } catch (const xmsg &) {
            return; // the issue's list was read from this file a moment ago
        }
        BrowseRequest() = issue->id;
        BrowseRequestArticle() = rec;
        NotifySearchList(NotifyCode::kBrowseRequest);
    }
}

void BrowseDialog::Remember()
{
    const std::optional<BrowsePath> path = SelectedPath();
    if (!path)
        return;
    // An article stands for its issue here.
    const BrowseIssueNode *issue = Model()->Tree().IssueNodeAt(*path);
    BrowseSelection() = issue ? issue->id : browse_id {};
}

bool BrowseDialog::CanClose()
{
    const bool answer = TabDialog::CanClose();
    // Runs whatever the answer, and here because the selection can be read only while the window
    // exists.
    Remember();
    return answer;
}

void BrowseDialog::Notify(int code)
{
    // The code is tested as a bit, so it may be combined with others. Without a window nothing
    // needs doing, as the next MakeWindow fills a new tree.
    if ((code & NotifyCode::kDiscsPresentChanged) && Window()) {
        // The issue selected now stays selected across the rebuild.
        Remember();
        Build();
    }
}
