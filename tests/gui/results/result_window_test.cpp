// The results window: one at most, restored and raised by a second opening, its menu and
// status bar, the help check of its commands, its placement, and closing when a new result set
// is empty.

#include "results_fixture.h"

#include "current_results.h"
#include "result_list_model.h"
#include "result_list_settings.h"
#include "result_list_sort.h"
#include "result_list_window.h"
#include "result_window.h"

#include "help.h"
#include "master_writer.h"

#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {
// Looks through the bar's own entries and, one level down, the entries of their menus; a submenu
// inside a menu is not entered. An action without data reads as 0, so 0 is no usable command here.
// Callers use the result unchecked, so an id that is not in the menu ends the test program rather
// than failing one comparison.
QAction *MenuAction(QMainWindow *w, int command)
{
    // The entry on the bar is compared before its menu, because a bar entry can be a command
    // itself: the menu test finds "&Help" with nothing listed under it.
    for (QAction *top : w->menuBar()->actions()) {
        if (top->data().toInt() == command)
            return top;
        if (QMenu *menu = top->menu())
            for (QAction *a : menu->actions())
                if (a->data().toInt() == command)
                    return a;
    }
    return nullptr;
}

// A test function runs without returning to the event loop, which is where deleteLater() is
// normally honoured. Asking for this event type by name carries the deletions out at once, for
// every receiver, so a test can check that a window is really gone.
void Release()
{
    // Closed windows go with the deferred deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so every row starts with its own shell and an empty registry.
class ResultWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestShell> m_shell;
    // Refers to *m_shell, so it is declared after it: members are destroyed in reverse order, and
    // the registration ends before the shell does.
    std::unique_ptr<ScopedShell> m_scoped;
    // A plain member that lives as long as the test object, unlike the shell, so init() has to
    // empty its records.
    HelpCalls m_help;

private slots:
    void init()
    {
        m_shell = std::make_unique<TestShell>();
        m_scoped = std::make_unique<ScopedShell>(*m_shell);
        SetAppHelp(&m_help);
        // The assignment replaces the recorded contexts and not the object, so the pointer just
        // handed to SetAppHelp stays valid.
        m_help = {};
        // The sort state is not owned by the window and would carry over: the test that clicks the
        // headings ends on column 2 descending, while it expects to start on column 0 ascending.
        CurrentSortState() = {};
    }
    // Takes things down from the user to the used. Closing a window writes its placement and
    // column widths to the shell's registry, so the window is closed and deleted while the shell
    // is still registered.
    void cleanup()
    {
        ResultWindow::CloseOpen();
        Release();
        SetAppHelp(nullptr);
        m_scoped.reset();
        m_shell.reset();
    }

    void opensOnceAndASecondOpeningRestoresAndRaisesTheFirst()
    {
        // The two null results that follow are different cases: first there is no current search
        // at all, then there is one that found nothing.
        ResultsArchive archive;
        QCOMPARE(ResultWindow::Open(), nullptr); // no result set: nothing
        archive.SearchNothing();
        QCOMPARE(ResultWindow::Open(), nullptr); // an empty one: nothing
        archive.SearchAll();
        ResultWindow *w = ResultWindow::Open();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->objectName(), QStringLiteral("VELD_SCRIB_RES"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Search Results - Scrib"));
        QCOMPARE(w->StatusText()->text(), QStringLiteral("4 items"));
        QCOMPARE(w->List()->property("controlId").toInt(), 44444);
        // A new set while the window is open: the count follows it.
        QCOMPARE(archive.SearchYears(1995, 1995), 2);
        // Two of the four records are from 1995, "Simple Dipoles" of March and the untitled
        // article of January; the 1994 and 1996 ones drop out.
        QCOMPARE(w->StatusText()->text(), QStringLiteral("2 items"));
        archive.SearchAll();
        QCOMPARE(w->StatusText()->text(), QStringLiteral("4 items"));
        w->showMinimized();
        // The same pointer comes back and the window leaves the minimized state, so a second
        // opening neither builds a new window nor leaves the old one in the task bar.
        QCOMPARE(ResultWindow::Open(), w);
        QVERIFY(!w->isMinimized());
        // Equal pointers alone would not rule out a stray second window, so the visible top-level
        // windows with this object name are counted, each adding 1.
        int windows = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            windows += top->objectName() == QStringLiteral("VELD_SCRIB_RES") && top->isVisible();
        QCOMPARE(windows, 1);
    }

    void tableCellsHeadingsCaptionAndStatusAreExposedToAssistiveTechnology()
    {
        ResultsArchive archive;
        archive.SearchAll();
        ResultWindow *w = ResultWindow::Open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(w);
        QVERIFY(window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Search Results - Scrib"));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(w->List());
        // The table interface is null for a widget that is not exposed as a table, so it is
        // checked before the cells are asked for.
        QVERIFY(table && table->tableInterface());
        QAccessibleTableInterface *cells = table->tableInterface();
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Search results"));
        // The count is of records, with no row added for the headings. Columns count from 0, so
        // "Author Name" is the sixth of eight.
        QCOMPARE(cells->rowCount(), 4);
        QCOMPARE(cells->columnCount(), 8);
        QCOMPARE(cells->columnDescription(5), QStringLiteral("Author Name"));
        // The 1994 record holds row 0, so "Simple Dipoles" is read from row 1.
        QAccessibleInterface *cell = cells->cellAt(1, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Simple Dipoles"));
        // The state image is told in words: the first found (1994, present, current) is row 0.
        QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Description),
            QStringLiteral("current; disc present, not in a drive"));
        QAccessibleInterface *status = QAccessible::queryAccessibleInterface(w->StatusText());
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("4 items"));
    }

    void menuTwoHundredWithHintsAndItsCommands()
    {
        ResultsArchive archive;
        archive.SearchAll();
        ResultWindow *w = ResultWindow::Open();
        // The whole menu is flattened into one list, each bar entry followed by its own entries
        // and "-" for a separator. One comparison then fixes the order, the mnemonics and the
        // shortcut texts together.
        QStringList texts;
        for (QAction *top : w->menuBar()->actions()) {
            texts << top->text();
            if (QMenu *menu = top->menu())
                for (QAction *a : menu->actions())
                    texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        QCOMPARE(texts,
            QStringList({ "&File", "&Print...\tCtrl+P", "-", "&Close\tAlt+F4", "&Edit", "&Copy\tCtrl+C", "&Help" }));
        QAction *print = MenuAction(w, 701);
        // hover() emits the signal that pointing at the entry would, without a menu being opened
        // on screen.
        print->hover();
        QCOMPARE(w->StatusText()->text(), QStringLiteral("Prints the results list"));
        MenuAction(w, 24323)->hover();
        QCOMPARE(w->StatusText()->text(), QStringLiteral("Copies the results list to the Clipboard"));
        // The menu was never popped up, so its closing is signalled by hand. Index 1 is Edit,
        // between File and Help; the hint must then give way to the count.
        emit w->menuBar()->actions().at(1)->menu()->aboutToHide(); // the Edit menu closes
        QCOMPARE(w->StatusText()->text(), QStringLiteral("4 items"));

        MenuAction(w, 703)->trigger();
        QCOMPARE(m_help.contexts, std::vector<int>({ 1204 }));

        // In help mode a command shows its help (the shell's check) and is not carried out.
        m_shell->helpMode = true;
        MenuAction(w, 702)->trigger();
        // The shell double clears helpMode as it answers, so the check catches one command. That
        // is why the same command, triggered again below, does close the window.
        QCOMPARE(m_shell->helpContexts, std::vector<int>({ 702 }));
        QVERIFY(w->isVisible());
        // Tells hiding from deletion: after the close the window is hidden and no longer found,
        // but the object lives until Release() runs, and then this pointer turns null.
        QPointer<ResultWindow> guard(w);
        MenuAction(w, 702)->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(ResultWindow::Find(), nullptr);
        Release();
        QVERIFY(!guard);
    }

    // A stored placement is "left,top,width,height,show", where 3 opens maximized, 1 and 2 open
    // normal, and the last field may be absent. A negative expected left or top counts back from
    // the right or bottom edge of the work area.
    void placementIsReadClampedAndSavedWithTheShowState_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("expected"); // relative to the work area's corner; -1 size: the work area's
        QTest::addColumn<bool>("maximized");
        // Holds with no main window, as here. With one, the window looks for room beside it, as
        // the next test shows.
        QTest::newRow("none: 0, 0, 500 x 400") << QString() << QRect(0, 0, 500, 400) << false;
        QTest::newRow("far off: moved inside")
            << QStringLiteral("3000,3000,500,400,1") << QRect(-500, -400, 500, 400) << false;
        // Each direction is clamped by itself: the excessive width becomes the work area's and
        // pulls left to 0, while top 30 and height 300 stay as stored.
        QTest::newRow("too wide: full width at the left")
            << QStringLiteral("40,30,99999,300,1") << QRect(0, 30, -1, 300) << false;
        QTest::newRow("zero size: the work area") << QStringLiteral("10,10,0,0") << QRect(0, 0, -1, -1) << false;
        QTest::newRow("maximized") << QStringLiteral("10,20,400,300,3") << QRect(10, 20, 400, 300) << true;
        QTest::newRow("minimized opens normal")
            << QStringLiteral("10,20,400,300,2") << QRect(10, 20, 400, 300) << false;
    }
    void placementIsReadClampedAndSavedWithTheShowState()
    {
        QFETCH(QString, stored);
        QFETCH(QRect, expected);
        QFETCH(bool, maximized);
        ResultsArchive archive;
        archive.SearchAll();
        // For the first row nothing is written, so the window meets an absent value and not an
        // empty one.
        if (!stored.isEmpty())
            m_shell->registry.WriteString(Hive::CurrentUser, QString(), QStringLiteral("ResultWin"), stored);
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        ResultWindow *w = ResultWindow::Open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->isMaximized(), maximized);
        const int width = expected.width() < 0 ? work.width() : expected.width();
        const int height = expected.height() < 0 ? work.height() : expected.height();
        // QRect::right() is left + width - 1, hence the + 1. On a work area 1920 wide starting at
        // 0, an expected left of -500 gives 1919 + 1 - 500 = 1420, and a 500 wide window ends
        // exactly at the edge.
        const QRect outer(expected.left() < 0 ? work.right() + 1 + expected.left() : work.left() + expected.left(),
            expected.top() < 0 ? work.bottom() + 1 + expected.top() : work.top() + expected.top(), width, height);
        // A maximized frame fills the screen, so its normal rectangle is checked through the saved
        // text below. The retry allows for a window system that applies the geometry late.
        if (!maximized)
            QTRY_COMPARE(w->frameGeometry(), outer);
        QVERIFY(w->close());
        // Built from the normal rectangle even for the maximized row, which must save 10, 20, 400
        // x 300 with a 3. The row stored as minimized comes back as 1.
        const QString saved = QStringLiteral("%1,%2,%3,%4,%5")
                                  .arg(outer.left())
                                  .arg(outer.top())
                                  .arg(outer.width())
                                  .arg(outer.height())
                                  .arg(maximized ? 3 : 1);
        QCOMPARE(m_shell->registry.ReadString(Hive::CurrentUser, QString(), QStringLiteral("ResultWin")).value_or(""),
            saved);
        // The column widths are saved with every close.
        QVERIFY(m_shell->registry.ReadString(Hive::CurrentUser, QString(), QStringLiteral("ResultColumns")));
    }

    void withoutAPlacementItOpensBesideTheMainFrameWithColumnsThatFitAndASortArrow()
    {
        std::vector<RecordSpec> records = ResultsArchive::Records();
        // A title too long for its column, needed by the width checks below; the four default
        // records stay in front of it.
        records.push_back({ 5, 1995, 9, "C2", "C3", "Measuring the Radiation Resistance of Short Verticals", "",
            "Adams", "Mary", "", "" });
        ResultsArchive archive(records);
        archive.SearchAll();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget main;
        // One eighth of the width at the left edge leaves most of the work area free at its right:
        // on 800 x 600 it is 100 x 400.
        main.setGeometry(work.left(), work.top(), work.width() / 8, work.height() * 2 / 3);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        m_shell->mainWindow = &main;

        ResultWindow *w = ResultWindow::Open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect outer = w->frameGeometry();
        QVERIFY2(!outer.intersects(main.frameGeometry()),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())));
        QVERIFY(work.contains(outer));

        // Every column shows its contents and Title gets the rest; this small screen leaves less
        // than Title's least width, so the list scrolls sideways.
        ResultListWindow *list = w->List();
        QHeaderView *head = list->horizontalHeader();
        int sum = 0;
        for (int c = 0; c < 8; ++c) {
            sum += head->sectionSize(c);
            // Title is exempt because it takes what the others leave. The cast is needed since the
            // table view classes redeclare sizeHintForColumn as protected; the call is virtual and
            // still reaches the list's own version.
            if (c != 0)
                QVERIFY2(head->sectionSize(c) >= static_cast<QAbstractItemView *>(list)->sizeHintForColumn(c),
                    qPrintable(QString::number(c)));
        }
        QVERIFY(sum >= list->viewport()->width()); // no gap at the right
        QVERIFY(head->sectionSize(0) >= 150); // more than "Measurin..."
        // A change of the window's width goes to the titles.
        const int title = head->sectionSize(0);
        const int listWidth = list->width();
        w->resize(w->width() - 60, w->height());
        // The resize reaches the list through the layout, possibly later, so its width is awaited
        // before the title's is read. Title must then have given up all 60 pixels.
        QTRY_COMPARE(list->width(), listWidth - 60);
        QCOMPARE(head->sectionSize(0), title - 60);

        // The arrow marks the sorted column and its direction; Page(s) does not sort or take it.
        QVERIFY(head->isSortIndicatorShown());
        QCOMPARE(head->sortIndicatorSection(), 0);
        QCOMPARE(head->sortIndicatorOrder(), Qt::AscendingOrder);
        // Clicks the middle of a heading. The section's position is taken in viewport coordinates,
        // which allow for sideways scrolling, and the viewport is the widget that receives the
        // mouse.
        const auto click = [head](int column) {
            const int x = head->sectionViewportPosition(column) + head->sectionSize(column) / 2;
            QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(x, head->height() / 2));
        };
        // The first click makes column 2 the sorted one and the second turns its direction, which
        // is why descending is expected.
        click(2);
        click(2);
        QCOMPARE(head->sortIndicatorSection(), 2);
        QCOMPARE(head->sortIndicatorOrder(), Qt::DescendingOrder);
        click(4);
        QCOMPARE(head->sortIndicatorSection(), 2);
        QCOMPARE(head->sortIndicatorOrder(), Qt::DescendingOrder);
        // main is a local and is destroyed on return, before cleanup() closes the results window,
        // so the shell must not go on handing out its address.
        m_shell->mainWindow = nullptr;
    }

    void besideAMaximizedMainFrameThereIsNoRoomSoItTakesTheLowerRight()
    {
        ResultsArchive archive;
        archive.SearchAll();
        QWidget main;
        main.setGeometry(10, 10, 300, 200); // its normal rectangle leaves room; the maximized one none
        main.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_VERIFY(main.isMaximized());
        m_shell->mainWindow = &main;
        ResultWindow *w = ResultWindow::Open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect outer = w->frameGeometry();
        QCOMPARE(outer.bottomRight(), work.bottomRight());
        // Half the work area at most in each direction, with one pixel allowed for rounding: 801 /
        // 2 is 400, and 401 still passes.
        QVERIFY(outer.width() <= work.width() / 2 + 1);
        QVERIFY(outer.height() <= work.height() / 2 + 1);
        m_shell->mainWindow = nullptr;
    }

    void anEmptyNewResultSetClosesTheWindowAfterTheDelivery()
    {
        ResultsArchive archive;
        archive.SearchAll();
        QPointer<ResultWindow> w = ResultWindow::Open();
        QVERIFY(w);
        CodeLog later; // registered after the window: hears each code after it
        archive.SearchNothing();
        QVERIFY(w); // still there: released once the message is handled
        QVERIFY(!w->isVisible());
        QCOMPARE(ResultWindow::Find(), nullptr);
        // The window closed itself while code 1 was being delivered, and the listener registered
        // after it still heard the code, exactly once.
        QCOMPARE(later.codes, std::vector<int>({ 1 }));
        Release();
        QVERIFY(!w);
        // A closed window does not sort later sets.
        archive.SearchAll();
        // It is the open window that sorts a new set when the code arrives. With none open, the
        // search leaves the description empty.
        QCOMPARE(QString::fromStdString(SortDescription()), QString());
    }
};

// Creates no application object, so the caller must have one before any widget is made. The result
// is 0 when every test passes, otherwise the number of failures, limited by Qt Test.
int RunResultWindowTests(int argc, char **argv)
{
    ResultWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "result_window_test.moc"
