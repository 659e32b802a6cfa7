#include "browse_dialog.h"

#include "context_help.h"
#include "dialog_units.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

namespace {
constexpr int kTreeId = 101;
constexpr int kButtonId = 102;
constexpr int kPageHelp = 1203;
constexpr int kPathRole = Qt::UserRole;

// The window of the page: lays itself out as the page always was and turns the tree's events
// into the page's operations.
class BrowseWindow : public QWidget {
public:
    BrowseWindow(QWidget *parent, BrowseDialog &dialog)
        : QWidget(parent)
        , m_dialog(dialog)
    {
        setObjectName(QStringLiteral("BrowseDialog"));
        setAccessibleName(QStringLiteral("Browse"));
        m_tree = new QTreeWidget(this);
        SetControlId(m_tree, kTreeId);
        m_tree->setAccessibleName(QStringLiteral("Publications, years and issues"));
        m_tree->setHeaderHidden(true);
        m_tree->setRootIsDecorated(true);
        m_tree->setUniformRowHeights(true);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_button = new QPushButton(QStringLiteral("Browse Item"), this);
        SetControlId(m_button, kButtonId);
        m_button->setEnabled(false);
        m_button->setAutoDefault(false);
        const QSize design = DialogUnitsToPixels(font(), 84, 17);
        m_button->resize(design.expandedTo(m_button->sizeHint()));
        setTabOrder(m_tree, m_button);

        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
            // Enabled exactly on a node without children (an issue, or a year or title alone).
            m_button->setEnabled(item && item->childCount() == 0);
        });
        connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { m_dialog.Choose(); });
        connect(m_button, &QPushButton::clicked, this, [this] { m_dialog.Choose(); });
        m_tree->installEventFilter(this);
        InstallContextHelp(this, ContextHelpMap { { { kTreeId, 301 }, { kButtonId, 302 } }, kPageHelp, false });
    }

    QTreeWidget *Tree() const { return m_tree; }
    QPushButton *Button() const { return m_button; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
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
        m_tree->setGeometry(4, 4, W - 8, H - 12 - h);
    }

private:
    BrowseDialog &m_dialog;
    QTreeWidget *m_tree;
    QPushButton *m_button;
};

QVariant PathData(const BrowsePath &path)
{
    return QVariant::fromValue(QList<int> { path.publication, path.year, path.issue });
}
} // namespace

QWidget *BrowseDialog::MakeWindow(QWidget *parent)
{
    auto *window = new BrowseWindow(parent, *this);
    Fill(window->Tree()); // every creation builds the tree anew
    return window;
}

QSize BrowseDialog::DesignSize(const QWidget *window) const
{
    return DialogUnitsToPixels(window->font(), 193, 205);
}

QTreeWidget *BrowseDialog::Tree() const
{
    auto *w = static_cast<BrowseWindow *>(Window());
    return w ? w->Tree() : nullptr;
}

QPushButton *BrowseDialog::BrowseItemButton() const
{
    auto *w = static_cast<BrowseWindow *>(Window());
    return w ? w->Button() : nullptr;
}

void BrowseDialog::Build()
{
    if (QTreeWidget *tree = Tree())
        Fill(tree);
}

void BrowseDialog::Fill(QTreeWidget *tree)
{
    m_data = BuildCatalogueBrowseTree();
    tree->setUpdatesEnabled(false);
    tree->clear();
    QTreeWidgetItem *select = nullptr;
    QList<QTreeWidgetItem *> tops;
    tops.reserve(static_cast<qsizetype>(m_data.publications.size()));
    for (std::size_t p = 0; p < m_data.publications.size(); ++p) {
        const BrowsePublicationNode &pub = m_data.publications[p];
        auto *pubItem = new QTreeWidgetItem(QStringList { pub.text });
        pubItem->setData(0, kPathRole, PathData({ int(p), -1, -1 }));
        for (std::size_t y = 0; y < pub.years.size(); ++y) {
            const BrowseYearNode &year = pub.years[y];
            auto *yearItem = new QTreeWidgetItem(pubItem, QStringList { year.text });
            yearItem->setData(0, kPathRole, PathData({ int(p), int(y), -1 }));
            for (std::size_t i = 0; i < year.issues.size(); ++i) {
                auto *issueItem = new QTreeWidgetItem(yearItem, QStringList { year.issues[i].text });
                const BrowsePath path { int(p), int(y), int(i) };
                issueItem->setData(0, kPathRole, PathData(path));
                if (m_data.selected == path)
                    select = issueItem;
            }
        }
        tops.append(pubItem);
    }
    tree->addTopLevelItems(tops);
    if (select) {
        tree->setCurrentItem(select);
        tree->scrollToItem(select);
    }
    tree->setUpdatesEnabled(true);
}

std::optional<BrowsePath> BrowseDialog::SelectedPath() const
{
    QTreeWidget *tree = Tree();
    QTreeWidgetItem *item = tree ? tree->currentItem() : nullptr;
    if (!item)
        return std::nullopt;
    const QList<int> path = item->data(0, kPathRole).value<QList<int>>();
    if (path.size() != 3)
        return std::nullopt;
    return BrowsePath { path[0], path[1], path[2] };
}

void BrowseDialog::Choose()
{
    const std::optional<BrowsePath> path = SelectedPath();
    if (!path)
        return;
    if (const std::optional<browse_id> id = m_data.IssueAt(*path)) {
        BrowseRequest() = *id;
        NotifySearchList(NotifyCode::kBrowseRequest);
    }
}

void BrowseDialog::Remember()
{
    const std::optional<BrowsePath> path = SelectedPath();
    if (!path)
        return;
    BrowseSelection() = m_data.IssueAt(*path).value_or(browse_id {});
}

bool BrowseDialog::CanClose()
{
    const bool answer = TabDialog::CanClose();
    Remember();
    return answer;
}

void BrowseDialog::Notify(int code)
{
    if ((code & NotifyCode::kDiscsPresentChanged) && Window()) {
        // The issue selected now stays selected across the rebuild.
        Remember();
        Build();
    }
}
