// The document window's reading input: dragging pans within the bitmap, the keys move over
// the page and Space at its bottom asks for the next page, the wheel scrolls both ways and
// Ctrl+wheel zooms about the pointer.

#include "document_window_fixture.h"

#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

class DocumentWindowInputTest : public QObject, private DocumentWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { WritePages(); }
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void draggingPansWithinTheBitmapWithTheGrabCursor();
    void draggingABitmapSmallerThanTheWindowKeepsTheOffsetsAtZero();
    void theKeysMoveOverThePageAndSpaceAtTheBottomAsksForTheNextPage();
    void theWheelScrollsBothWaysAndCtrlWheelZoomsAboutThePointer();
};

void DocumentWindowInputTest::draggingPansWithinTheBitmapWithTheGrabCursor()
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

void DocumentWindowInputTest::draggingABitmapSmallerThanTheWindowKeepsTheOffsetsAtZero()
{
    m_window->SetFitMode(kFitWindow);
    m_window->SetPage(m_portrait); // 463 x 600
    MouseEvent(m_window.get(), QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseMove, QPoint(100, 50), Qt::LeftButton);
    MouseEvent(m_window.get(), QEvent::MouseMove, QPoint(300, 350), Qt::LeftButton);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 0));
    MouseEvent(m_window.get(), QEvent::MouseButtonRelease, QPoint(300, 350), Qt::NoButton);
}

void DocumentWindowInputTest::theKeysMoveOverThePageAndSpaceAtTheBottomAsksForTheNextPage()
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
    // A page set later, not through the keys, keeps the offsets as before.
    m_window->SetPage(second);
    QCOMPARE(m_window->ScrollOffset(), QPoint(0, 435));
    // Sideways keys move only where there is room.
    m_window->SetFitMode(kActualSize);
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    QCOMPARE(m_window->ScrollOffset().x(), 40);
    QTest::keyClick(m_window.get(), Qt::Key_Left);
    QCOMPARE(m_window->ScrollOffset().x(), 0);
}

void DocumentWindowInputTest::theWheelScrollsBothWaysAndCtrlWheelZoomsAboutThePointer()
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

QTEST_MAIN(DocumentWindowInputTest)
#include "document_window_input_test.moc"
