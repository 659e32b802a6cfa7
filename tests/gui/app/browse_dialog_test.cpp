// The Browse page: its tree, the "Browse Item" button's enabling, choosing an issue (button,
// Enter, double-click), the selection kept across tab switches, the rebuild on code 32, its
// layout and its help.

#include "browse_articles.h"
#include "browse_dialog.h"
#include "browse_tree_model.h"
#include "code_log.h"
#include "shell_fixture.h"

#include "master_writer.h"
#include "publication.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {
// The data is picked for its edges. 1994 has a disc but no issue, so its year node has no
// children. March is listed before January, so the January, March order in the tree cannot come
// from the input order.
MasterSpec MagSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.disks = { { 1994, "MAG_1994" }, { 1995, "MAG_1995" } };
    s.issues = { { 1995, 3, "M/95", { { 10, 1, 0, "" } } }, { 1995, 1, "M/95", { { 10, 1, 0, "" } } } };
    // March's articles out of page order, one starting on a page the issue does not have.
    s.records = {
        RecordSpec { 1, 1995, 3, "7", "8", "Zeta Beams", "", "Smith", "John", "", "" }.Line(),
        RecordSpec { 2, 1995, 3, "99", "", "Lost Page", "", "Jones", "Ann", "", "" }.Line(),
        RecordSpec { 3, 1995, 1, "1", "", "January Notes", "", "Brown", "Bob", "", "" }.Line(),
        RecordSpec { 4, 1995, 3, "2", "3", "", "Tech Corner", "Gray", "Gus", "", "" }.Line(),
    };
    return s;
}

// Goes down one level per entry of `path`, taking the first row whose display text matches. It
// sees only rows the model already holds, so an article is found only after its issue was
// expanded. A missing node, like an empty path, gives an invalid index.
QModelIndex Find(QTreeView *tree, const QStringList &path)
{
    const QAbstractItemModel *model = tree->model();
    QModelIndex at;
    for (const QString &text : path) {
        QModelIndex next;
        for (int i = 0; i < model->rowCount(at) && !next.isValid(); ++i) {
            const QModelIndex c = model->index(i, 0, at);
            if (c.data().toString() == text)
                next = c;
        }
        // Going on with an invalid `next` would restart the search at the root, because an invalid
        // parent index means the top level, and a later text could then match a title.
        if (!next.isValid())
            return {};
        at = next;
    }
    return at;
}
} // namespace

class BrowseDialogTest : public QObject {
    Q_OBJECT
private:
    // Members are destroyed in reverse order, so the dialog goes before the host it was created
    // in, and both before the catalogue. cleanup() keeps the same order.
    std::unique_ptr<TestCatalogue> m_catalogue;
    // Not owned: the address of what AddPublication returned, set anew by each init().
    Publication *m_mag = nullptr;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<BrowseDialog> m_dialog;

    // Asked of the dialog at each use, because CloseWindow() followed by Open() makes a new window
    // in the middle of a test.
    QTreeView *Tree() { return m_dialog->Tree(); }
    // Also called a second time within a test, after CloseWindow(), to play the return to the tab.
    // The host and the dialog object stay the same, so whatever comes back was kept outside the
    // closed window.
    void Open()
    {
        m_dialog->Create(m_host.get());
        m_host->show();
        m_dialog->Window()->show();
        QVERIFY(Tree());
    }

private slots:
    void init()
    {
        // These functions give access to state that outlives a dialog. Left as it was, a choice
        // made in one test would decide which node is current when the next test opens the page.
        BrowseRequest() = {};
        BrowseSelection() = {};
        BrowseRequestArticle().reset();
        BrowseView() = {};
        m_catalogue = std::make_unique<TestCatalogue>();
        m_mag = &m_catalogue->AddPublication(MagSpec());
        m_catalogue->AddPublication("LEAF", "No Discs Weekly", false);
        // A year is in the tree only while its disc is present, so both are marked before the
        // dialog is made.
        m_mag->SetDiskPresent(1994, true);
        m_mag->SetDiskPresent(1995, true);
        m_host = std::make_unique<QWidget>();
        m_host->resize(400, 500);
        m_dialog = std::make_unique<BrowseDialog>();
    }
    void cleanup()
    {
        // The dialog goes first, while its host and the publications its tree was built from still
        // exist.
        m_dialog.reset();
        m_host.reset();
        m_catalogue.reset();
        // A browse_id holds a Publication pointer, so none may stay behind once the catalogue is
        // gone.
        BrowseRequest() = {};
        BrowseSelection() = {};
    }

    void theTreeShowsTitlesYearsAndIssuesWithNothingSelected()
    {
        Open();
        // The tester checks the model now and again on each change the model signals, so it has to
        // live past the Build() below. In QtTest mode a broken model rule fails the test.
        QAbstractItemModelTester tester(Tree()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(Tree()->model()->rowCount(), 2);
        QVERIFY(Find(Tree(), { "Monthly Antenna Gazette", "1994" }).isValid());
        const QModelIndex y1995 = Find(Tree(), { "Monthly Antenna Gazette", "1995" });
        QVERIFY(y1995.isValid());
        QCOMPARE(Tree()->model()->rowCount(y1995), 2);
        QCOMPARE(y1995.model()->index(0, 0, y1995).data().toString(), QString("January"));
        QCOMPARE(y1995.model()->index(1, 0, y1995).data().toString(), QString("March"));
        // If the title were missing, Find would give the root, which has 2 rows. A count of 0
        // therefore shows both that the title is there and that it is empty.
        QCOMPARE(Tree()->model()->rowCount(Find(Tree(), { "No Discs Weekly" })), 0);
        QVERIFY(!Tree()->currentIndex().isValid());
        // The model keeps its rules through a rebuild as well.
        m_dialog->Build();
        QVERIFY(!m_dialog->BrowseItemButton()->isEnabled());
    }

    // All cases run in one dialog, in an order that switches the button off, on, off, on and on,
    // so a state left over from the previous selection would be noticed.
    void browseItemIsEnabledExactlyOnNodesWithoutChildren()
    {
        Open();
        QPushButton *button = m_dialog->BrowseItemButton();
        const struct {
            QStringList path;
            bool enabled;
        } cases[] = {
            { { "Monthly Antenna Gazette", "1995" }, false }, { { "Monthly Antenna Gazette", "1995", "March" }, true },
            { { "Monthly Antenna Gazette" }, false },
            { { "Monthly Antenna Gazette", "1994" }, true }, // a year without issues
            { { "No Discs Weekly" }, true }, // a title alone
        };
        for (const auto &c : cases) {
            Tree()->setCurrentIndex(Find(Tree(), c.path));
            QVERIFY2(button->isEnabled() == c.enabled, qPrintable(c.path.join('/')));
        }
        // The button on a node without an issue does nothing.
        CodeLog log;
        // The last case left "No Discs Weekly" current with the button enabled, so this click
        // really reaches the handler. A disabled button would swallow it and the checks below
        // would prove nothing.
        button->click();
        QVERIFY(log.codes.empty());
        QVERIFY(!BrowseRequest().publication);
    }

    void theButtonEnterAndADoubleClickChooseTheIssue()
    {
        Open();
        for (int way = 0; way < 3; ++way) {
            // Cleared in each round, so that a way that does nothing cannot pass on the request of
            // the way before it.
            BrowseRequest() = {};
            CodeLog log;
            const QModelIndex march = Find(Tree(), { "Monthly Antenna Gazette", "1995", "March" });
            Tree()->setCurrentIndex(march);
            if (way == 0)
                m_dialog->BrowseItemButton()->click();
            else if (way == 1)
                QTest::keyClick(Tree(), Qt::Key_Return);
            else
                emit Tree()->doubleClicked(march);
            // The whole list is compared, so a choice announced twice, say by a key handled in two
            // places, fails as well.
            QCOMPARE(log.codes, std::vector<int> { NotifyCode::kBrowseRequest });
            QVERIFY(BrowseRequest() == (browse_id { m_mag, 1995, 3 }));
        }
        // Enter on a year node: nothing.
        CodeLog log;
        Tree()->setCurrentIndex(Find(Tree(), { "Monthly Antenna Gazette", "1995" }));
        QTest::keyClick(Tree(), Qt::Key_Return);
        QVERIFY(log.codes.empty());
    }

    void theSelectedIssueComesBackAfterATabSwitch()
    {
        Open();
        Tree()->setCurrentIndex(Find(Tree(), { "Monthly Antenna Gazette", "1995", "March" }));
        // Closing has to store the selection before the window goes, since the tree is the only
        // place that knows it.
        QVERIFY(m_dialog->CloseWindow()); // the tab is left: the close query remembers
        QVERIFY(!m_dialog->Window());
        QVERIFY(BrowseSelection() == (browse_id { m_mag, 1995, 3 }));
        Open();
        QCOMPARE(Tree()->currentIndex(), Find(Tree(), { "Monthly Antenna Gazette", "1995", "March" }));

        // A year node selected on leaving: nothing is remembered, and the last choice is shown.
        BrowseRequest() = browse_id { m_mag, 1995, 1 };
        Tree()->setCurrentIndex(Find(Tree(), { "Monthly Antenna Gazette", "1995" }));
        QVERIFY(m_dialog->CloseWindow());
        QVERIFY(!BrowseSelection().publication);
        Open();
        QCOMPARE(Tree()->currentIndex(), Find(Tree(), { "Monthly Antenna Gazette", "1995", "January" }));
    }

    void anIssuesArticlesAreReadWhenItIsExpandedAndOpenFromTheirStartPage()
    {
        Open();
        QAbstractItemModelTester tester(Tree()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex march = Find(Tree(), { "Monthly Antenna Gazette", "1995", "March" });
        // The model says that March has children while it still holds no rows for them. That is
        // what gives the node its expand mark before the articles are read.
        QVERIFY(Tree()->model()->hasChildren(march));
        QCOMPARE(Tree()->model()->rowCount(march), 0); // not read before it is expanded
        Tree()->expand(Find(Tree(), { "Monthly Antenna Gazette", "1995" }));
        Tree()->setCurrentIndex(march);
        QVERIFY(m_dialog->BrowseItemButton()->isEnabled()); // an issue, though it has children
        // In a tree view the Right key opens the current node if it is collapsed, so the articles
        // are read here through the keyboard.
        QTest::keyClick(Tree(), Qt::Key_Right);
        QVERIFY(Tree()->isExpanded(march));
        QStringList texts;
        for (int i = 0; i < Tree()->model()->rowCount(march); ++i)
            texts << Tree()->model()->index(i, 0, march).data().toString();
        // The order is by start page, 2, 7, 99, while the records come as 7, 99, 2. The record
        // with an empty title shows "Tech Corner" in its place, and the article on page 99 still
        // gets its row.
        QCOMPARE(texts, QStringList({ "Tech Corner (p. 2)", "Zeta Beams (p. 7)", "Lost Page (p. 99)" }));

        // Enter, the button and a double-click open the article's issue and make it current.
        for (int way = 0; way < 3; ++way) {
            BrowseRequest() = {};
            BrowseRequestArticle().reset();
            const QModelIndex zeta = Find(Tree(), { "Monthly Antenna Gazette", "1995", "March", "Zeta Beams (p. 7)" });
            Tree()->setCurrentIndex(zeta);
            QVERIFY(m_dialog->BrowseItemButton()->isEnabled());
            CodeLog log;
            if (way == 0) {
                QTest::keyClick(Tree(), Qt::Key_Return);
            } else if (way == 1) {
                m_dialog->BrowseItemButton()->click();
            } else {
                // Through the window, as the platform delivers a double click: press, release,
                // press, double click, release.
                QWidget *top = Tree()->window();
                // visualRect() is in viewport coordinates, but an event sent to the window handle
                // needs those of the top-level window.
                const QPoint at = Tree()->viewport()->mapTo(top, Tree()->visualRect(zeta).center());
                QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
            }
            QCOMPARE(log.codes, std::vector<int> { NotifyCode::kBrowseRequest });
            // The request names only the issue. The article travels beside it in
            // BrowseRequestArticle(), so both must be checked.
            QVERIFY(BrowseRequest() == (browse_id { m_mag, 1995, 3 }));
            QVERIFY(BrowseRequestArticle());
            QCOMPARE(QString::fromStdString(BrowseRequestArticle()->Title()), QString("Zeta Beams"));
            QCOMPARE(QString::fromStdString(BrowseRequestArticle()->StartPageText()), QString("7"));
        }
        // Choosing the issue again opens it whole.
        Tree()->setCurrentIndex(march);
        // The rounds above left Zeta Beams as the requested article, so an empty one afterwards
        // shows that choosing an issue clears it.
        QTest::keyClick(Tree(), Qt::Key_Return);
        QVERIFY(!BrowseRequestArticle());
        // An issue without articles loses its expand mark once read.
        const QModelIndex january = Find(Tree(), { "Monthly Antenna Gazette", "1995", "January" });
        Tree()->expand(january);
        QCOMPARE(Tree()->model()->rowCount(january), 1);
    }

    void aRebuildKeepsWhatWasExpandedAndSelected()
    {
        Open();
        const QStringList title { "Monthly Antenna Gazette" };
        const QStringList y1995 { "Monthly Antenna Gazette", "1995" };
        Tree()->expand(Find(Tree(), title));
        Tree()->expand(Find(Tree(), y1995));
        Tree()->setCurrentIndex(Find(Tree(), { "Monthly Antenna Gazette", "1994" }));
        m_mag->SetDiskPresent(1994, true); // no change, but the preferences said so
        // The rebuild is finished when this call returns, so the checks follow directly. Nodes are
        // looked up again by text, because indexes taken before a rebuild may no longer be valid.
        NotifySearchList(NotifyCode::kDiscsPresentChanged);
        QVERIFY(Tree()->isExpanded(Find(Tree(), title)));
        QVERIFY(Tree()->isExpanded(Find(Tree(), y1995)));
        QCOMPARE(Tree()->currentIndex(), Find(Tree(), { "Monthly Antenna Gazette", "1994" }));

        // An article stays selected with its issue expanded, also across a tab switch.
        const QStringList march { "Monthly Antenna Gazette", "1995", "March" };
        Tree()->expand(Find(Tree(), march));
        const QStringList lost { "Monthly Antenna Gazette", "1995", "March", "Lost Page (p. 99)" };
        // An article's row exists only once its issue was read, so bringing this selection back
        // also needs March's articles in the model again.
        Tree()->setCurrentIndex(Find(Tree(), lost));
        // Way 0 rebuilds the tree in its open window; way 1 closes the window, so the expanded
        // nodes and the selection must be kept outside it.
        for (int way = 0; way < 2; ++way) {
            if (way == 0) {
                NotifySearchList(NotifyCode::kDiscsPresentChanged);
            } else {
                QVERIFY(m_dialog->CloseWindow());
                Open();
            }
            QVERIFY(Tree()->isExpanded(Find(Tree(), march)));
            QVERIFY(Find(Tree(), lost).isValid());
            QCOMPARE(Tree()->currentIndex(), Find(Tree(), lost));
        }
        // A collapsed node stays collapsed (a selected node inside it would be shown again).
        Tree()->setCurrentIndex(Find(Tree(), y1995));
        Tree()->collapse(Find(Tree(), y1995));
        NotifySearchList(NotifyCode::kDiscsPresentChanged);
        QVERIFY(!Tree()->isExpanded(Find(Tree(), y1995)));
    }

    void discsMarkedAbsentLeaveTheTreeAtOnce()
    {
        Open();
        Tree()->setCurrentIndex(Find(Tree(), { "Monthly Antenna Gazette", "1995", "March" }));
        m_mag->SetDiskPresent(1994, false);
        NotifySearchList(NotifyCode::kDiscsPresentChanged);
        QVERIFY(!Find(Tree(), { "Monthly Antenna Gazette", "1994" }).isValid());
        QCOMPARE(Tree()->currentIndex(), Find(Tree(), { "Monthly Antenna Gazette", "1995", "March" }));
        // Other codes do not rebuild.
        m_mag->SetDiskPresent(1994, true);
        // The codes are bits, sent here joined in one call. The 1994 disc is present again, so a
        // rebuild caused by any of the three would bring its year back.
        NotifySearchList(NotifyCode::kNewResultSet | NotifyCode::kVolumeChanged | NotifyCode::kBrowseRequest);
        QVERIFY(!Find(Tree(), { "Monthly Antenna Gazette", "1994" }).isValid());
    }

    void theButtonSitsCentredBelowTheTree()
    {
        Open();
        QWidget *w = m_dialog->Window();
        w->resize(300, 400);
        QPushButton *b = m_dialog->BrowseItemButton();
        QCOMPARE(b->x(), (300 - b->width()) / 2);
        QCOMPARE(b->y(), 400 - 4 - b->height());
        // The 12 is three gaps of 4: above the tree, between tree and button, and below the
        // button. With a button 24 high, the tree is 364 high and ends at 368, and the button
        // starts at 372.
        QCOMPARE(Tree()->geometry(), QRect(4, 4, 292, 400 - 12 - b->height()));
    }

    void aRightClickOpensEachControlsShortHelp()
    {
        RecordingHelp help;
        Help *previous = SetAppHelp(&help);
        Open();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
        // A scroll area gets its mouse and context menu events through the viewport, so the event
        // is sent there and not to the tree itself.
        QApplication::sendEvent(Tree()->viewport(), &menu);
        QContextMenuEvent buttonMenu(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(60, 60));
        QApplication::sendEvent(m_dialog->BrowseItemButton(), &buttonMenu);
        // Put back before the comparison, because a failing QCOMPARE returns at once and the
        // program would keep a pointer to the local `help`.
        SetAppHelp(previous);
        QCOMPARE(help.calls, (std::vector<QString> { "control 301", "control 302" }));
    }
};

QTEST_MAIN(BrowseDialogTest)
#include "browse_dialog_test.moc"
