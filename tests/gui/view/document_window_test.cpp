// The document window as the user sees it: what it paints for each fit mode, zoom and
// rotation, the failure box and the context menu. (Dragging, the keys and the wheel are in
// document_window_input_test.cpp.)

#include "document_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Drives a real DocumentWindow through its public calls and sent events, then compares its state
// and its pixels with values worked out separately. The page files are written once and shared,
// while init and cleanup give every test and every data row its own window and prompt. Errors go
// to the recording prompt, so a test can count and read them without a box on screen. The page
// itself lives in CurrentPage, outside the window, which is why some tests look at both.
class DocumentWindowTest : public QObject, private DocumentWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void paintsThePageAsFittedZoomedAndRotated_data();
    void paintsThePageAsFittedZoomedAndRotated();
    void aPageThatCannotBeReadIsReportedAndTheOldPictureStays();
    void aPageThatCannotBeDrawnIsReportedAndLeavesNoPage();
    void theSamePathInOtherLetterCaseIsNotLoadedAgain();
    void anEmptyPathClearsTheWindowAndDeletesThePage();
    void setPageSaysWhetherThePageIsShown_data();
    void setPageSaysWhetherThePageIsShown();
    void zoomCommandsFollowTheirLimits();
    void theContextMenuIsACopyOfTheViewMenu();
    void scrollBarsShowOnlyWhileThePageExceedsTheWindow();
    void aWindowImageGetsTheDisplayBitmapsPixelsWhereRepainted();
};

// Runs before any of the _data functions, so those may already use the file paths; the window does
// not exist there yet, because init runs later, once per row. The files serve the whole run, so a
// test must not change them.
void DocumentWindowTest::initTestCase()
{
    WritePages();
}

void DocumentWindowTest::init()
{
    OpenWindow();
}

// CloseWindow sets an empty path before it destroys the window, so CurrentPage is null again when
// the next test starts.
void DocumentWindowTest::cleanup()
{
    CloseWindow();
}

void DocumentWindowTest::paintsThePageAsFittedZoomedAndRotated_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("zoomSteps"); // > 0 zoom in, < 0 zoom out
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QSize>("bitmap");
    // Sizes by hand: 800 x 600 client, 2550 x 3300 page, products truncated.
    QTest::newRow("fit-width") << kFitWidth << 0 << 0 << QPoint() << QSize(800, 1035);
    // The height limits here: 600 * 2550 / 3300 = 463.6, cut to 463.
    QTest::newRow("fit-window") << kFitWindow << 0 << 0 << QPoint() << QSize(463, 600);
    // A quarter turn swaps the fitted sides and does not fit again: 800 x 1035 becomes 1035 x 800,
    // wider than the client.
    QTest::newRow("fit-width-rotated-left") << kFitWidth << 0 << 1 << QPoint() << QSize(1035, 800);
    QTest::newRow("fit-width-upside-down") << kFitWidth << 0 << 2 << QPoint() << QSize(800, 1035);
    QTest::newRow("fit-width-rotated-right") << kFitWidth << 0 << 3 << QPoint() << QSize(1035, 800);
    // Each step multiplies the width by 1.2: 800, 960, 1152; the height follows as 1152 * 3300 /
    // 2550 = 1490. The drag must stay within the room to scroll, 1152 - 800 = 352 sideways, or the
    // offset would be cut and no longer equal the drag.
    QTest::newRow("zoomed-in-twice-scrolled") << kFitWidth << 2 << 0 << QPoint(-200, -300) << QSize(1152, 1490);
    // One step out divides by 1.2: 463 / 1.2 gives 385, the height is 385 * 3300 / 2550 = 498, and
    // the turn swaps the two.
    QTest::newRow("zoomed-out-rotated") << kFitWindow << -1 << 1 << QPoint() << QSize(498, 385);
    QTest::newRow("actual-size-scrolled") << kActualSize << 0 << 0 << QPoint(-900, -1300) << QSize(2550, 3300);
}

void DocumentWindowTest::paintsThePageAsFittedZoomedAndRotated()
{
    QFETCH(int, mode);
    QFETCH(int, zoomSteps);
    QFETCH(int, rotation);
    QFETCH(QPoint, drag);
    QFETCH(QSize, bitmap);

    m_window->SetFitMode(mode);
    for (int r = 0; r < rotation; ++r)
        m_window->RotateLeft(); // no page yet: ignored
    QCOMPARE(m_window->Rotation(), 0);
    m_window->SetPage(m_portrait);
    for (int r = 0; r < rotation; ++r)
        m_window->RotateLeft();
    // The sign of zoomSteps selects the loop: for 2 only this one runs, for -1 only the next, for
    // 0 neither.
    for (int i = 0; i < zoomSteps; ++i)
        m_window->ZoomIn();
    for (int i = 0; i > zoomSteps; --i)
        m_window->ZoomOut();
    if (!drag.isNull()) {
        // Zooming kept the centre in place; Home goes back to the top-left corner.
        QTest::keyClick(m_window.get(), Qt::Key_Home);
        const QPoint from = m_window->contentsRect().center();
        MouseEvent(m_window.get(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        MouseEvent(m_window.get(), QEvent::MouseMove, from + drag, Qt::LeftButton);
        MouseEvent(m_window.get(), QEvent::MouseButtonRelease, from + drag, Qt::NoButton);
        // Dragging by (-200, -300) pulls the page up and left, so the offset grows to (200, 300).
        // This holds only because Home put the offset at zero first.
        QCOMPARE(m_window->ScrollOffset(), -drag);
    }
    QVERIFY(m_prompt->Requests().empty());
    QCOMPARE(m_window->BitmapSize(), bitmap);
    // Saved before the check, so the picture is there to look at when the check fails.
    SaveRendering(QTest::currentDataTag());
    CheckShowsPage(m_spec, QTest::currentDataTag());
}

void DocumentWindowTest::aPageThatCannotBeReadIsReportedAndTheOldPictureStays()
{
    m_window->SetPage(m_portrait);
    const QImage before = Client();
    QString expected;
    try {
        // Loading the same file directly yields the library's own message, so the test does not
        // depend on its wording. Only tiff_except is caught; another exception type would end the
        // test as an error.
        page probe;
        probe.Load(m_garbage.toStdString());
        QFAIL("the garbage file loaded");
    } catch (const tiff_except &e) {
        expected = QString::fromStdString(e.what());
    }
    QVERIFY(!expected.isEmpty());

    m_window->SetPage(m_garbage);
    QCOMPARE(m_prompt->Requests().size(), std::size_t { 1 });
    const PromptRequest &box = m_prompt->Requests().front();
    QCOMPARE(box.caption, QStringLiteral("Scrib Error"));
    QCOMPARE(box.text, expected);
    QCOMPARE(box.icon, PromptIcon::Warning);
    QCOMPARE(box.buttons, PromptButtons::Ok);
    QCOMPARE(m_window->FileName(), m_portrait);
    QCOMPARE(m_window->BitmapSize(), QSize(800, 1035));
    QCOMPARE(Client(), before);
    // The window keeps working: a good page shows again.
    m_window->SetPage(QString());
    // The failed load left m_portrait as the current name, and setting the same name again loads
    // nothing. Clearing the path first makes this a real load.
    m_window->SetPage(m_portrait);
    QCOMPARE(m_prompt->Requests().size(), std::size_t { 1 });
    CheckShowsPage(m_spec, "after a failed load");
}

// Unlike the garbage file, this one loads and fails only when its bitmap is made. By then the old
// page has been replaced, so there is no earlier picture to keep and the window ends up empty.
void DocumentWindowTest::aPageThatCannotBeDrawnIsReportedAndLeavesNoPage()
{
    m_window->SetPage(m_portrait);
    m_window->SetPage(m_eightBit);
    QCOMPARE(m_prompt->Requests().size(), std::size_t { 1 });
    QCOMPARE(m_prompt->Requests().front().caption, QStringLiteral("Scrib Error"));
    QCOMPARE(m_prompt->Requests().front().text, QStringLiteral("Only bilevel TIFFs supported"));
    // A default QSize is -1 x -1, so this expects the invalid size, not 0 x 0.
    QCOMPARE(m_window->BitmapSize(), QSize());
    QVERIFY(!m_window->HasPage());
    QVERIFY(!CurrentPage);
    // Resizing does not try (and report) again.
    m_window->resize(500, 500);
    QCOMPARE(m_prompt->Requests().size(), std::size_t { 1 });
}

void DocumentWindowTest::theSamePathInOtherLetterCaseIsNotLoadedAgain()
{
    m_window->SetPage(m_portrait);
    // The upper-case name does not exist on this file system: loading it would fail and report.
    m_window->SetPage(m_portrait.toUpper());
    QVERIFY(m_prompt->Requests().empty());
    // The name keeps the spelling it was first set with.
    QCOMPARE(m_window->FileName(), m_portrait);
}

void DocumentWindowTest::anEmptyPathClearsTheWindowAndDeletesThePage()
{
    m_window->SetPage(m_portrait);
    QVERIFY(CurrentPage);
    QVERIFY(m_window->HasPage());
    m_window->SetPage(QString());
    QVERIFY(!CurrentPage);
    QVERIFY(!m_window->HasPage());
    QCOMPARE(m_window->FileName(), QString());
    QCOMPARE(m_window->BitmapSize(), QSize());
    const QImage shown = Client();
    const int background = qGray(m_window->palette().color(m_window->backgroundRole()).rgb());
    // The point is the middle of the 800 x 600 client, which the page covered before; the small
    // tolerance is the one CheckShowsPage uses for the background.
    QVERIFY(std::abs(qGray(shown.pixel(400, 300)) - background) <= 2);
}

// The result tells whether the window now shows what was asked for: a path already shown and an
// empty path both count as success, and only the two failures give false.
void DocumentWindowTest::setPageSaysWhetherThePageIsShown_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("shown");
    QTest::newRow("another page") << m_dir.filePath(QStringLiteral("other.tif")) << true;
    QTest::newRow("the page shown, other letter case") << m_portrait.toUpper() << true;
    QTest::newRow("none: cleared") << QString() << true;
    QTest::newRow("unreadable") << m_garbage << false;
    QTest::newRow("readable, cannot be drawn") << m_eightBit << false;
}

void DocumentWindowTest::setPageSaysWhetherThePageIsShown()
{
    QFETCH(QString, path);
    QFETCH(bool, shown);
    // QFile::copy does not overwrite, and the directory outlives the row, so the copy left by the
    // previous row has to go first.
    QFile::remove(m_dir.filePath(QStringLiteral("other.tif")));
    QVERIFY(QFile::copy(m_portrait, m_dir.filePath(QStringLiteral("other.tif"))));
    QVERIFY(m_window->SetPage(m_portrait));
    QCOMPARE(m_window->SetPage(path), shown);
}

void DocumentWindowTest::zoomCommandsFollowTheirLimits()
{
    QVERIFY(!m_window->CanZoomIn());
    QVERIFY(!m_window->CanZoomOut());
    // No scroll bar is allowed for: a page 24 wide is only 31 tall and fits in the height, so the
    // full 24 go to the page.
    m_window->resize(24 + 2 * m_window->frameWidth(), 600);
    m_window->SetPage(m_portrait);
    QCOMPARE(m_window->ZoomWidth(), 24);
    m_window->ZoomOut();
    // 24 / 1.2 = 20, the smallest width, after which zooming out is refused. The command also
    // leaves the fit mode for kZoom, so later resizes do not refit.
    QCOMPARE(m_window->ZoomWidth(), 20);
    QCOMPARE(m_window->FitMode(), kZoom);
    QVERIFY(!m_window->CanZoomOut());
    QVERIFY(m_window->CanZoomIn());
    // At 2200 wide the page is 2847 tall, so here the vertical bar does need its room.
    m_window->resize(2200 + m_bar + 2 * m_window->frameWidth(), 600);
    QCOMPARE(m_window->ZoomWidth(), 20); // zoom survives the resize
    m_window->SetFitMode(kFitWidth);
    QCOMPARE(m_window->ZoomWidth(), 2200);
    m_window->ZoomIn();
    // 2200 * 1.2 would be 2640; the step is cut to 2550, the page's own width.
    QCOMPARE(m_window->ZoomWidth(), 2550);
    QVERIFY(!m_window->CanZoomIn());
    QVERIFY(m_prompt->Requests().empty());
}

void DocumentWindowTest::theContextMenuIsACopyOfTheViewMenu()
{
    QMenuBar bar;
    bar.addMenu("&File")->addAction("E&xit");
    QMenu *view = bar.addMenu("&view"); // letter case does not matter
    QAction *fitWindow = view->addAction("Fit Win&dow");
    view->addSeparator();
    QAction *rotate = view->addAction("Rotate Le&ft");
    QCOMPARE(DocumentWindow::FindViewMenu(&bar), view);
    QMenuBar none;
    none.addMenu("&Help");
    QCOMPARE(DocumentWindow::FindViewMenu(&none), nullptr);

    // Without a menu, the event is left to the default handling.
    QContextMenuEvent plain(QContextMenuEvent::Mouse, QPoint(10, 10), m_window->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(m_window.get(), &plain);

    m_window->SetViewMenu(view);
    QSignalSpy updates(view, &QMenu::aboutToShow);
    QList<QAction *> shownActions;
    // The menu runs its own event loop inside sendEvent, so the timer has to be set beforehand. It
    // fires while the menu is open, notes the actions and closes it; without the close, sendEvent
    // would not return.
    QTimer::singleShot(0, [&] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shownActions = popup->actions();
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 60), m_window->mapToGlobal(QPoint(50, 60)));
    QApplication::sendEvent(m_window.get(), &event);
    // The lists are compared by pointer: the copy holds the View menu's own QAction objects, so
    // their enabled state and slots are shared.
    QCOMPARE(shownActions, view->actions());
    QVERIFY(shownActions.contains(fitWindow) && shownActions.contains(rotate));
    QCOMPARE(updates.count(), 1); // the shell's enable rules ran for the copy

    // An action added later is in the next copy; a destroyed View menu leaves no menu.
    QAction *gray = view->addAction("Scale to &Gray");
    QTimer::singleShot(0, [&] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shownActions = popup->actions();
            popup->close();
        }
    });
    QApplication::sendEvent(m_window.get(), &event);
    QVERIFY(shownActions.contains(gray));
    // Deleting the menu also removes it from the bar, which therefore does not delete it twice.
    // The actions it owns die with it, so fitWindow, rotate, gray and the pointers in shownActions
    // must not be used from here on.
    delete view;
    bool popped = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popped = true;
            popup->close();
        }
    });
    QApplication::sendEvent(m_window.get(), &plain);
    // With no menu there is no inner event loop, so the timer is still waiting. It must run here,
    // before popped is read and before the locals it refers to go away.
    QCoreApplication::processEvents();
    QVERIFY(!popped);
}

void DocumentWindowTest::scrollBarsShowOnlyWhileThePageExceedsTheWindow()
{
    QScrollBar *h = m_window->HorizontalBar();
    QScrollBar *v = m_window->VerticalBar();
    m_window->SetPage(m_portrait); // fit width: 800 x 1035 beside the vertical bar
    QVERIFY(v->isVisible());
    QVERIFY(!h->isVisible());
    QCOMPARE(m_window->PageRect().size(), QSize(800, 600));
    // 1035 - 600 = 435: the bar's value is the scroll offset itself, and its page step is the
    // visible height.
    QCOMPARE(v->maximum(), 435);
    QCOMPARE(v->pageStep(), 600);
    v->setValue(200); // the bar moves the page
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 200));
    CheckShowsPage(m_spec, "moved by the bar");
    m_window->SetFitMode(kFitWindow); // the whole page: no bars, centred
    QVERIFY(!v->isVisible());
    QVERIFY(!h->isVisible());
    // With both bars hidden the page area takes back the strip the vertical bar used.
    QCOMPARE(m_window->PageRect(), m_window->contentsRect());
    CheckShowsPage(m_spec, "centred");
    m_window->SetFitMode(kActualSize);
    QVERIFY(v->isVisible() && h->isVisible());
    QCOMPARE(h->maximum(), 2550 - m_window->PageRect().width());
    // Dragging moves the bars along.
    MouseEvent(m_window.get(), QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseMove, QPoint(200, 250), Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseButtonRelease, QPoint(200, 250), Qt::NoButton);
    // The pointer moved by (-100, -50), so the bars stand at (100, 50). That relies on the
    // fit-window step having dropped the earlier offset of 200.
    QCOMPARE(QPoint(h->value(), v->value()), QPoint(100, 50));
    m_window->SetPage(QString());
    QVERIFY(!v->isVisible() && !h->isVisible());
}

// Rendered into an image of the window's own formats, the page's pixels are written straight
// into it: exactly the display bitmap's levels where the page lies, the background around it,
// and nothing outside the part repainted.
void DocumentWindowTest::aWindowImageGetsTheDisplayBitmapsPixelsWhereRepainted()
{
    m_window->SetPage(m_portrait);
    // The steps build on each other: each one changes the window as the previous one left it, so
    // the turned view is also the whole-page view. Reordering them changes what is tested.
    const std::vector<std::pair<const char *, std::function<void()>>> views {
        { "fit width", [] {} },
        { "scrolled", [&] { m_window->VerticalBar()->setValue(211); } },
        { "whole page, centred", [&] { m_window->SetFitMode(kFitWindow); } },
        { "turned", [&] { m_window->RotateLeft(); } },
    };
    const QRgb background = m_window->palette().color(m_window->backgroundRole()).rgb();
    for (const auto &[name, set] : views) {
        set();
        const QSize size = m_window->BitmapSize();
        // The height is passed negated so that ScanLine(0) is the top row on screen, as the
        // comparison below needs.
        const std::unique_ptr<PageDib> bitmap
            = CurrentPage->MakeDisplayBitmap(size.width(), -size.height(), m_window->Rotation());
        const QRect page = m_window->PageRect();
        // Where the bitmap's pixel (0, 0) falls in window coordinates. Scrolled by 211, it lies
        // 211 above the page area, so the top visible row reads bitmap row 211; a bitmap smaller
        // than the area is moved in by half the spare room.
        const QPoint origin = page.topLeft() - m_window->ScrollOffset()
            + QPoint(std::max(page.width() - size.width(), 0) / 2, std::max(page.height() - size.height(), 0) / 2);
        for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
            QImage target(m_window->size(), format);
            // Magenta is no gray level, so a page pixel that was never painted shows up as a
            // mismatch.
            target.fill(Qt::magenta);
            m_window->render(&target);
            for (int y = page.top(); y <= page.bottom(); ++y) {
                // Both formats hold one 32-bit QRgb per pixel, and opaque colours look the same
                // premultiplied or not, so one comparison serves both.
                const auto *row = reinterpret_cast<const QRgb *>(target.constScanLine(y));
                for (int x = page.left(); x <= page.right(); ++x) {
                    const QPoint b = QPoint(x, y) - origin;
                    const bool on = b.x() >= 0 && b.y() >= 0 && b.x() < size.width() && b.y() < size.height();
                    // Off the bitmap the scan line is not read at all; a negative row would turn
                    // into a huge unsigned index.
                    const int g = on ? bitmap->ScanLine(static_cast<std::uint32_t>(b.y()))[b.x()] : 0;
                    const QRgb want = on ? qRgb(g, g, g) : background;
                    if (row[x] != want)
                        QFAIL(qPrintable(QStringLiteral("%1: (%2, %3) is %4, not %5")
                                             .arg(QLatin1String(name))
                                             .arg(x)
                                             .arg(y)
                                             .arg(row[x], 8, 16)
                                             .arg(want, 8, 16)));
                }
            }
        }
        QImage whole(m_window->size(), QImage::Format_RGB32);
        m_window->render(&whole);
        QImage part(m_window->size(), QImage::Format_RGB32);
        part.fill(Qt::magenta);
        // Lies wholly inside the page area. In the centred view it spans columns 101 to 303 while
        // the page starts at about 170, so it covers background and page alike.
        const QRect repainted(page.left() + 101, page.top() + 57, 203, 91);
        // The region's corner is drawn at the given offset, so passing its own top-left keeps each
        // pixel at its window position, where it can be compared with the full rendering.
        m_window->render(&part, repainted.topLeft(), QRegion(repainted));
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (part.pixel(x, y) != (repainted.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb()))
                    QFAIL(qPrintable(
                        QStringLiteral("%1, part repainted: (%2, %3)").arg(QLatin1String(name)).arg(x).arg(y)));
    }
}

QTEST_MAIN(DocumentWindowTest)
#include "document_window_test.moc"
