// The document window's two-page view as the user sees it: two pages painted side by side with
// the window's background between them, a placeholder (and no error box) for a partner that
// cannot be read, a click on the partner asking for it, a drag not, and the exchanged spread.

#include "document_window.h"
#include "recording_prompt.h"
#include "test_pages.h"

#include "page.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The point of a page area at fractions of its size (the page of WriteTestPage has its solid
// block around 0.15, 0.11 and white paper around 0.5, 0.97).
QPoint At(const QRectF &area, double fx, double fy)
{
    return QPointF(area.left() + fx * area.width(), area.top() + fy * area.height()).toPoint();
}

} // namespace

class TwoPageViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_a = m_dir.filePath("a.tif");
        m_b = m_dir.filePath("b.tif");
        WriteTestPage(m_a.toStdString());
        WriteTestPage(m_b.toStdString());
        WriteNotAnImage(m_dir.filePath("bad.tif").toStdString());
    }
    void init()
    {
        m_prompt = std::make_unique<RecordingPrompt>();
        m_scoped = std::make_unique<ScopedAppPrompt>(*m_prompt);
        m_window = std::make_unique<DocumentWindow>();
        m_window->resize(1400, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->SetFitMode(FitWindow);
        m_window->SetTwoPages(true);
    }
    void cleanup()
    {
        m_window->SetPage(QString());
        m_window.reset();
        m_scoped.reset();
        m_prompt.reset();
    }

    void theTwoPagesArePaintedSideBySideAsOneFittedSpread()
    {
        m_window->SetSpread(m_a, m_b, false);
        QCOMPARE(m_window->FileName(), m_a);
        QCOMPARE(m_window->PartnerFileName(), m_b);
        const QRectF current = m_window->CurrentPageArea();
        const QRect page = m_window->PageRect();
        // Fit window on the spread: each page as high as the window, the two and the gap as
        // wide as they get (never wider than the window).
        QVERIFY(std::abs(current.height() - page.height()) <= 1);
        QVERIFY(2 * current.width() + 8 < page.width());
        // The spread is centred: the current (left) page ends a half gap left of the middle.
        QVERIFY(std::abs(current.right() + 4 - page.center().x()) <= 2);
        const QImage shown = m_window->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        const QRectF partner = current.translated(current.width() + 8, 0);
        const int background = qGray(m_window->palette().color(m_window->backgroundRole()).rgb());
        for (const QRectF &area : { current, partner }) {
            QVERIFY(qGray(shown.pixel(At(area, 0.15, 0.11))) < 40); // the block
            QVERIFY(qGray(shown.pixel(At(area, 0.5, 0.97))) > 240); // paper
        }
        // Between the pages the window's own background, not the bitmap.
        const QPoint gap(static_cast<int>(current.right() + 4), static_cast<int>(current.center().y()));
        QCOMPARE(qGray(shown.pixel(gap)), background);
        QVERIFY(m_prompt->Requests().empty());
    }

    void aPartnerThatCannotBeReadShowsAPlaceholderAndNoError()
    {
        m_window->SetSpread(m_a, m_dir.filePath("bad.tif"), true);
        QVERIFY(m_prompt->Requests().empty());
        QCOMPARE(m_window->FileName(), m_a);
        const QRectF current = m_window->CurrentPageArea();
        const QImage shown = m_window->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        const QRectF left = current.translated(-current.width() - 8, 0);
        QVERIFY(left.left() >= 0);
        QVERIFY(std::abs(qGray(shown.pixel(At(left, 0.3, 0.6))) - 224) <= 2); // the placeholder's field
        QVERIFY(qGray(shown.pixel(At(current, 0.15, 0.11))) < 40);
        // Clicking the placeholder asks for nothing.
        QSignalSpy clicked(m_window.get(), &DocumentWindow::PartnerClicked);
        Mouse(m_window.get(), QEvent::MouseButtonPress, At(left, 0.3, 0.6), Qt::LeftButton);
        Mouse(m_window.get(), QEvent::MouseButtonRelease, At(left, 0.3, 0.6), Qt::NoButton);
        QCOMPARE(clicked.count(), 0);
    }

    void aClickOnThePartnerAsksForItAndTheExchangedSpreadStaysInPlace()
    {
        m_window->SetSpread(m_a, m_b, false);
        const QRectF current = m_window->CurrentPageArea();
        const QRectF partner = current.translated(current.width() + 8, 0);
        // Each page's hit marks: a box at the top left of page a, another at the bottom of b.
        const HitMarks onA { 2550, 3300, { { 163, 163, 425, 425 } }, 0 };
        const HitMarks onB { 2550, 3300, { { 1000, 3000, 300, 100 }, { 163, 163, 425, 425 } }, std::nullopt };
        m_window->SetHitMarks(onA);
        m_window->SetPartnerHitMarks(onB);
        QVERIFY(current.contains(m_window->MarkRectAt(0)));
        QVERIFY(partner.contains(m_window->MarkRectAt(0, true)));
        QVERIFY(m_window->MarkRectAt(0, true).top() > partner.center().y());
        QSignalSpy clicked(m_window.get(), &DocumentWindow::PartnerClicked);
        // On the current page: nothing; a drag over the partner: nothing; a click: asked.
        Mouse(m_window.get(), QEvent::MouseButtonPress, At(current, 0.5, 0.5), Qt::LeftButton);
        Mouse(m_window.get(), QEvent::MouseButtonRelease, At(current, 0.5, 0.5), Qt::NoButton);
        Mouse(m_window.get(), QEvent::MouseButtonPress, At(partner, 0.5, 0.5), Qt::LeftButton);
        Mouse(m_window.get(), QEvent::MouseMove, At(partner, 0.5, 0.5) + QPoint(40, 0), Qt::LeftButton);
        Mouse(m_window.get(), QEvent::MouseButtonRelease, At(partner, 0.5, 0.5) + QPoint(40, 0), Qt::NoButton);
        QCOMPARE(clicked.count(), 0);
        Mouse(m_window.get(), QEvent::MouseButtonPress, At(partner, 0.5, 0.5), Qt::LeftButton);
        Mouse(m_window.get(), QEvent::MouseButtonRelease, At(partner, 0.5, 0.5) + QPoint(1, 1), Qt::NoButton);
        QCOMPARE(clicked.count(), 1);
        // The shell then shows the same spread with the other page current: the pages stay.
        const page *before = CurrentPage.get();
        m_window->SetSpread(m_b, m_a, true);
        QCOMPARE(m_window->FileName(), m_b);
        QCOMPARE(m_window->PartnerFileName(), m_a);
        QVERIFY(CurrentPage.get() != before);
        QCOMPARE(m_window->CurrentPageArea(), partner);
        // Each page keeps its marks, now drawn where that page is; the current hit is on the
        // current page only.
        QCOMPARE(m_window->Marks(), onB);
        QCOMPARE(m_window->PartnerMarks().boxes, onA.boxes);
        QVERIFY(!m_window->PartnerMarks().current);
        QVERIFY(partner.contains(m_window->MarkRectAt(0)));
        QVERIFY(current.contains(m_window->MarkRectAt(0, true)));
        // A search's hit marks are drawn on the current page, now the right one: a box over the
        // middle of the page image lies in the middle of that page.
        m_window->SetHitMarks({ 2550, 3300, { { 1175, 1550, 200, 200 } }, std::nullopt });
        const QRectF mark = m_window->MarkRectAt(0);
        QVERIFY(partner.contains(mark));
        QVERIFY(std::abs(mark.center().x() - partner.center().x()) <= 2);
        // Off: the current page alone, the partner and its marks gone.
        m_window->SetTwoPages(false);
        QVERIFY(m_window->PartnerFileName().isEmpty());
        QVERIFY(m_window->PartnerMarks().boxes.empty());
        QCOMPARE(m_window->FileName(), m_b);
        QVERIFY(std::abs(m_window->CurrentPageArea().center().x() - m_window->PageRect().center().x()) <= 2);
    }

private:
    QTemporaryDir m_dir;
    QString m_a;
    QString m_b;
    std::unique_ptr<RecordingPrompt> m_prompt;
    std::unique_ptr<ScopedAppPrompt> m_scoped;
    std::unique_ptr<DocumentWindow> m_window;
};

QTEST_MAIN(TwoPageViewTest)
#include "two_page_view_test.moc"
