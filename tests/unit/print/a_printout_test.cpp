// The article printout: its page numbering (dialog info, MapPage, HasPage), the screen page
// it releases and restores, the disc rule's abort, and whole jobs printed to PDF and read
// back from outside (page count, image size and resolution, placement, footer text).

#include "a_printout.h"
#include "catalogue.h"
#include "database_directory.h"
#include "page.h"
#include "pdf_output.h"
#include "pdf_readback.h"
#include "print_discs.h"
#include "print_document.h"
#include "print_fixture.h"
#include "print_job.h"
#include "publication.h"
#include "rec.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class FakeDiscs final : public PrintDiscs {
public:
    bool FindDiscForPrinting(const std::optional<std::string> &label) override
    {
        asked.push_back(label);
        return found;
    }
    std::optional<std::string> PrintRoot() const override { return root; }
    bool found = true;
    std::optional<std::string> root;
    std::vector<std::optional<std::string>> asked;
};

Rec RecordOf(int index)
{
    Rec rec;
    EXPECT_TRUE(rec.Parse(0, PrintSpec().records[std::size_t(index)]));
    return rec;
}

class PrintoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive = WritePrintArchive(dir.Path(), { 6 }); // label 4 has no page file
        Catalogue::Instance().Clear();
        SetDatabaseDirectory(archive.db);
        pub = &Catalogue::Instance().Add("MAG.DAT");
        issue = pub->FindPart(1995, 1);
        ASSERT_NE(issue, nullptr);
        discs.root = archive.disc;
    }
    void TearDown() override
    {
        Catalogue::Instance().Clear();
        SetDatabaseDirectory("");
    }

    std::string Pdf(const std::string &name) const { return dir.File(name); }

    // Prints `range` of `printout` to a letter-sized PDF; the outcome, the file committed
    // only when a sheet was printed.
    PrintJobOutcome PrintToPdf(APrintout &printout, const PrintJobRange &range, const std::string &path)
    {
        PdfOutput pdf(path, PdfPaper::Letter(), PrintoutDocumentInfo(printout));
        const PrintJobOutcome outcome = RunPrintJob(printout, pdf.Canvas(), range);
        if (outcome.sheets > 0)
            pdf.Commit();
        return outcome;
    }

    TempDir dir;
    PrintArchive archive;
    Publication *pub = nullptr;
    const Part *issue = nullptr;
    FakeDiscs discs;
    RecordingPrintMessages messages;
};

TEST_F(PrintoutTest, DialogInfoAndPageMappingFollowArticleMode)
{
    const Rec yagi = RecordOf(0); // 2, 3, 5 -> ordinals 4, 5, 7
    APrintout withArticle(*pub, *issue, 5, &yagi, discs, messages);
    std::int32_t minPage = 0, maxPage = 0, selFrom = -1, selTo = -1;
    withArticle.GetDialogInfo(minPage, maxPage, selFrom, selTo);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, 8);
    EXPECT_EQ(selFrom, 1);
    EXPECT_EQ(selTo, 3);
    APrintout noArticle(*pub, *issue, 5, nullptr, discs, messages);
    selFrom = selTo = -1;
    noArticle.GetDialogInfo(minPage, maxPage, selFrom, selTo);
    EXPECT_EQ(maxPage, 8);
    EXPECT_EQ(selFrom, -1); // left as it was
    EXPECT_EQ(selTo, -1);

    struct Case {
        bool articleMode;
        std::int32_t n;
        std::int32_t mapped;
        bool has;
    };
    const Case cases[] = {
        { true, 1, 4, true },
        { true, 2, 5, true }, // page 2 of the job: the article's second label
        { true, 3, 7, true },
        { true, 4, -1, false }, // beyond the article
        { false, 1, 1, true },
        { false, 8, 8, true },
        { false, 9, 9, false }, // beyond the issue
        { false, 0, 0, false },
    };
    for (const auto &c : cases) {
        withArticle.ArticleMode = c.articleMode;
        EXPECT_EQ(withArticle.MapPage(c.n), c.mapped) << c.articleMode << " " << c.n;
        EXPECT_EQ(withArticle.HasPage(c.n), c.has) << c.articleMode << " " << c.n;
    }
}

TEST_F(PrintoutTest, NoPagesWhenTheDiscIsCancelledOrThePrinterCannotDrawImages)
{
    discs.found = false;
    APrintout printout(*pub, *issue, 1, nullptr, discs, messages);
    printout.BeginPrinting();
    ASSERT_EQ(discs.asked.size(), 1u);
    EXPECT_EQ(discs.asked[0], "MAG_1995");
    EXPECT_TRUE(printout.Aborted());
    EXPECT_FALSE(printout.HasPage(1));
    // A whole job: nothing printed, so no file.
    const std::string path = Pdf("cancelled.pdf");
    EXPECT_EQ(PrintToPdf(printout, { 1, 8 }, path).sheets, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(messages.texts.empty());

    discs.found = true;
    APrintout incapable(*pub, *issue, 1, nullptr, discs, messages);
    incapable.BeginPrinting();
    incapable.SetPrintParams(nullptr, false);
    EXPECT_FALSE(incapable.HasPage(1));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "The selected printer is incapable of printing the image.");
}

TEST_F(PrintoutTest, ScreenPageIsReleasedForTheJobAndRestoredAfter)
{
    std::unique_ptr<page> screen = std::make_unique<page>(archive.PagePath(3));
    screen->Gray = true;
    APrintout printout(*pub, *issue, 3, nullptr, discs, messages, &screen);
    printout.BeginPrinting();
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(printout.SavedFileName(), archive.PagePath(3));
    printout.EndPrinting();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->FileName(), archive.PagePath(3));
    EXPECT_TRUE(screen->Gray);
    EXPECT_TRUE(screen->HasImage());

    // The page went away meanwhile: no page object, and nobody is told.
    APrintout again(*pub, *issue, 3, nullptr, discs, messages, &screen);
    again.BeginPrinting();
    std::filesystem::remove(archive.PagePath(3));
    again.EndPrinting();
    EXPECT_EQ(screen, nullptr);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PrintoutTest, PagePathIsTheDriveRootAndTheIssuesFileName)
{
    APrintout printout(*pub, *issue, 1, nullptr, discs, messages);
    EXPECT_EQ(printout.PagePath(3), archive.PagePath(3));
    discs.root.reset(); // no current drive: the relative name alone
    EXPECT_EQ(printout.PagePath(3), "MAG/9501003.TIF");
}

TEST_F(PrintoutTest, ArticlePrintedToPdfAtTrueSizeCentredWithFooters)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages, pdftotext, pdftoppm) not installed";
    const Rec yagi = RecordOf(0);
    APrintout printout(*pub, *issue, 4, &yagi, discs, messages);
    printout.ArticleMode = true;
    const std::string path = Pdf("article.pdf");
    const PrintJobOutcome outcome = PrintToPdf(printout, { 1, 3 }, path);
    EXPECT_EQ(outcome.sheets, 3);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_TRUE(messages.texts.empty());

    EXPECT_EQ(PdfPageCount(path), 3);
    EXPECT_NE(PdfPageSize(path).find("612 x 792"), std::string::npos) << PdfPageSize(path);
    const std::vector<PdfImage> images = PdfImages(path);
    ASSERT_EQ(images.size(), 3u);
    for (const PdfImage &im : images) {
        // 600 x 750 pixels placed at 100 per inch: 6 x 7.5 in, as the file states; the page's
        // Group 4 data as it is.
        EXPECT_EQ(im.encoding, "ccitt");
        EXPECT_EQ(im.width, 600);
        EXPECT_EQ(im.height, 750);
        EXPECT_EQ(im.xPpi, 100);
        EXPECT_EQ(im.yPpi, 100);
        EXPECT_EQ(im.color, "gray");
        EXPECT_EQ(im.bitsPerComponent, 1);
    }
    const char *labels[] = { "2", "3", "5" };
    for (int sheet = 1; sheet <= 3; ++sheet)
        EXPECT_NE(PdfText(path, sheet)
                      .find(std::string("Page ") + labels[sheet - 1]
                          + ", MAG, January 1995, published by The Veldmark Publishing Guild, Inc."),
            std::string::npos)
            << PdfText(path, sheet);

    // At 40 dpi: the image's left edge at (8.5 - 6) / 2 = 1.25 in (column 50), its top at
    // (11 - 7.5) / 2 = 1.75 in (row 70); the test page's frame starts 30 pixels (0.3 in) inside
    // it and ends 30 pixels before its right and bottom edges.
    const GrayRender r = RenderPdfPage(path, 1, 40, dir.Path());
    ASSERT_EQ(r.width, 340);
    ASSERT_EQ(r.height, 440);
    EXPECT_NEAR(r.FirstColumnWith(200), 62, 1);
    EXPECT_NEAR(r.LastColumnWith(200), 277, 1);
    EXPECT_NEAR(r.FirstRowWith(150), 82, 1);
    EXPECT_NEAR(r.LastRowWith(150), 357, 1);
    // The footer: dark pixels half a line below the image's bottom (9.25 in, row 370), from
    // the image's left edge on.
    bool footer = false;
    for (int y = 370; y < 380; ++y)
        for (int x = 50; x < 70; ++x)
            footer = footer || r.Dark(x, y);
    EXPECT_TRUE(footer);
}

TEST_F(PrintoutTest, APdfKeepsTheFooterAQuarterInchInsideAndNamesTheArticle)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages, pdftotext, pdftoppm) not installed";
    // A page that fills the letter sheet: the footer would sit on its last line at x = 0.
    WriteTestPage(archive.PagePath(4), TestPageSpec { 2550, 3300, 300.0F, 4 });
    const Rec yagi = RecordOf(0);
    APrintout printout(*pub, *issue, 4, &yagi, discs, messages);
    printout.ArticleMode = true;
    const std::string path = Pdf("full.pdf");
    ASSERT_EQ(PrintToPdf(printout, { 1, 2 }, path).sheets, 2);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const PdfBox footer = PdfWordsBox(path, sheet);
        EXPECT_GE(footer.xMin, 18.0) << sheet; // 0.25 in = 18 pt
        EXPECT_LE(footer.yMax, 792.0 - 18.0) << sheet;
    }
    // The small page of sheet 2 keeps its footer at its left edge (1.25 in), half a line (74 of
    // 1200 per inch) below its bottom (9.25 in).
    EXPECT_NEAR(PdfWordsBox(path, 2).xMin, 1.25 * 72, 1.0);
    EXPECT_NEAR(PdfWordsBox(path, 2).yMin, 9.25 * 72 + 74.0 * 72 / 1200, 2.0);

    EXPECT_EQ(PdfInfo(path, "Title"), "A Yagi");
    EXPECT_EQ(PdfInfo(path, "Author"), "John Smith, W1ABC");
    EXPECT_EQ(PdfInfo(path, "Subject"), "Monthly Antenna Gazette, January 1995, page 2");
}

TEST_F(PrintoutTest, TheNameAndInformationOfAPrintoutComeFromItsArticleOrIssue)
{
    Rec whole = RecordOf(0); // what a Browse choice of the issue makes of the current article
    whole.SetStartPageNumber(0);
    whole.SetPageList("");
    RecordSpec oddSpec { 9, 1995, 1, "C2", "", "Dipoles: \"Why?\" / How <Part 1>   now.", "", "", "", "", "" };
    Rec odd;
    ASSERT_TRUE(odd.Parse(0, oddSpec.Line()));
    RecordSpec untitledSpec { 8, 1995, 1, "3", "", "", "Workbench", "", "Ann", "", "" };
    Rec untitled;
    ASSERT_TRUE(untitled.Parse(0, untitledSpec.Line()));
    const Rec yagi = RecordOf(0);
    struct Case {
        const char *name;
        const Rec *article;
        const char *file;
        const char *title;
        const char *author;
        const char *subject;
    };
    const Case cases[] = {
        { "article", &yagi, "MAG 1995-01 p2 A Yagi.pdf", "A Yagi", "John Smith, W1ABC",
            "Monthly Antenna Gazette, January 1995, page 2" },
        { "unsafe characters", &odd, "MAG 1995-01 pC2 Dipoles- -Why-- - How -Part 1- now.pdf",
            "Dipoles: \"Why?\" / How <Part 1>   now.", "", "Monthly Antenna Gazette, January 1995, page C2" },
        { "no title: the column", &untitled, "MAG 1995-01 p3 Workbench.pdf", "Workbench", "Ann",
            "Monthly Antenna Gazette, January 1995, page 3" },
        { "the whole issue", &whole, "MAG 1995-01.pdf", "Monthly Antenna Gazette, January 1995", "",
            "Monthly Antenna Gazette, January 1995" },
        { "no article", nullptr, "MAG 1995-01.pdf", "Monthly Antenna Gazette, January 1995", "",
            "Monthly Antenna Gazette, January 1995" },
    };
    for (const Case &c : cases) {
        APrintout printout(*pub, *issue, 1, c.article, discs, messages);
        EXPECT_EQ(SuggestedPdfFileName(printout), c.file) << c.name;
        const PdfDocumentInfo info = PrintoutDocumentInfo(printout);
        EXPECT_EQ(info.title, c.title) << c.name;
        EXPECT_EQ(info.author, c.author) << c.name;
        EXPECT_EQ(info.subject, c.subject) << c.name;
    }
}

TEST_F(PrintoutTest, UnreadablePagesLeaveBlankSheetsAndTheRestPrints)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils not installed";
    // Ordinals 5 to 8: label 3, then 4 whose file is missing, then 5 damaged, then 6.
    std::filesystem::resize_file(archive.PagePath(7), 60);
    APrintout printout(*pub, *issue, 5, nullptr, discs, messages);
    const std::string path = Pdf("gaps.pdf");
    const PrintJobOutcome outcome = PrintToPdf(printout, { 5, 8 }, path);
    EXPECT_EQ(outcome.sheets, 4);
    ASSERT_EQ(messages.texts.size(), 2u);
    for (const std::string &text : messages.texts)
        EXPECT_FALSE(text.empty());
    EXPECT_EQ(PdfPageCount(path), 4);
    const std::vector<PdfImage> images = PdfImages(path);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(images[1].page, 4);
    EXPECT_EQ(PdfText(path, 2).find("Page"), std::string::npos); // blank: no footer either
    EXPECT_NE(PdfText(path, 4).find("Page 6, MAG"), std::string::npos);

    // An article that lists a page the issue lacks: that sheet blank, with a message naming it.
    messages.texts.clear();
    const Rec lost = RecordOf(2); // 2, 9
    APrintout article(*pub, *issue, 4, &lost, discs, messages);
    article.ArticleMode = true;
    EXPECT_EQ(PrintToPdf(article, { 1, 2 }, Pdf("lost.pdf")).sheets, 2);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "The issue has no page 9");
}

TEST_F(PrintoutTest, DiscTakenAwayMidJobLeavesTheRestBlankWithAMessageEach)
{
    struct TakeDiscAway final : PrintJobObserver {
        bool PageStarting(std::int32_t n) override
        {
            if (n == 3)
                std::filesystem::rename(disc, disc + ".gone");
            return false;
        }
        std::string disc;
    } observer;
    observer.disc = archive.discs + "/MAG_1995";
    APrintout printout(*pub, *issue, 1, nullptr, discs, messages);
    PdfOutput pdf(Pdf("taken.pdf"), PdfPaper::Letter(), printout.Title());
    const PrintJobOutcome outcome = RunPrintJob(printout, pdf.Canvas(), { 1, 4 }, &observer);
    EXPECT_EQ(outcome.sheets, 4);
    EXPECT_FALSE(outcome.cancelled);
    // Pages 3 and 4 could not be read: one message each, naming the file.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_NE(messages.texts[0].find("9501003"), std::string::npos) << messages.texts[0];
    EXPECT_NE(messages.texts[1].find("9501004"), std::string::npos) << messages.texts[1];
    pdf.Commit();
    if (HavePdfTools()) {
        EXPECT_EQ(PdfPageCount(Pdf("taken.pdf")), 4);
        EXPECT_EQ(PdfImages(Pdf("taken.pdf")).size(), 2u);
    }
}

TEST_F(PrintoutTest, CopiesCollatedOrNot)
{
    APrintout printout(*pub, *issue, 3, nullptr, discs, messages);
    struct Observer final : PrintJobObserver {
        bool PageStarting(std::int32_t n) override
        {
            pages.push_back(n);
            return cancelAt != 0 && n == cancelAt;
        }
        std::vector<std::int32_t> pages;
        std::int32_t cancelAt = 0;
    };
    PdfOutput pdf(Pdf("copies.pdf"), PdfPaper::Letter(), "x");
    Observer collated;
    EXPECT_EQ(RunPrintJob(printout, pdf.Canvas(), { 3, 4, 2, true }, &collated).sheets, 4);
    EXPECT_EQ(collated.pages, (std::vector<std::int32_t> { 3, 4, 3, 4 }));
    Observer grouped;
    EXPECT_EQ(RunPrintJob(printout, pdf.Canvas(), { 3, 4, 2, false }, &grouped).sheets, 4);
    EXPECT_EQ(grouped.pages, (std::vector<std::int32_t> { 3, 3, 4, 4 }));
    Observer cancelling;
    cancelling.cancelAt = 4;
    const PrintJobOutcome cancelled = RunPrintJob(printout, pdf.Canvas(), { 3, 5 }, &cancelling);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.sheets, 1);
}

TEST_F(PrintoutTest, OutputThatCannotBeWrittenFailsBeforeAnyPage)
{
    EXPECT_THROW(PdfOutput(dir.File("no/such/folder/x.pdf"), PdfPaper::A4(), "x"), std::exception);
    EXPECT_THROW(PdfOutput(dir.Path(), PdfPaper::A4(), "x"), std::exception);
    // A finished job replaces the file in one step; a job given up leaves the old file alone.
    const std::string path = Pdf("kept.pdf");
    std::ofstream(path) << "old";
    {
        PdfOutput unfinished(path, PdfPaper::A4(), "x");
    }
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3); // db, discs, kept: no temp
}

} // namespace
