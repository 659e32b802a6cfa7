// The document window's scroll bar, which paints again the picture it drew last while nothing
// it shows has changed: in every state it looks as a plain scroll bar does.

#include "page_scroll_bar.h"

#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <vector>

namespace {
// Delivers the event straight to the bar, so the real pointer stays where it is and the bar has
// handled the event by the time this returns.
void Hover(QScrollBar &bar, QEvent::Type type, QPoint at)
{
    QHoverEvent event(type, QPointF(at), QPointF(bar.mapToGlobal(at)), QPointF(-1, -1));
    QCoreApplication::sendEvent(&bar, &event);
}
} // namespace

class PageScrollBarTest : public QObject {
    Q_OBJECT
private slots:
    void LooksAsAPlainScrollBarAfterEveryChange();
};

// Puts a PageScrollBar and a plain QScrollBar through one list of changes and compares their
// pictures after each. The steps build on one another, so moving or dropping one changes what the
// later ones test.
void PageScrollBarTest::LooksAsAPlainScrollBarAfterEveryChange()
{
    QWidget top;
    top.resize(120, 420);
    auto *kept = new PageScrollBar(Qt::Vertical, &top);
    auto *plain = new QScrollBar(Qt::Vertical, &top);
    // Equal sizes let the two pictures be compared pixel for pixel; only the x position differs.
    kept->setGeometry(40, 0, 16, 400);
    plain->setGeometry(80, 0, 16, 400);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    struct Step {
        const char *name;
        std::function<void(QScrollBar &)> change;
    };
    // State carries over from step to step: the range 0 to 50 pulls the value down from 400 to 50,
    // and once the bar is 250 high the lower arrow is hovered at y = 245.
    const std::vector<Step> steps {
        { "range and page step", [](QScrollBar &b) { b.setRange(0, 1000), b.setPageStep(300); } },
        { "value", [](QScrollBar &b) { b.setValue(400); } },
        { "the same steps again", [](QScrollBar &b) { b.setPageStep(300), b.setSingleStep(b.singleStep()); } },
        { "smaller range", [](QScrollBar &b) { b.setRange(0, 50); } },
        { "value at the end", [](QScrollBar &b) { b.setValue(b.maximum()); } },
        { "shorter", [](QScrollBar &b) { b.resize(16, 250); } },
        { "wider", [](QScrollBar &b) { b.resize(24, 250); } },
        { "disabled", [](QScrollBar &b) { b.setEnabled(false); } },
        { "enabled", [](QScrollBar &b) { b.setEnabled(true); } },
        { "palette",
            [](QScrollBar &b) {
                QPalette p = b.palette();
                p.setColor(QPalette::Button, Qt::darkRed);
                p.setColor(QPalette::Window, Qt::yellow);
                b.setPalette(p);
            } },
        { "inverted", [](QScrollBar &b) { b.setInvertedAppearance(true); } },
        { "back to the start", [](QScrollBar &b) { b.setValue(0); } },
        { "pointer on the slider", [](QScrollBar &b) { Hover(b, QEvent::HoverEnter, QPoint(8, 30)); } },
        { "pointer on the lower arrow", [](QScrollBar &b) { Hover(b, QEvent::HoverMove, QPoint(8, b.height() - 5)); } },
        { "value with the pointer kept", [](QScrollBar &b) { b.setValue(30); } },
        { "pointer gone", [](QScrollBar &b) { Hover(b, QEvent::HoverLeave, QPoint(-1, -1)); } },
    };
    for (const Step &step : steps) {
        step.change(*kept);
        step.change(*plain);
        // One picture of the plain bar serves both comparisons, as nothing changes between them.
        // QVERIFY2 leaves the function at the first mismatch and reports the step's name.
        const QImage want = plain->grab().toImage();
        // Drawn after the change, then the kept picture painted again.
        QVERIFY2(kept->grab().toImage() == want, step.name);
        QVERIFY2(kept->grab().toImage() == want, step.name);
    }
}

QTEST_MAIN(PageScrollBarTest)
#include "page_scroll_bar_test.moc"
