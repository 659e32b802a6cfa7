// Reading in the main window: the zoom keys of the main keyboard, Space turning the page through
// the page commands, full screen and Esc, the invert toggle kept across starts, the caption and
// the status bar's page count.

#include "shell_fixture.h"

#include "command_ids.h"
#include "main_menu.h"
#include "scrib_app.h"
#include "scrib_toolbar.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"
#include "tab_window.h"
#include "thumbnail_strip.h"
#include "view_command.h"

#include "document_window.h"
#include "memory_registry.h"
#include "page_caption.h"
#include "page_commands.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "resources.h"
#include "test_pages.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <memory>

// Runs the whole main window on the fixture's registry and prompt. No application exists when a
// test begins; each test calls Make() itself, which lets one test start the program several times
// against the same registry. QObject has to stay the first base class for moc.
class ReadingTest : public QObject, private AppFixture {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Written once in initTestCase() and shared by the tests, which only show it.
    QString m_page;

    // Starts the application and shows its frame at a fixed size, so that fitted zoom widths and
    // window geometry do not depend on the platform's default. Returns null if the window is not
    // exposed in time, which is why callers verify the result before using it.
    TSDIDecFrame *Make()
    {
        m_app = std::make_unique<TScribApp>(m_registry);
        TSDIDecFrame *frame = m_app->InitMainWindow();
        frame->resize(1200, 800);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame))
            return nullptr;
        return frame;
    }
    // Needs a running application. It is asked for anew on each use because every start makes
    // another document window.
    DocumentWindow *Document() const { return m_app->Pane()->Document(); }

private slots:
    void initTestCase()
    {
        InitScribResources();
        m_page = m_dir.filePath("p045.tif");
        WriteTestPage(m_page.toStdString());
    }

    void init() { SetUpProgram(); }

    void cleanup()
    {
        // A test may end with no application, as the one on remembered toggles does, and
        // Document() would then go through a null pointer. Otherwise the page is taken out of the
        // window before the program is torn down.
        if (m_app && Document())
            Document()->SetPage(QString());
        TearDownProgram();
    }

    void zoomKeysWorkOnTheMainKeyboardAsWellAsTheKeypad()
    {
        TSDIDecFrame *frame = Make();
        QVERIFY(frame);
        m_app->Pane()->ShowPageFile(m_page);
        // The starting width comes from fitting the page to the window, so later widths are worked
        // out from it instead of being written as constants.
        const int fitted = Document()->ZoomWidth();
        QVERIFY(fitted > 100);
        QTest::keyClick(frame, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(Document()->ZoomWidth(), fitted * 120 / 100);
        QCOMPARE(ViewCommand(), Cmd::ZoomIn);
        QTest::keyClick(frame, Qt::Key_Minus, Qt::ControlModifier);
        // Each step truncates, so zooming in and out need not return to the start: 501 goes to 601
        // and then to 500. The expected value therefore repeats both integer divisions in order.
        QCOMPARE(Document()->ZoomWidth(), fitted * 120 / 100 * 100 / 120);
        // Read again, since the width may now be one less than the fitted one.
        const int before = Document()->ZoomWidth();
        QTest::keyClick(frame, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier); // Ctrl+Shift+= on US keys
        QCOMPARE(Document()->ZoomWidth(), before * 120 / 100);
        // The keypad key carries an extra modifier and must lead to the same zoom step as the main
        // one.
        QTest::keyClick(frame, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(Document()->ZoomWidth(), before * 120 / 100 * 100 / 120);
        QVERIFY(m_prompt.Requests().empty());
    }

    void spaceAtTheBottomOfAPageGoesToTheNextThroughThePageCommands()
    {
        TSDIDecFrame *frame = Make();
        QVERIFY(frame);
        FakePages pages;
        pages.issue = true;
        m_app->SetPageCommands(&pages);
        m_app->Pane()->ShowPageFile(m_page);
        DocumentWindow *doc = Document();
        doc->SetFitMode(4); // actual size: far taller than the window
        QTest::keyClick(doc, Qt::Key_Space);
        QVERIFY(pages.log.isEmpty()); // not at the bottom yet
        // End scrolls to the bottom; only from there does Space ask for the next page, while
        // before it merely scrolls.
        QTest::keyClick(doc, Qt::Key_End);
        QTest::keyClick(doc, Qt::Key_Space);
        QCOMPARE(pages.log, QStringList { "next" });
        pages.page = 3; // the last page: Space stays
        // The view is still at the bottom, so an unchanged log means that the last page stopped
        // the command, not the scroll position.
        QTest::keyClick(doc, Qt::Key_Space);
        QCOMPARE(pages.log, QStringList { "next" });
        // The reverse case: Shift+Space goes to the previous page only from the top, so the view
        // is moved there first.
        QTest::keyClick(doc, Qt::Key_Home);
        QTest::keyClick(doc, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(pages.log, (QStringList { "next", "prev" }));
        // pages is a local object, so the application must let go of it before the test returns.
        // The key press that follows also checks that Space copes with having no page commands.
        m_app->SetPageCommands(nullptr);
        QTest::keyClick(doc, Qt::Key_Space, Qt::ShiftModifier); // no page field: nothing
        QCOMPARE(pages.log.size(), 2);
    }

    void fullScreenShowsThePageAloneAndEscLeavesIt()
    {
        TSDIDecFrame *frame = Make();
        QVERIFY(frame);
        m_app->Pane()->ShowPageFile(m_page);
        QTest::keyClick(frame, Qt::Key_F11);
        QVERIFY(m_app->FullScreen());
        // The application's own flag and the window's real state are separate, so both are checked
        // on entering and on leaving.
        QVERIFY(frame->windowState() & Qt::WindowFullScreen);
        QVERIFY(!frame->menuBar()->isVisible());
        QVERIFY(!m_app->Toolbar()->isVisible());
        QVERIFY(!frame->statusBar()->isVisible());
        QVERIFY(!m_app->Pane()->Tabs()->isVisible());
        QCOMPARE(Document()->geometry(), m_app->Pane()->rect());
        QCOMPARE(m_app->Pane()->minimumSize(), QSize(0, 0)); // fits any screen without the tabs
        // Having no focus widget is accepted too, since a test window that is not the active one
        // may have none.
        QVERIFY(Document()->hasFocus() || QApplication::focusWidget() == nullptr);
        QTest::keyClick(frame, Qt::Key_Escape);
        QVERIFY(!m_app->FullScreen());
        QVERIFY(!(frame->windowState() & Qt::WindowFullScreen));
        QVERIFY(frame->menuBar()->isVisible());
        QVERIFY(m_app->Toolbar()->isVisible());
        QVERIFY(m_app->Pane()->Tabs()->isVisible());
        QCOMPARE(m_app->Pane()->minimumSize(), QSize(m_app->Pane()->MinPaneWidth(), m_app->Pane()->MinPaneHeight()));
        // The menu item does the same and carries the check mark.
        m_app->ChooseCommand(Cmd::FullScreen);
        // The check marks are brought up to date by UpdatePopup, which the test calls itself
        // because it never opens the menu.
        m_app->UpdatePopup(m_app->Menu()->ViewMenu());
        QVERIFY(m_app->Menu()->Action(Cmd::FullScreen)->isChecked());
        m_app->ChooseCommand(Cmd::FullScreen);
        QVERIFY(!m_app->FullScreen());
        // Esc outside full screen is left to the windows.
        QTest::keyClick(frame, Qt::Key_Escape);
        // Shows that Esc only leaves full screen and does not toggle it.
        QVERIFY(!m_app->FullScreen());
    }

    void ctrlTShowsTheThumbnailStripUnderThePageAndFullScreenHidesIt()
    {
        TSDIDecFrame *frame = Make();
        QVERIFY(frame);
        TScribWindow *pane = m_app->Pane();
        QVERIFY(!pane->Thumbnails()->isVisible());
        // The document's area without the strip, kept to check what the strip takes and that all
        // of it is given back.
        const QRect whole = Document()->geometry();
        QTest::keyClick(frame, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(pane->Thumbnails()->isVisible());
        // QRect::bottom() is the last row inside the rectangle, so the first row below it is one
        // more: with top 0 and height 600 it is 599, and the strip must start at 600. This rules
        // out both a gap and an overlap.
        QCOMPARE(Document()->geometry().bottom() + 1, pane->Thumbnails()->geometry().top());
        QCOMPARE(pane->Thumbnails()->geometry().bottom(), whole.bottom());
        QCOMPARE(pane->Thumbnails()->accessibleName(), QStringLiteral("Pages of the issue"));
        m_app->UpdatePopup(m_app->Menu()->ViewMenu());
        QVERIFY(m_app->Menu()->Action(Cmd::Thumbnails)->isChecked());
        m_app->SetFullScreen(true); // the page alone
        QVERIFY(!pane->Thumbnails()->isVisible());
        // Full screen hides the strip without switching it off, so it returns here with no second
        // Ctrl+T.
        m_app->SetFullScreen(false);
        QVERIFY(pane->Thumbnails()->isVisible());
        QTest::keyClick(frame, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!pane->Thumbnails()->isVisible());
        QCOMPARE(Document()->geometry(), whole);
    }

    void invertAndTwoPagesAreRememberedAcrossStarts()
    {
        // One row for each remembered toggle: its command, its Ctrl key, the registry value and
        // the getter, held as a member pointer so that both toggles run through the same steps.
        struct Toggle {
            int command;
            Qt::Key key;
            const char *value;
            bool (DocumentWindow::*shown)() const;
        };
        const Toggle toggles[] = {
            { Cmd::Invert, Qt::Key_I, RegistryValues::kInvert.name, &DocumentWindow::Invert },
            { Cmd::TwoPages, Qt::Key_2, RegistryValues::kTwoPages.name, &DocumentWindow::TwoPages },
        };
        for (const Toggle &t : toggles) {
            QVERIFY(Make());
            // Nothing is stored for this toggle yet, so this checks that it is off by default.
            QVERIFY(!(Document()->*t.shown)());
            m_app->ChooseCommand(t.command);
            QVERIFY((Document()->*t.shown)());
            const QString name = QString::fromLatin1(t.value);
            QCOMPARE(m_registry.ReadDword(Hive::CurrentUser, RegistryValues::ScribKey(), name),
                std::optional<std::uint32_t>(1));
            // The old application is destroyed before the next is made. Make() alone would
            // construct the new one first and have two alive for a moment. The registry belongs to
            // the fixture and survives, which is what makes this a restart.
            m_app.reset();
            QVERIFY(Make()); // the next start
            QVERIFY((Document()->*t.shown)());
            m_app->UpdatePopup(m_app->Menu()->ViewMenu());
            QVERIFY(m_app->Menu()->Action(t.command)->isChecked());
            QTest::keyClick(m_app->Frame(), t.key, Qt::ControlModifier);
            QVERIFY(!(Document()->*t.shown)());
            // Switching off stores 0 and does not remove the value, so the choice stays explicit.
            QCOMPARE(m_registry.ReadDword(Hive::CurrentUser, RegistryValues::ScribKey(), name),
                std::optional<std::uint32_t>(0));
            m_app.reset();
        }
    }

    void theCaptionAndTheStatusBarSayWhereTheReaderIs()
    {
        TSDIDecFrame *frame = Make();
        QVERIFY(frame);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Scrib"));
        m_app->Pane()->ShowPageFile(m_page);
        // The percentage depends on how the page fits the window, so it is read back rather than
        // fixed.
        const int percent = Document()->ZoomPercent();
        QVERIFY(percent > 0);
        QCOMPARE(frame->windowTitle(), QStringLiteral("p045.tif (%1 %) - Scrib").arg(percent));
        QCOMPARE(Document()->accessibleName(), QStringLiteral("Page view"));
        QCOMPARE(Document()->accessibleDescription(), QStringLiteral("p045.tif"));
        // Once the place is known, it replaces the file name in the caption and in the description
        // given to accessibility tools. The page is passed as text, the page count as a number.
        m_app->SetPagePlace({ "MAG", "March 1995", "45", 120 });
        QCOMPARE(frame->windowTitle(), QStringLiteral("MAG, March 1995, page 45 (%1 %) - Scrib").arg(percent));
        QCOMPARE(Document()->accessibleDescription(), QStringLiteral("MAG, March 1995, page 45"));
        const QList<QLabel *> labels = frame->statusBar()->findChildren<QLabel *>();
        // Searched for among all labels, so the test does not depend on which one shows the count.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == "Page 45 of 120"; }));
        QTest::keyClick(frame, Qt::Key_Equal, Qt::ControlModifier); // the zoom follows
        QCOMPARE(frame->windowTitle(),
            QStringLiteral("MAG, March 1995, page 45 (%1 %) - Scrib").arg(Document()->ZoomPercent()));
        // Needed besides the caption check, which would also pass if neither the zoom nor the
        // caption had changed.
        QVERIFY(Document()->ZoomPercent() > percent);
        Document()->SetPage(QString());
        // With no page shown, both the place and the zoom leave the caption, as at the start.
        QCOMPARE(frame->windowTitle(), QStringLiteral("Scrib"));
    }
};

QTEST_MAIN(ReadingTest)
#include "reading_test.moc"
