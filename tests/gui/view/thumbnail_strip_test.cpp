// The thumbnail strip: labels as items, the current page marked, pictures arriving from the
// worker without blocking, a placeholder for a page that cannot be read, click and Enter asking
// for a page, and a new issue replacing the old one.

#include "test_pages.h"
#include "thumbnail_strip.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class ThumbnailStripTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheIssuesPagesAndGoesWhereClicked();
};

void ThumbnailStripTest::showsTheIssuesPagesAndGoesWhereClicked()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestPageSpec small;
    small.width = 850;
    small.height = 1100;
    std::vector<StripPage> pages;
    for (const char *label : { "C1", "1", "2" }) {
        const QString path = dir.filePath(QStringLiteral("%1.tif").arg(label));
        WriteTestPage(path.toStdString(), small);
        pages.push_back({ QString::fromLatin1(label), path });
    }
    pages.push_back({ QStringLiteral("3"), dir.filePath("not-on-this-disc.tif") });

    ThumbnailStrip strip;
    strip.resize(600, 160);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    strip.SetIssue(pages, 1);
    QCOMPARE(strip.count(), 4);
    QCOMPARE(strip.item(0)->text(), QStringLiteral("C1"));
    QCOMPARE(strip.item(3)->text(), QStringLiteral("3"));
    QCOMPARE(strip.currentRow(), 1);
    QTRY_COMPARE(strip.Done(), 4);
    QVERIFY(!strip.item(0)->data(ThumbnailStrip::kFailedRole).toBool());
    QVERIFY(strip.item(3)->data(ThumbnailStrip::kFailedRole).toBool()); // the placeholder stays
    // A picture of the page: dark frame and heading on white.
    const QImage picture
        = strip.item(1)->icon().pixmap(strip.iconSize()).toImage().convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 64;
    QVERIFY(dark > 20);

    QSignalSpy chosen(&strip, &ThumbnailStrip::PageChosen);
    const QRect second = strip.visualItemRect(strip.item(2));
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.takeFirst().at(0).toInt(), 2);
    QCoreApplication::processEvents(); // the click is over
    strip.setFocus();
    strip.setCurrentRow(0);
    QTest::keyClick(&strip, Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.last().at(0).toInt(), 0);

    strip.SetCurrent(3);
    QCOMPARE(strip.currentRow(), 3);
    // Another issue replaces this one; nothing of the old one arrives in it.
    strip.SetIssue({ pages[0], pages[1] }, 0);
    QCOMPARE(strip.count(), 2);
    QTRY_COMPARE(strip.Done(), 2);
    QTest::qWait(50);
    QCOMPARE(strip.Done(), 2);
    strip.SetIssue({}, 0);
    QCOMPARE(strip.count(), 0);
}

QTEST_MAIN(ThumbnailStripTest)
#include "thumbnail_strip_test.moc"
