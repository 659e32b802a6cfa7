// The page view as a reader uses it in the main window, through real mouse and key events: a
// click gives it the keyboard; a page of another article or issue opens at its top, the page
// keys at the top of the next page with the horizontal offset kept, Space and Shift+Space read
// on; the caption's zoom follows a resize and the full-width toggle; a hint while no page is
// shown; a label that names no page says so; Ctrl+G goes to the page field; the view's
// accessible role, name and description; copying a page's text, whole or by a Shift+drag.

#include "archive_app_fixture.h"
#include "scrib_app.h"
#include "sdi_dec_frame.h"

#include "browse_tree.h"
#include "command_ids.h"
#include "current_results.h"
#include "database_directory.h"
#include "document_window.h"
#include "main_menu.h"
#include "memory_registry.h"
#include "message_field.h"
#include "page_edit.h"
#include "page_state.h"
#include "page_text_writer.h"
#include "publication.h"
#include "rec_search.h"
#include "recording_prompt.h"
#include "resources.h"
#include "scrib_toolbar.h"
#include "scrib_window.h"
#include "search_list_notify.h"
#include "view_command.h"
#include "words_file.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace {
constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 1600;

// March and April 1995: covers C1-C2, then pages 1-6 (ordinals 3-8). Yagi beam on March 1-3,
// Quad loops on March 4-6, Dipole notes on April 1.
MasterSpec MagSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.disks = { { 1995, "MAG_1995" } };
    for (int month : { 3, 4 })
        s.issues.push_back({ 1995, month, "MAG/95", { { 2, 1, 0, "C" }, { 6, 1, 0, "" } } });
    s.records = { RecordSpec { 1, 1995, 3, "1", "1-3", "Yagi beam", "", "Smith", "", "", "" }.Line(),
        RecordSpec { 2, 1995, 3, "4", "4-6", "Quad loops", "", "Jones", "", "", "" }.Line(),
        RecordSpec { 3, 1995, 4, "1", "1", "Dipole notes", "", "Brown", "", "", "" }.Line() };
    return s;
}

// March page 1 (ordinal 3): two lines of two words, stored out of reading order; the second line
// sits a little lower at its right end, as a scan's lines do.
StoredPage TextPage()
{
    PageText page;
    page.key = { 1995, 3, 3 };
    page.width = kPageWidth;
    page.height = kPageHeight;
    page.source = { 1, 1700000000 };
    page.words = { { "world", { 270, 100, 150, 40 }, 95 }, { "second", { 100, 206, 160, 40 }, 95 },
        { "hello", { 100, 102, 150, 40 }, 95 }, { "line", { 280, 212, 100, 40 }, 95 } };
    return StorePage(page);
}
} // namespace

class PageViewUseTest : public QObject, private ArchiveAppFixture {
    Q_OBJECT

    QLabel *PageCount() const
    {
        for (auto *label : m_app->Frame()->statusBar()->findChildren<QLabel *>())
            if (label->accessibleName() == QLatin1String("Page of the issue"))
                return label;
        return nullptr;
    }
    void Browse(int month)
    {
        BrowseRequest() = browse_id { m_mag, 1995, month };
        NotifySearchList(NotifyCode::kBrowseRequest);
        m_app->IdleUpdate(); // the page field is enabled while an issue is loaded
    }
    /// Actual size (the page far larger than the window), scrolled to its bottom and a little
    /// to the right, by keys.
    void ScrollToBottomRight()
    {
        m_app->Pane()->ProcessCommand(Cmd::ActualSize);
        Document()->setFocus();
        QTest::keyClick(Document(), Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(Document(), Qt::Key_Right);
        QVERIFY(Document()->ScrollOffset().x() > 0);
        QVERIFY(Document()->ScrollOffset().y() > 0);
    }
    QAction *ViewAction(const QString &text) const
    {
        for (QAction *a : m_app->Menu()->ViewMenu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        InitScribResources();
        QVERIFY(WriteDiscs(kPageWidth, kPageHeight));
    }

    void init()
    {
        TSDIDecFrame *frame = StartApp(MagSpec(), { TextPage() });
        frame->resize(1100, 760);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        BrowseRequest() = {};
    }

    void cleanup() { TearDownProgram(); }

    void aClickOnThePageGivesItTheKeys()
    {
        Browse(3);
        m_app->Pane()->ProcessCommand(Cmd::ActualSize);
        QWidget *elsewhere = QApplication::focusWidget();
        QVERIFY(elsewhere && elsewhere != Document());
        QTest::mouseClick(Document(), Qt::LeftButton, {}, Document()->rect().center());
        QCOMPARE(QApplication::focusWidget(), Document());
        // The keys go where the focus is, as a keyboard's do.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(Document()->ScrollOffset().y() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(Document()->ScrollOffset().y(), Document()->VerticalBar()->maximum());
    }

    void aNewPageOpensAtItsTopAndThePageKeysKeepTheHorizontalOffset()
    {
        struct Case {
            const char *how;
            std::function<void()> act;
            const char *shown;
            bool keepsX; // else the left edge
            bool atBottom; // else the top
        };
        Browse(3);
        SetCurrentSearch(TestCatalogue::SearchEveryPublication());
        NotifySearchList(NotifyCode::kNewResultSet);
        const Case cases[] = {
            { "another article", [] { MakeResultCurrent(1); }, "9503006.TIF", false, false },
            { "another issue from Browse", [&] { Browse(4); }, "9504001.TIF", false, false },
            { "Load", [] { NotifySearchList(NotifyCode::kOpenCurrent); }, "9503006.TIF", false, false },
            { "PgDn", [&] { QTest::keyClick(Document(), Qt::Key_PageDown); }, "9503007.TIF", true, false },
            { "PgUp", [&] { QTest::keyClick(Document(), Qt::Key_PageUp); }, "9503006.TIF", true, false },
            { "a typed label",
                [&] {
                    PageEdit *field = m_app->PageField();
                    field->setFocus();
                    field->selectAll();
                    QTest::keyClicks(field, "2");
                    QTest::keyClick(field, Qt::Key_Return);
                },
                "9503004.TIF", true, false },
            { "Space at the bottom", [&] { QTest::keyClick(Document(), Qt::Key_Space); }, "9503005.TIF", true, false },
        };
        for (const Case &c : cases) {
            ScrollToBottomRight();
            if (QTest::currentTestFailed())
                return;
            const int x = Document()->ScrollOffset().x();
            c.act();
            QVERIFY2(Shown() == QLatin1String(c.shown), c.how);
            QVERIFY2(Document()->ScrollOffset().y() == 0, c.how);
            QVERIFY2(Document()->ScrollOffset().x() == (c.keepsX ? x : 0), c.how);
        }
        // Shift+Space at the top goes back to the previous page, shown from its bottom.
        Document()->setFocus();
        QTest::keyClick(Document(), Qt::Key_Home);
        QTest::keyClick(Document(), Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(Shown(), QString("9503004.TIF"));
        QCOMPARE(Document()->ScrollOffset().y(), Document()->VerticalBar()->maximum());
    }

    void theCaptionsZoomFollowsAResizeAndTheFullWidthToggle()
    {
        Browse(3);
        const auto percentInCaption = [&] {
            const QString title = m_app->Frame()->windowTitle();
            const int open = title.lastIndexOf(QLatin1Char('('));
            return title.mid(open + 1, title.indexOf(QLatin1String(" %"), open) - open - 1).toInt();
        };
        QCOMPARE(percentInCaption(), Document()->ZoomPercent());
        const int before = Document()->ZoomPercent();
        m_app->Frame()->resize(1500, 900);
        QTRY_VERIFY(Document()->ZoomPercent() != before);
        QCOMPARE(percentInCaption(), Document()->ZoomPercent());
        m_app->Toolbar()->WidthAction()->trigger();
        QCOMPARE(percentInCaption(), Document()->ZoomPercent());
    }

    void aHintShowsWhileNoPageIsShown()
    {
        const auto darkPixels = [&] {
            const QImage image = Document()->grab().toImage();
            int dark = 0;
            // Inside the frame's edges: the text of the hint.
            for (int y = image.height() / 4; y < image.height() * 3 / 4; y += 2)
                for (int x = image.width() / 8; x < image.width() * 7 / 8; x += 2)
                    dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            return dark;
        };
        QVERIFY(darkPixels() > 20);
        QVERIFY(Document()->accessibleDescription().contains(QLatin1String("double-click"), Qt::CaseInsensitive));
        Browse(3);
        QVERIFY(!Document()->accessibleDescription().contains(QLatin1String("double-click"), Qt::CaseInsensitive));
    }

    void aLabelThatNamesNoPageSaysSoAndTheCountNamesTheLabel()
    {
        Browse(3);
        QCOMPARE(PageCount()->text(), QString("Page C1 (1 of 8)"));
        PageEdit *field = m_app->PageField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "3");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(PageCount()->text(), QString("Page 3 (5 of 8)"));
        field->selectAll();
        QTest::keyClicks(field, "9");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(m_prompt.Beeps().size(), 1u);
        QCOMPARE(m_app->StatusField()->Message(), QString("No page 9 in MAG, March 1995: C1-C2, 1-6"));
        QCOMPARE(Shown(), QString("9503005.TIF"));
    }

    void ctrlGPutsTheFocusInThePageFieldWithItsTextSelected()
    {
        Browse(3);
        Document()->setFocus();
        QAction *go = nullptr;
        for (QAction *a : m_app->Menu()->ViewMenu()->actions())
            if (a->text().endsWith(QLatin1String("\tCtrl+G")))
                go = a;
        QVERIFY(go);
        QTest::keyClick(Document(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_app->PageField()));
        QCOMPARE(m_app->PageField()->selectedText(), QString("C1"));
    }

    void thePageViewSaysWhatItShows()
    {
        Browse(3);
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(Document());
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::Graphic);
        QVERIFY(view->text(QAccessible::Name).contains(QLatin1String("Page"), Qt::CaseInsensitive));
        QCOMPARE(view->text(QAccessible::Description), QString("MAG, March 1995, page C1"));
    }

    void copyPageTextGivesThePageInReadingOrderOrSaysItHasNone()
    {
        QAction *copy = ViewAction(QStringLiteral("Copy Page &Text\tCtrl+Shift+C"));
        QVERIFY(copy);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Browse(3); // C1: no text
        QTest::keyClick(Document(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QVERIFY(m_app->StatusField()->Message().contains(QLatin1String("no text yet")));
        m_app->Pages()->GoToOrdinal(3);
        QTest::keyClick(Document(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("hello world\nsecond line\n"));
    }

    void aShiftDragCopiesTheWordsInsideItAndAPlainDragPans()
    {
        Browse(3);
        m_app->Pages()->GoToOrdinal(3);
        m_app->Pane()->ProcessCommand(Cmd::ActualSize); // one window pixel per page pixel
        QApplication::clipboard()->setText(QStringLiteral("before"));
        const QPoint origin = Document()->PageRect().topLeft();
        // Round "world" and "line" (x 270-420), not "hello" or "second" (centred at x 175 and 180).
        const QPoint from = origin + QPoint(260, 80), to = origin + QPoint(470, 270);
        QTest::mousePress(Document(), Qt::LeftButton, Qt::ShiftModifier, from);
        QTest::mouseMove(Document(), to);
        QTest::mouseRelease(Document(), Qt::LeftButton, Qt::ShiftModifier, to);
        QCOMPARE(QApplication::clipboard()->text(), QString("world\nline\n"));
        QCOMPARE(Document()->ScrollOffset(), QPoint(0, 0));
        // Without Shift the same drag pans and copies nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mousePress(Document(), Qt::LeftButton, {}, to);
        QTest::mouseMove(Document(), from);
        QTest::mouseRelease(Document(), Qt::LeftButton, {}, from);
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QVERIFY(Document()->ScrollOffset() != QPoint(0, 0));
    }
};

QTEST_MAIN(PageViewUseTest)
#include "page_view_use_test.moc"
