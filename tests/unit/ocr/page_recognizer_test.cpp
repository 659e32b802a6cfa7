// Recognition through the page readers: a small page of known words in a clear 12-point
// font, written as the discs hold pages (Group 4 TIFF), gives those words with boxes where
// they were drawn. A missing language file names the package to install.

#include "gui_scope.h"
#include "ocr_run.h"
#include "page_recognizer.h"
#include "sample_image_writer.h"
#include "temp_dir.h"
#include "xmsg.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

// Draws two lines of known words, spoils them with seeded damage, writes them as a bilevel TIFF
// and checks the words, boxes and line starts that RecognizePageFile returns. One recognizer
// serves all four cases, while picture, damage and directory are made afresh for each. Separate
// tests cover the constructor's error for absent language data and the conversion of UTF-8 to
// Latin-1.
TEST(PageRecognizer, KnownWordsAreFoundWhereTheyWereDrawnOnCleanNoisyAndLowResolutionPages)
{
    struct Case {
        const char *name;
        int dpi;
        double pepper; ///< share of the paper turned to ink, single pixels
        double ragged; ///< share of the pixels on stroke edges flipped
        int specks; ///< 3x3 specks scattered
        int minConfidence;
    };
    const Case cases[] = {
        { "clean, 300 dpi", 300, 0, 0, 0, 50 },
        { "150 dpi, read enlarged: boxes still in page pixels", 150, 0, 0, 0, 50 },
        { "noise thresholded in: smoothed", 300, 0.004, 0.35, 0, 0 },
        { "scattered 3x3 specks: removed", 300, 0, 0, 100, 0 },
    };
    // Comes before the fonts and the painter, since Qt draws text only while a GUI application
    // object exists.
    GuiScope gui;
    PageRecognizer engine;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 12 points are 50 pixels at 300 dpi.
        const double scale = c.dpi / 300.0;
        QImage image(static_cast<int>(1400 * scale), static_cast<int>(260 * scale), QImage::Format_Grayscale8);
        image.fill(255);
        const char *lines[] = { "Antenna tuner with coax baluns", "Resistor 2N2222 frequency" };
        {
            // The painter has its own block so that it has finished with the image before the
            // pixels are copied and changed.
            QPainter p(&image);
            QFont font(QStringLiteral("DejaVu Serif"));
            font.setPixelSize(static_cast<int>(50 * scale));
            p.setFont(font);
            p.setPen(Qt::black);
            // The y given here is the baseline and the letters stand above it, so baselines at 90
            // and 190 go with the word middles near 75 and 175 expected below.
            p.drawText(QPointF(60 * scale, 90 * scale), QString::fromLatin1(lines[0]));
            p.drawText(QPointF(60 * scale, 190 * scale), QString::fromLatin1(lines[1]));
        }
        std::mt19937 rnd(5);
        std::uniform_real_distribution<double> u(0, 1);
        // Ink and edges are judged on this untouched copy; on the page being changed, each flipped
        // pixel would make new edges for its neighbours.
        const QImage clean = image.copy();
        auto inkAt = [&](int x, int y) { return clean.constScanLine(y)[x] < 128; };
        for (int y = 1; y + 1 < image.height(); ++y)
            for (int x = 1; x + 1 < image.width(); ++x) {
                const bool ink = inkAt(x, y);
                const bool edge = inkAt(x + 1, y) != ink || inkAt(x, y + 1) != ink;
                // A paper pixel on an edge gets two chances to flip, first by pepper, then by
                // ragged. With both at 0 nothing flips, as no draw is below 0.
                if ((!ink && u(rnd) < c.pepper) || (edge && u(rnd) < c.ragged))
                    image.scanLine(y)[x] = ink ? 255 : 0;
            }
        for (int k = 0; k < c.specks; ++k) {
            // Taking 3 off keeps the whole speck inside: at width 1400, x is at most 1396 and the
            // last column 1398.
            const int x = static_cast<int>(u(rnd) * (image.width() - 3)),
                      y = static_cast<int>(u(rnd) * (image.height() - 3));
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    image.scanLine(y + dy)[x + dx] = 0;
        }
        TempDir dir;
        const std::string path = dir.File("0001.TIF");
        WriteBilevelTiff(image, path, c.dpi);

        const PageText page = RecognizePageFile(engine, path, { 1995, 3, 1 });
        EXPECT_EQ(page.width, image.width());
        EXPECT_EQ(page.height, image.height());
        for (const char *expected :
            { "Antenna", "tuner", "with", "coax", "baluns", "Resistor", "2N2222", "frequency" }) {
            SCOPED_TRACE(expected);
            const auto it = std::find_if(
                page.words.begin(), page.words.end(), [&](const PageWord &w) { return w.text == expected; });
            ASSERT_NE(it, page.words.end());
            // On its own line, inside the picture.
            const bool first
                = std::count_if(page.words.begin(), it + 1, [](const PageWord &w) { return w.lineStart; }) == 1;
            // The lines lie 100 pixels apart at 300 dpi, so a tolerance of 30 cannot take one for
            // the other; at 150 dpi these become 50 and 15.
            EXPECT_LT(std::abs(it->box.y + it->box.height / 2 - (first ? 75 : 175) * scale), 30 * scale);
            EXPECT_GT(it->box.width, 0);
            EXPECT_LE(it->box.x + it->box.width, page.width);
            EXPECT_GE(it->confidence, c.minConfidence);
        }
        // Two lines, the first word of each starting one.
        ASSERT_FALSE(page.words.empty());
        EXPECT_TRUE(page.words.front().lineStart);
        EXPECT_EQ(std::count_if(page.words.begin(), page.words.end(), [](const PageWord &w) { return w.lineStart; }), 2)
            << page.words.size() << " words";
    }
}

TEST(PageRecognizer, MissingLanguageDataNamesThePackage)
{
    TempDir dir;
    try {
        PageRecognizer engine(dir.Path(), "eng");
        // Reached only if the constructor returns, which would otherwise let the test pass without
        // a check.
        ADD_FAILURE() << "started without language data";
    } catch (const xmsg &e) {
        EXPECT_EQ(std::string(e.what()),
            "Tesseract language data " + dir.File("eng.traineddata")
                + " not found: install the package tesseract-ocr-eng");
    }
}

TEST(PageRecognizer, TextsBecomeLatin1)
{
    EXPECT_EQ(Utf8ToLatin1("caf\xc3\xa9"), "caf\xe9");
    EXPECT_EQ(Utf8ToLatin1("\xe2\x80\x9cQ\xe2\x80\x9d \xe2\x80\x94 it\xe2\x80\x99s"), "\"Q\" - it's");
    EXPECT_EQ(Utf8ToLatin1("\xef\xac\x81le"), "file");
    // Beyond Latin-1, malformed or cut short: dropped.
    EXPECT_EQ(Utf8ToLatin1("a\xe2\x82\xac"
                           "b\xff"
                           "c\xc3"),
        "abc");
}
