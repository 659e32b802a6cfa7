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

TEST(PageRecognizer, KnownWordsOfASmallPageAreFoundWhereTheyWereDrawn)
{
    GuiScope gui;
    // 12 points at 300 dpi are 50 pixels.
    QImage image(1400, 260, QImage::Format_Grayscale8);
    image.fill(255);
    const char *lines[] = { "Antenna tuner with coax baluns", "Resistor 2N2222 frequency" };
    {
        QPainter p(&image);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(50);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(60, 90), QString::fromLatin1(lines[0]));
        p.drawText(QPointF(60, 190), QString::fromLatin1(lines[1]));
    }
    TempDir dir;
    const std::string path = dir.File("0001.TIF");
    WriteBilevelTiff(image, path);

    PageRecognizer engine;
    const PageText page = RecognizePageFile(engine, path, { 1995, 3, 1 });
    EXPECT_EQ(page.width, 1400);
    EXPECT_EQ(page.height, 260);
    for (const char *expected : { "Antenna", "tuner", "with", "coax", "baluns", "Resistor", "2N2222", "frequency" }) {
        SCOPED_TRACE(expected);
        const auto it
            = std::find_if(page.words.begin(), page.words.end(), [&](const PageWord &w) { return w.text == expected; });
        ASSERT_NE(it, page.words.end());
        // On its own line, inside the picture, and believed.
        const bool first = it - page.words.begin() < 5;
        EXPECT_LT(std::abs(it->box.y + it->box.height / 2 - (first ? 75 : 175)), 30);
        EXPECT_GT(it->box.width, 0);
        EXPECT_GT(it->confidence, 50);
    }
}

TEST(PageRecognizer, MissingLanguageDataNamesThePackage)
{
    TempDir dir;
    try {
        PageRecognizer engine(dir.Path(), "eng");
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
