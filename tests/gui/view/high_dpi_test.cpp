// The document window on a screen scaled to 200 %: the bitmap is made for the device pixels
// and painted one to one into them, so the page is as sharp as at 100 %; fit sizes and scroll
// steps keep their logical meaning.

#include "document_window.h"
#include "recording_prompt.h"
#include "test_pages.h"

#include "page.h"
#include "page_dib.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void theBitmapIsMadeForDevicePixelsAndPaintedOneToOne();
};

void HighDpiTest::theBitmapIsMadeForDevicePixelsAndPaintedOneToOne()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("page.tif");
    WriteTestPage(path.toStdString());
    RecordingPrompt prompt;
    ScopedAppPrompt scoped(prompt);

    DocumentWindow window;
    QCOMPARE(window.devicePixelRatioF(), 2.0);
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    // 400 x 300 logical beside the bar: 800 x 600 device pixels for the page.
    window.resize(400 + bar + 2 * window.frameWidth(), 300 + 2 * window.frameWidth());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.SetPage(path);
    QVERIFY(prompt.Requests().empty());
    QCOMPARE(window.Ratio(), 2.0);
    QCOMPARE(window.PageRect().size(), QSize(400, 300));
    QCOMPARE(window.BitmapSize(), QSize(800, 1035)); // fit width in device pixels

    // The painted device pixels are the display bitmap made independently for 800 x 1035.
    page reference;
    reference.Gray = true;
    reference.Load(path.toStdString());
    const std::unique_ptr<PageDib> expected = reference.MakeDisplayBitmap(800, -1035, 0);
    const QImage shown = window.grab(window.PageRect()).toImage().convertToFormat(QImage::Format_Grayscale8);
    QCOMPARE(shown.size(), QSize(800, 600));
    int differing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            differing += shown.constScanLine(y)[x]
                != expected->Bits()[static_cast<std::size_t>(y) * expected->RowPitch() + static_cast<std::size_t>(x)];
    QCOMPARE(differing, 0);

    // A key step is 40 logical pixels, 80 in the bitmap; the bar counts device pixels too.
    QTest::keyClick(&window, Qt::Key_Down);
    QCOMPARE(window.ScrollOffset(), QPoint(0, 80));
    QCOMPARE(window.VerticalBar()->value(), 80);
    QCOMPARE(window.VerticalBar()->maximum(), 1035 - 600);

    // Zoom widths are device widths: the zoom limit is still one device pixel per image pixel.
    window.SetFitMode(4); // ActualSize
    QCOMPARE(window.BitmapSize(), QSize(2550, 3300));
    QCOMPARE(window.ZoomPercent(), 100);
    window.SetPage(QString());
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_dpi_test.moc"
