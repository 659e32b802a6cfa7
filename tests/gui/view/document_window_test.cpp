// The document window as the user sees it: what it paints for each fit mode, zoom and
// rotation, dragging, the failure box and the context menu.

#include "document_window.h"
#include "recording_prompt.h"
#include "test_pages.h"

#include "page.h"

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

namespace {

constexpr int kFitWindow = FitWindow;
constexpr int kFitWidth = FitWidth;
constexpr int kActualSize = ActualSize;
constexpr int kZoom = Zoom;

// The image pixel shown at bitmap pixel (j, d) for a bitmap of bw x bh made from a W x H page
// with the given rotation, by nearest neighbour: worked out from the rotation's definition
// (1 puts the page's top edge on the left, 3 on the right).
QPoint ImagePointAt(int j, int d, int bw, int bh, int rotation, int W, int H)
{
    const auto along = [](int i, int from, int to) { return static_cast<int>(std::floor(double(i) * to / from)); };
    switch (rotation) {
    case 1:
        return { along(bh - 1 - d, bh, W), along(j, bw, H) };
    case 2:
        return { along(bw - 1 - j, bw, W), along(bh - 1 - d, bh, H) };
    case 3:
        return { along(d, bh, W), along(bw - 1 - j, bw, H) };
    default:
        return { along(j, bw, W), along(d, bh, H) };
    }
}

// Black or white throughout the neighbourhood, so neither rounding of the sampling nor the
// gray filter's blur at edges can change the answer; empty when mixed.
std::optional<bool> UniformAt(const TestPageSpec &spec, QPoint p, int radius)
{
    const bool black = TestPageIsBlack(spec, p.x(), p.y());
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (TestPageIsBlack(spec, p.x() + dx, p.y() + dy) != black)
                return std::nullopt;
    return black;
}

void MouseEvent(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

class DocumentWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void paintsThePageAsFittedZoomedAndRotated_data();
    void paintsThePageAsFittedZoomedAndRotated();
    void draggingPansWithinTheBitmapWithTheGrabCursor();
    void draggingABitmapSmallerThanTheWindowKeepsTheOffsetsAtZero();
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
    void theKeysMoveOverThePageAndSpaceAtTheBottomAsksForTheNextPage();
    void theWheelScrollsBothWaysAndCtrlWheelZoomsAboutThePointer();

private:
    QImage Client() const;
    void CheckShowsPage(const TestPageSpec &spec, const char *what);
    void SaveRendering(const QString &name) const;

    QTemporaryDir m_dir;
    QString m_portrait;
    QString m_eightBit;
    QString m_garbage;
    TestPageSpec m_spec;
    std::unique_ptr<RecordingPrompt> m_prompt;
    std::unique_ptr<ScopedAppPrompt> m_scopedPrompt;
    std::unique_ptr<DocumentWindow> m_window;
    int m_bar = 0;
};

void DocumentWindowTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_portrait = m_dir.filePath("page.tif");
    m_eightBit = m_dir.filePath("eightbit.tif");
    m_garbage = m_dir.filePath("garbage.tif");
    WriteTestPage(m_portrait.toStdString(), m_spec);
    WriteEightBitTiff(m_eightBit.toStdString(), 40, 30);
    WriteNotAnImage(m_garbage.toStdString());
    QDir().mkpath(SCRIB_VIEW_RENDER_DIR);
}

void DocumentWindowTest::init()
{
    m_prompt = std::make_unique<RecordingPrompt>();
    m_scopedPrompt = std::make_unique<ScopedAppPrompt>(*m_prompt);
    m_window = std::make_unique<DocumentWindow>();
    // Room for a page of exactly 800 x 600 beside the vertical scroll bar (a fit-width page is
    // taller than the window) inside the sunken frame.
    m_bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window.get());
    m_window->resize(800 + m_bar + 2 * m_window->frameWidth(), 600 + 2 * m_window->frameWidth());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->contentsRect().size(), QSize(800 + m_bar, 600));
}

void DocumentWindowTest::cleanup()
{
    m_window->SetPage(QString());
    m_window.reset();
    m_scopedPrompt.reset();
    m_prompt.reset();
}

QImage DocumentWindowTest::Client() const
{
    return m_window->grab(m_window->PageRect()).toImage().convertToFormat(QImage::Format_Grayscale8);
}

void DocumentWindowTest::SaveRendering(const QString &name) const
{
    m_window->grab().save(QStringLiteral(SCRIB_VIEW_RENDER_DIR "/") + name + ".png");
}

// Every client pixel that lies on the bitmap shows the page pixel the fit, rotation and scroll
// offset put there (a bitmap smaller than the client centred in it); pixels beyond the bitmap
// show the background.
void DocumentWindowTest::CheckShowsPage(const TestPageSpec &spec, const char *what)
{
    const QImage shown = Client();
    const QSize bitmap = m_window->BitmapSize();
    const QPoint origin(
        std::max(shown.width() - bitmap.width(), 0) / 2, std::max(shown.height() - bitmap.height(), 0) / 2);
    const QPoint scroll = m_window->ScrollOffset() - origin;
    const QColor background = m_window->palette().color(m_window->backgroundRole());
    const int radius = 2 * std::max(spec.width / std::min(bitmap.width(), bitmap.height()), 1) + 2;
    int checked = 0;
    for (int y = 3; y < shown.height(); y += 11) {
        for (int x = 3; x < shown.width(); x += 13) {
            const int level = qGray(shown.pixel(x, y));
            const int j = x + scroll.x();
            const int d = y + scroll.y();
            if (j < 0 || d < 0 || j >= bitmap.width() || d >= bitmap.height()) {
                QVERIFY2(std::abs(level - qGray(background.rgb())) <= 2, what);
                continue;
            }
            const QPoint source
                = ImagePointAt(j, d, bitmap.width(), bitmap.height(), m_window->Rotation(), spec.width, spec.height);
            const std::optional<bool> black = UniformAt(spec, source, radius);
            if (!black)
                continue;
            ++checked;
            if (*black ? level > 20 : level < 235)
                QFAIL(qPrintable(QStringLiteral("%1: client (%2, %3), page (%4, %5) should be %6, is %7")
                                     .arg(what)
                                     .arg(x)
                                     .arg(y)
                                     .arg(source.x())
                                     .arg(source.y())
                                     .arg(*black ? "black" : "white")
                                     .arg(level)));
        }
    }
    QVERIFY2(checked > 500, what);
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
    QTest::newRow("fit-window") << kFitWindow << 0 << 0 << QPoint() << QSize(463, 600);
    QTest::newRow("fit-width-rotated-left") << kFitWidth << 0 << 1 << QPoint() << QSize(1035, 800);
    QTest::newRow("fit-width-upside-down") << kFitWidth << 0 << 2 << QPoint() << QSize(800, 1035);
    QTest::newRow("fit-width-rotated-right") << kFitWidth << 0 << 3 << QPoint() << QSize(1035, 800);
    QTest::newRow("zoomed-in-twice-scrolled") << kFitWidth << 2 << 0 << QPoint(-200, -300) << QSize(1152, 1490);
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
        QCOMPARE(m_window->ScrollOffset(), -drag);
    }
    QVERIFY(m_prompt->Requests().empty());
    QCOMPARE(m_window->BitmapSize(), bitmap);
    SaveRendering(QTest::currentDataTag());
    CheckShowsPage(m_spec, QTest::currentDataTag());
}

void DocumentWindowTest::draggingPansWithinTheBitmapWithTheGrabCursor()
{
    m_window->SetPage(m_portrait); // 800 x 1035 in 800 x 600
    const QPoint start(400, 300);
    MouseEvent(m_window.get(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    QCOMPARE(m_window->cursor().shape(), Qt::ClosedHandCursor);
    MouseEvent(m_window.get(), QEvent::MouseMove, start + QPoint(-30, -100), Qt::LeftButton);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 100)); // no room sideways
    MouseEvent(m_window.get(), QEvent::MouseMove, start + QPoint(-30, -1000), Qt::LeftButton);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 435)); // never past the bottom: 1035 - 600
    MouseEvent(m_window.get(), QEvent::MouseMove, start + QPoint(-30, -900), Qt::LeftButton);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 335));
    MouseEvent(m_window.get(), QEvent::MouseMove, start + QPoint(0, 2000), Qt::LeftButton);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 0)); // never past the top
    CheckShowsPage(m_spec, "after dragging");
    MouseEvent(m_window.get(), QEvent::MouseButtonRelease, start, Qt::NoButton);
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    // Without the button the window does not pan.
    MouseEvent(m_window.get(), QEvent::MouseMove, start + QPoint(0, -100), Qt::NoButton);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 0));
    // A move that arrives without the button ends the drag as a release would.
    MouseEvent(m_window.get(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseMove, start + QPoint(0, -50), Qt::NoButton);
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 0));
}

void DocumentWindowTest::draggingABitmapSmallerThanTheWindowKeepsTheOffsetsAtZero()
{
    m_window->SetFitMode(kFitWindow);
    m_window->SetPage(m_portrait); // 463 x 600
    MouseEvent(m_window.get(), QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseMove, QPoint(100, 50), Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseMove, QPoint(300, 350), Qt::LeftButton);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 0));
    MouseEvent(m_window.get(), QEvent::MouseButtonRelease, QPoint(300, 350), Qt::NoButton);
}

void DocumentWindowTest::aPageThatCannotBeReadIsReportedAndTheOldPictureStays()
{
    m_window->SetPage(m_portrait);
    const QImage before = Client();
    QString expected;
    try {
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
    m_window->SetPage(m_portrait);
    QCOMPARE(m_prompt->Requests().size(), std::size_t { 1 });
    CheckShowsPage(m_spec, "after a failed load");
}

void DocumentWindowTest::aPageThatCannotBeDrawnIsReportedAndLeavesNoPage()
{
    m_window->SetPage(m_portrait);
    m_window->SetPage(m_eightBit);
    QCOMPARE(m_prompt->Requests().size(), std::size_t { 1 });
    QCOMPARE(m_prompt->Requests().front().caption, QStringLiteral("Scrib Error"));
    QCOMPARE(m_prompt->Requests().front().text, QStringLiteral("Only bilevel TIFFs supported"));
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
    QVERIFY(std::abs(qGray(shown.pixel(400, 300)) - background) <= 2);
}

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
    QFile::remove(m_dir.filePath(QStringLiteral("other.tif")));
    QVERIFY(QFile::copy(m_portrait, m_dir.filePath(QStringLiteral("other.tif"))));
    QVERIFY(m_window->SetPage(m_portrait));
    QCOMPARE(m_window->SetPage(path), shown);
}

void DocumentWindowTest::zoomCommandsFollowTheirLimits()
{
    QVERIFY(!m_window->CanZoomIn());
    QVERIFY(!m_window->CanZoomOut());
    m_window->resize(24 + 2 * m_window->frameWidth(), 600);
    m_window->SetPage(m_portrait);
    QCOMPARE(m_window->ZoomWidth(), 24);
    m_window->ZoomOut();
    QCOMPARE(m_window->ZoomWidth(), 20);
    QCOMPARE(m_window->FitMode(), kZoom);
    QVERIFY(!m_window->CanZoomOut());
    QVERIFY(m_window->CanZoomIn());
    m_window->resize(2200 + m_bar + 2 * m_window->frameWidth(), 600);
    QCOMPARE(m_window->ZoomWidth(), 20); // zoom survives the resize
    m_window->SetFitMode(kFitWidth);
    QCOMPARE(m_window->ZoomWidth(), 2200);
    m_window->ZoomIn();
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
    QTimer::singleShot(0, [&] {
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shownActions = popup->actions();
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 60), m_window->mapToGlobal(QPoint(50, 60)));
    QApplication::sendEvent(m_window.get(), &event);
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
    delete view;
    bool popped = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popped = true;
            popup->close();
        }
    });
    QApplication::sendEvent(m_window.get(), &plain);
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
    QCOMPARE(v->maximum(), 435);
    QCOMPARE(v->pageStep(), 600);
    v->setValue(200); // the bar moves the page
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 200));
    CheckShowsPage(m_spec, "moved by the bar");
    m_window->SetFitMode(kFitWindow); // the whole page: no bars, centred
    QVERIFY(!v->isVisible());
    QVERIFY(!h->isVisible());
    QCOMPARE(m_window->PageRect(), m_window->contentsRect());
    CheckShowsPage(m_spec, "centred");
    m_window->SetFitMode(kActualSize);
    QVERIFY(v->isVisible() && h->isVisible());
    QCOMPARE(h->maximum(), 2550 - m_window->PageRect().width());
    // Dragging moves the bars along.
    MouseEvent(m_window.get(), QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseMove, QPoint(200, 250), Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseButtonRelease, QPoint(200, 250), Qt::NoButton);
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
        const std::unique_ptr<PageDib> bitmap
            = CurrentPage->MakeDisplayBitmap(size.width(), -size.height(), m_window->Rotation());
        const QRect page = m_window->PageRect();
        const QPoint origin = page.topLeft() - m_window->ScrollOffset()
            + QPoint(std::max(page.width() - size.width(), 0) / 2, std::max(page.height() - size.height(), 0) / 2);
        for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
            QImage target(m_window->size(), format);
            target.fill(Qt::magenta);
            m_window->render(&target);
            for (int y = page.top(); y <= page.bottom(); ++y) {
                const auto *row = reinterpret_cast<const QRgb *>(target.constScanLine(y));
                for (int x = page.left(); x <= page.right(); ++x) {
                    const QPoint b = QPoint(x, y) - origin;
                    const bool on = b.x() >= 0 && b.y() >= 0 && b.x() < size.width() && b.y() < size.height();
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
        const QRect repainted(page.left() + 101, page.top() + 57, 203, 91);
        m_window->render(&part, repainted.topLeft(), QRegion(repainted));
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (part.pixel(x, y) != (repainted.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb()))
                    QFAIL(qPrintable(
                        QStringLiteral("%1, part repainted: (%2, %3)").arg(QLatin1String(name)).arg(x).arg(y)));
    }
}

void DocumentWindowTest::theKeysMoveOverThePageAndSpaceAtTheBottomAsksForTheNextPage()
{
    m_window->SetPage(m_portrait); // 800 x 1035 in 800 x 600
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->clearFocus();
    QVERIFY(!m_window->hasFocus());
    // A click gives the page the focus.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(m_window->hasFocus());
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 40));
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 435)); // 40 + 560, cut to the bottom
    QTest::keyClick(m_window.get(), Qt::Key_Home);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 0));
    QTest::keyClick(m_window.get(), Qt::Key_End);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 435));

    // Space at the bottom: the shell turns the page while the signal runs, and the new page
    // starts at its top; Shift+Space at the top goes back and shows the page from its bottom.
    QSignalSpy next(m_window.get(), &DocumentWindow::NextPageWanted);
    QSignalSpy previous(m_window.get(), &DocumentWindow::PreviousPageWanted);
    QString second = m_dir.filePath("second.tif");
    QFile::copy(m_portrait, second);
    connect(m_window.get(), &DocumentWindow::NextPageWanted, this, [&] { m_window->SetPage(second); });
    connect(m_window.get(), &DocumentWindow::PreviousPageWanted, this, [&] { m_window->SetPage(m_portrait); });
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    QCOMPARE(next.count(), 1);
    QCOMPARE(m_window->FileName(), second);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 0));
    QTest::keyClick(m_window.get(), Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(previous.count(), 1);
    QCOMPARE(m_window->FileName(), m_portrait);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 435));
    // A page set later, not through the keys, opens at its top-left corner (a page of another
    // place) or, when told it was turned to, at its top.
    m_window->SetPage(second);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 0));
    QTest::keyClick(m_window.get(), Qt::Key_End);
    m_window->SetNextPageStart(DocumentWindow::PageStart::Bottom);
    m_window->SetPage(m_portrait);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 435));
    // Sideways keys move only where there is room.
    m_window->SetFitMode(kActualSize);
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    QCOMPARE(m_window->ScrollOffset().x(), 40);
    QTest::keyClick(m_window.get(), Qt::Key_Left);
    QCOMPARE(m_window->ScrollOffset().x(), 0);
}

void DocumentWindowTest::theWheelScrollsBothWaysAndCtrlWheelZoomsAboutThePointer()
{
    m_window->SetFitMode(kActualSize);
    m_window->SetPage(m_portrait); // 2550 x 3300
    const auto wheel = [&](QPoint at, QPoint pixels, QPoint angle, Qt::KeyboardModifiers mods) {
        QWheelEvent event(QPointF(at), QPointF(m_window->mapToGlobal(at)), pixels, angle, Qt::NoButton, mods,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_window.get(), &event);
    };
    wheel({ 300, 300 }, {}, { 0, -120 }, Qt::NoModifier); // one notch down: three lines of 40
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 120));
    wheel({ 300, 300 }, { -30, -7 }, { -60, -14 }, Qt::NoModifier); // a touchpad, both ways
    QCOMPARE(m_window->ScrollOffset(), QPoint(30, 127));
    wheel({ 300, 300 }, {}, { 0, -120 }, Qt::ShiftModifier); // Shift: sideways
    QCOMPARE(m_window->ScrollOffset(), QPoint(150, 127));
    wheel({ 300, 300 }, {}, { 0, 120 * 50 }, Qt::NoModifier); // never past the top
    QCOMPARE(m_window->ScrollOffset(), QPoint(150, 0));

    // Ctrl+wheel zooms about the pointer: the page point under it stays under it.
    m_window->SetFitMode(kFitWidth); // 800 x 1035
    QTest::keyClick(m_window.get(), Qt::Key_End);
    const QPoint at = m_window->PageRect().topLeft() + QPoint(200, 500);
    const QPoint inPage(200, 500);
    QCOMPARE(m_window->ScrollOffset() + inPage, QPoint(200, 935)); // the page point under the pointer
    wheel(at, {}, { 0, 60 }, Qt::ControlModifier); // half a notch: nothing yet
    QCOMPARE(m_window->BitmapSize(), QSize(800, 1035));
    wheel(at, {}, { 0, 60 }, Qt::ControlModifier);
    QCOMPARE(m_window->BitmapSize(), QSize(960, 1242));
    QCOMPARE(m_window->ScrollOffset() + inPage, QPoint(240, 1122)); // 200 * 1.2, 935 * 1.2
    wheel(at, {}, { 0, -240 }, Qt::ControlModifier); // two notches out: 666 wide, smaller
    QCOMPARE(m_window->BitmapSize(), QSize(666, 861));
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 261)); // no gap after the page's end
    CheckShowsPage(m_spec, "zoomed out by the wheel");
}

QTEST_MAIN(DocumentWindowTest)
#include "document_window_test.moc"
