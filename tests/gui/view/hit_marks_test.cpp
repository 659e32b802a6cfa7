// The marks of a text search's hits over the page, as painted: for every fit mode and rotation,
// gray or bilevel, plain or inverted (and, built a second time, on a screen scaled to 200 %), each
// mark covers its word and nothing around it, the paper under it takes the highlighter colour
// while the print stays, nothing outside the marks changes, the current hit is framed and
// scrolled into view. In two-page view the same holds for the facing page's marks (never
// framed), each drawn on its own page of the spread.

#include "document_window.h"
#include "recording_prompt.h"
#include "test_pages.h"

#include "page.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

#ifndef SCRIB_TEST_SCALE
#define SCRIB_TEST_SCALE 1
#endif

// Words of the test page (2550 x 3300) with white paper around them: the solid block in the
// top-left corner and the heading bar right of it (24 pixels of paper all round each); and a
// box over the text columns, print and paper mixed.
const WordBox kBlock { 163, 163, 425, 425 };
const WordBox kBar { 612, 163, 1775, 141 };
const WordBox kText { 163, 636, 600, 300 };

bool Dark(QRgb p)
{
    return qGray(p) < 100;
}
bool Light(QRgb p)
{
    return qGray(p) > 160;
}

} // namespace

class HitMarksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void marksCoverTheirWordsAtEveryFitAndRotation_data();
    void marksCoverTheirWordsAtEveryFitAndRotation();
    void anotherPageDropsTheMarks();
    void theCurrentHitStaysInViewAfterARotationOrAnotherFit();

private:
    /// Shows `window` at the size of every test with the test page in it.
    bool Show(DocumentWindow &window) const;
    /// Device pixels of the page part of the window for a mark's window rectangle.
    QRect Device(const QRectF &logical) const;
    /// Calls f(x, y) for each pixel of `r` inside the image.
    static int ForEach(const QImage &image, const QRect &r, const std::function<void(int, int)> &f);
    static int ForEachOnOutline(const QImage &image, const QRect &r, const std::function<void(int, int)> &f);

    QTemporaryDir m_dir;
    QString m_page;
    QString m_partner;
    std::unique_ptr<DocumentWindow> m_window;
};

void HitMarksTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_page = m_dir.filePath("page.tif");
    WriteTestPage(m_page.toStdString());
    m_partner = m_dir.filePath("partner.tif");
    WriteTestPage(m_partner.toStdString());
}

bool HitMarksTest::Show(DocumentWindow &window) const
{
    window.resize(820, 620);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.SetPage(m_page);
    return true;
}

QRect HitMarksTest::Device(const QRectF &logical) const
{
    const QPointF at = logical.topLeft() - QPointF(m_window->PageRect().topLeft());
    const double r = m_window->Ratio();
    const auto px = [r](double v) { return static_cast<int>(std::lround(v * r)); };
    return QRect(
        QPoint(px(at.x()), px(at.y())), QPoint(px(at.x() + logical.width()) - 1, px(at.y() + logical.height()) - 1));
}

int HitMarksTest::ForEach(const QImage &image, const QRect &r, const std::function<void(int, int)> &f)
{
    const QRect cut = r.intersected(image.rect());
    for (int y = cut.top(); y <= cut.bottom(); ++y)
        for (int x = cut.left(); x <= cut.right(); ++x)
            f(x, y);
    return cut.isEmpty() ? 0 : cut.width() * cut.height();
}

int HitMarksTest::ForEachOnOutline(const QImage &image, const QRect &r, const std::function<void(int, int)> &f)
{
    int n = 0;
    ForEach(image, r, [&](int x, int y) {
        if (x == r.left() || x == r.right() || y == r.top() || y == r.bottom()) {
            f(x, y);
            ++n;
        }
    });
    return n;
}

void HitMarksTest::marksCoverTheirWordsAtEveryFitAndRotation_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("gray");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("twoPages");
    struct Fit {
        const char *name;
        int mode;
        int zoomSteps;
    };
    const Fit fits[] = { { "window", FitWindow, 0 }, { "width", FitWidth, 0 }, { "actual size", ActualSize, 0 },
        { "zoomed", FitWidth, 3 } };
    for (const Fit &fit : fits)
        for (int rotation = 0; rotation < 4; ++rotation)
            QTest::addRow("%s, rotation %d", fit.name, rotation)
                << fit.mode << fit.zoomSteps << rotation << true << false << false;
    QTest::addRow("width, rotation 1, bilevel") << int(FitWidth) << 0 << 1 << false << false << false;
    QTest::addRow("window, rotation 2, inverted") << int(FitWindow) << 0 << 2 << true << true << false;
    QTest::addRow("zoomed, rotation 3, bilevel, inverted") << int(FitWidth) << 2 << 3 << false << true << false;
    // Two pages: both pages' blocks in view (a quarter turn stacks the pages).
    QTest::addRow("two pages, window, rotation 1") << int(FitWindow) << 0 << 1 << true << false << true;
    QTest::addRow("two pages, width, rotation 2, inverted") << int(FitWidth) << 0 << 2 << true << true << true;
    QTest::addRow("two pages, window, rotation 0, bilevel") << int(FitWindow) << 0 << 0 << false << false << true;
}

void HitMarksTest::marksCoverTheirWordsAtEveryFitAndRotation()
{
    QFETCH(int, fit);
    QFETCH(int, zoomSteps);
    QFETCH(int, rotation);
    QFETCH(bool, gray);
    QFETCH(bool, invert);
    QFETCH(bool, twoPages);
    RecordingPrompt prompt;
    ScopedAppPrompt scoped(prompt);
    m_window = std::make_unique<DocumentWindow>();
    m_window->SetGray(gray);
    m_window->SetInvert(invert);
    m_window->SetTwoPages(twoPages);
    QVERIFY(Show(*m_window));
    if (twoPages)
        m_window->SetSpread(m_page, m_partner, true);
    QCOMPARE(m_window->Ratio(), double(SCRIB_TEST_SCALE));
    for (int i = 0; i < rotation; ++i)
        m_window->RotateLeft();
    m_window->SetFitMode(fit);
    for (int i = 0; i < zoomSteps; ++i)
        m_window->ZoomIn();
    QTest::keyClick(m_window.get(), Qt::Key_End); // away from the block, where the page is taller
    QVERIFY(prompt.Requests().empty());
    QCOMPARE(m_window->Rotation(), rotation);

    m_window->SetHitMarks({ 2550, 3300, { kBlock, kBar, kText }, 0 });
    if (twoPages) {
        m_window->SetPartnerHitMarks({ 2550, 3300, { kBlock, kBar, kText }, std::nullopt });
        // The facing page's marks lie on that page, not on the current one.
        QVERIFY(!m_window->MarkRectAt(0, true).intersects(m_window->CurrentPageArea()));
    }
    // The current hit (the block) is brought wholly into view.
    QVERIFY(QRectF(m_window->PageRect()).contains(m_window->MarkRectAt(0)));
    const QImage unmarked = [&] {
        HitMarks marks = m_window->Marks();
        HitMarks partnerMarks = m_window->PartnerMarks();
        m_window->SetHitMarks({});
        m_window->SetPartnerHitMarks({});
        QImage image = m_window->grab(m_window->PageRect()).toImage().convertToFormat(QImage::Format_RGB32);
        m_window->SetHitMarks(marks);
        m_window->SetPartnerHitMarks(partnerMarks);
        return image;
    }();
    const std::vector<bool> sides = twoPages ? std::vector<bool> { false, true } : std::vector<bool> { false };
    const QImage marked = m_window->grab(m_window->PageRect()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(marked.size(), unmarked.size());
    const auto print = [invert](QRgb p) { return invert ? Light(p) : Dark(p); };
    const auto paper = [invert](QRgb p) { return invert ? Dark(p) : Light(p); };

    // The block and the bar: print all over inside their marks, paper just around them.
    for (bool partner : sides)
        for (std::size_t i : { 0, 1 }) {
            const QRect r = Device(m_window->MarkRectAt(i, partner));
            int wrong = 0;
            const int inside = ForEach(
                unmarked, r.adjusted(2, 2, -2, -2), [&](int x, int y) { wrong += !print(unmarked.pixel(x, y)); });
            QVERIFY2(inside > 0 || i == 1, "the block is in view");
            QCOMPARE(wrong, 0);
            const int around = ForEachOnOutline(
                unmarked, r.adjusted(-2, -2, 2, 2), [&](int x, int y) { wrong += !paper(unmarked.pixel(x, y)); });
            QVERIFY(around > 0 || i == 1);
            QCOMPARE(wrong, 0);
        }

    // Nothing changes outside the marks and the current hit's frame.
    const double frame = 2 * m_window->Ratio() + 1;
    const QRect current = Device(m_window->MarkRectAt(0));
    const int f = static_cast<int>(frame);
    int outside = 0;
    ForEach(marked, marked.rect(), [&](int x, int y) {
        if (marked.pixel(x, y) == unmarked.pixel(x, y))
            return;
        bool inMark = current.adjusted(-f, -f, f, f).contains(x, y);
        for (bool partner : sides)
            for (std::size_t i : { 0, 1, 2 })
                inMark = inMark
                    || ((partner || i > 0)
                        && Device(m_window->MarkRectAt(i, partner)).adjusted(-1, -1, 1, 1).contains(x, y));
        outside += !inMark;
    });
    QCOMPARE(outside, 0);

    // Under the text's mark the paper takes the highlighter's colour and the print stays.
    for (bool partner : sides) {
        int highlighted = 0, wrong = 0;
        const QRect text = Device(m_window->MarkRectAt(2, partner));
        ForEach(marked, text.adjusted(1, 1, -1, -1), [&](int x, int y) {
            const QRgb was = unmarked.pixel(x, y);
            const QRgb now = marked.pixel(x, y);
            if (print(was)) {
                wrong += !print(now);
            } else if (invert ? qGray(was) < 40 : qGray(was) > 215) {
                const bool yellow = invert ? qRed(now) > 80 && qBlue(now) < 40 : qRed(now) > 200 && qBlue(now) < 150;
                wrong += !yellow;
                highlighted += yellow;
            }
        });
        QVERIFY(highlighted > 0 || (!twoPages && text.intersected(marked.rect()).isEmpty()));
        QCOMPARE(wrong, 0);
    }

    // The current hit is framed in orange just outside its box; the facing page's block not.
    const auto orange = [&](int x, int y) {
        const QRgb p = marked.pixel(x, y);
        return qRed(p) > 180 && qBlue(p) < 100 && qGreen(p) < 180;
    };
    int framed = 0;
    const int ring
        = ForEachOnOutline(marked, current.adjusted(-1, -1, 1, 1), [&](int x, int y) { framed += orange(x, y); });
    QVERIFY(ring > 0);
    QCOMPARE(framed, ring);
    if (twoPages) {
        framed = 0;
        const QRect block = Device(m_window->MarkRectAt(0, true));
        QVERIFY(
            ForEachOnOutline(marked, block.adjusted(-1, -1, 1, 1), [&](int x, int y) { framed += orange(x, y); }) > 0);
        QCOMPARE(framed, 0);
    }
    m_window->SetPage(QString());
    m_window.reset();
}

void HitMarksTest::anotherPageDropsTheMarks()
{
    RecordingPrompt prompt;
    ScopedAppPrompt scoped(prompt);
    DocumentWindow window;
    QVERIFY(Show(window));
    window.SetHitMarks({ 2550, 3300, { kBlock }, 0 });
    window.SetPage(m_page); // the page shown already: kept
    QCOMPARE(window.Marks().boxes.size(), 1u);
    const QString other = m_dir.filePath("other.tif");
    WriteTestPage(other.toStdString());
    window.SetPage(other);
    QVERIFY(window.Marks().boxes.empty());
    window.SetHitMarks({ 2550, 3300, { kBlock }, 0 });
    window.SetPage(QString());
    QVERIFY(window.Marks().boxes.empty());
    QVERIFY(prompt.Requests().empty());
}

void HitMarksTest::theCurrentHitStaysInViewAfterARotationOrAnotherFit()
{
    RecordingPrompt prompt;
    ScopedAppPrompt scoped(prompt);
    DocumentWindow window;
    QVERIFY(Show(window));
    window.SetFitMode(ActualSize);
    window.SetHitMarks({ 2550, 3300, { kBlock, kBar }, 0 });
    const auto shown = [&] { return QRectF(window.PageRect()).contains(window.MarkRectAt(0)); };
    QVERIFY(shown());
    QTest::keyClick(&window, Qt::Key_End); // the reader scrolls away freely
    QVERIFY(!shown());
    window.RotateLeft();
    QVERIFY(shown());
    window.RotateLeft(); // upside down: the block at the bottom right
    QVERIFY(shown());
    QTest::keyClick(&window, Qt::Key_Home);
    QVERIFY(!shown());
    window.SetFitMode(ActualSize); // the mode in use: nothing moves
    QVERIFY(!shown());
    window.SetFitMode(FitWidth);
    QVERIFY(shown());
    window.SetPage(QString());
    QVERIFY(prompt.Requests().empty());
}

int main(int argc, char **argv)
{
    if (SCRIB_TEST_SCALE != 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(SCRIB_TEST_SCALE));
    QApplication app(argc, argv);
    HitMarksTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hit_marks_test.moc"
