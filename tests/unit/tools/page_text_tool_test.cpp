// scrib-tool ocr and search --text as a user runs them on a small archive: one page of known
// words, one damaged page, the rest missing; a second run recognises nothing again; text
// search alone and with catalogue criteria; a damaged index fails the text search with the
// reader's error while the catalogue search still works.

#include "catalogue_text.h"
#include "db_fixture.h"
#include "gui_scope.h"
#include "sample_image_writer.h"
#include "tool_run.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace {

class PageTextToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("mag.cat", FormatCatalogueText(SmallSpec(), "MAG.DAT"));
        ASSERT_EQ(Run("mkdb --out " + dir.File("db") + " " + dir.File("mag.cat")).exitCode, 0);
        std::filesystem::create_directories(dir.File("discs/MAG_1995/MAG/95"));
        std::filesystem::create_directories(dir.File("config"));
        // "Grounding basics" starts on page 12 of 1995/1 (ordinal 16, after C1-C4).
        GuiScope gui;
        QImage image(1500, 300, QImage::Format_Grayscale8);
        image.fill(255);
        {
            // The painter has its own block so that it has finished with the image before the TIFF
            // is written from it.
            QPainter p(&image);
            QFont font(QStringLiteral("DejaVu Serif"));
            // A size in pixels keeps the letters equally large for recognition whatever resolution
            // the image claims; a point size would depend on it.
            font.setPixelSize(50);
            p.setFont(font);
            p.drawText(QPointF(60, 100), QStringLiteral("Grounding rods protect antennas"));
            p.drawText(QPointF(60, 200), QStringLiteral("from lightning and static"));
        }
        WriteBilevelTiff(image, dir.File("discs/MAG_1995/MAG/95/9501016.TIF"));
        // File 017 is ordinal 17, and less the four pages C1 to C4 that is page 13, the one the
        // first test expects to see reported as skipped.
        dir.Write("discs/MAG_1995/MAG/95/9501017.TIF", "II*\0 this is not a page image");
    }

    ToolRun Run(const std::string &arguments, const std::string &env = "")
    {
        return RunCommand(env + " " + std::string(SCRIB_TOOL_PATH) + " " + arguments, dir.File("stderr.txt"));
    }
    ToolRun Ocr(const std::string &env = "", const std::string &options = "")
    {
        return Run("ocr --db " + dir.File("db") + " --config-dir " + dir.File("config") + " --jobs 2 " + options,
            "SCRIB_DISCS_DIR=" + dir.File("discs") + " " + env);
    }
    ToolRun Search(const std::string &arguments) { return Run("search --db " + dir.File("db") + " " + arguments); }

    TempDir dir;
};

} // namespace

TEST_F(PageTextToolTest, OcrCountsWhatItSkipsAndRecognisesOnlyChangedPages)
{
    const ToolRun first = Ocr();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("MAG: 1 pages recognised"), std::string::npos) << first.out;
    // With the one recognised page, the 73 missing and 1 damaged make 75 pages accounted for.
    // Neither missing nor damaged pages make the run fail.
    EXPECT_NE(
        first.out.find("0 unchanged, 73 missing, 1 damaged, 0 resumed, 1 issues without their disc"), std::string::npos)
        << first.out;
    // Standard output carries the summary line alone; the report on the damaged page goes to
    // stderr.
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1);
    EXPECT_NE(first.err.find("MAG 1995/01 page 13: "), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("; skipped"), std::string::npos) << first.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("db/MAG.ptx")));
    // The journal must be gone once a run has finished, leaving just the index.
    EXPECT_FALSE(std::filesystem::exists(dir.File("db/MAG.ptx.journal")));

    const ToolRun again = Ocr();
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("MAG: 0 pages recognised (0 words), 1 unchanged"), std::string::npos) << again.out;

    // A page rewritten (a new modification time) is recognised again.
    std::filesystem::last_write_time(dir.File("discs/MAG_1995/MAG/95/9501016.TIF"),
        std::filesystem::last_write_time(dir.File("discs/MAG_1995/MAG/95/9501016.TIF")) + std::chrono::seconds(5));
    // Only the file's time was moved, by five seconds, and its bytes are the same, so it is the
    // modification time that makes the tool read the page again.
    EXPECT_NE(Ocr().out.find("MAG: 1 pages recognised"), std::string::npos);
}

TEST_F(PageTextToolTest, OcrOfSomeIssuesKeepsThePagesOfTheOthers)
{
    // 1995/1 holds the page of words and the damaged one, 1995/2 nothing; 1994's disc is absent.
    struct Case {
        const char *options;
        int exitCode;
        const char *out;
    };
    const Case cases[] = {
        { "--year 1995 --month 2", 0, "MAG: 0 pages recognised (0 words), 0 unchanged, 31 missing, 0 damaged" },
        { "--year 1994", 0,
            "MAG: 0 pages recognised (0 words), 0 unchanged, 0 missing, 0 damaged, 0 resumed, 1 issues" },
        { "--year 95 --month 1", 0, "MAG: 1 pages recognised" },
        { "--month 1", 0,
            "MAG: 0 pages recognised (0 words), 1 unchanged, 42 missing, 1 damaged, 0 resumed, 0 issues" },
        { "--year 1995-1996 --month 2", 0, "MAG: 0 pages recognised (0 words), 0 unchanged, 31 missing" },
        { "--year 1996", 1, "" },
        { "--year 1995-x", 1, "" },
        { "--month 100", 1, "" },
    };
    for (const auto &c : cases) {
        const ToolRun r = Ocr("", c.options);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.options << ": " << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.options << ": " << r.out;
    }
    // The run of 1995/2 after the page of 1995/1 was recognised left that page in the index.
    const ToolRun all = Ocr();
    EXPECT_NE(all.out.find("MAG: 0 pages recognised (0 words), 1 unchanged"), std::string::npos) << all.out;
    EXPECT_EQ(Search("--text antenna").exitCode, 0);
    EXPECT_NE(Search("--text antenna").out.find("Grounding basics"), std::string::npos);
}

TEST_F(PageTextToolTest, TextSearchAloneAndWithCatalogueCriteria)
{
    ASSERT_EQ(Ocr().exitCode, 0);
    // The singular finds the plural on the page; the page's article is "Grounding basics".
    const ToolRun tsv = Search("--text antenna");
    ASSERT_EQ(tsv.exitCode, 0) << tsv.err;
    EXPECT_EQ(tsv.out.rfind("Grounding basics\tMAG\t1995\tJanuary\t12-14, 20\tSmith, Alan\tW1ABC\t\t12\t1\t", 0), 0u)
        << tsv.out;
    EXPECT_NE(tsv.out.find("protect antennas"), std::string::npos) << tsv.out;

    const ToolRun cite = Search("--text 'lightning rods' --format cite");
    ASSERT_EQ(cite.exitCode, 0) << cite.err;
    EXPECT_EQ(cite.out.rfind("\"Grounding basics,\" Smith, Alan, W1ABC, MAG, January 1995", 0), 0u) << cite.out;
    EXPECT_NE(cite.out.find(", page 12\r\n"), std::string::npos) << cite.out;

    EXPECT_EQ(Search("--text antenna --year 1995 --month 1").out, tsv.out);
    EXPECT_EQ(Search("--text antenna --last smith").out, tsv.out);
    EXPECT_TRUE(Search("--text antenna --year 1994").out.empty());
    EXPECT_TRUE(Search("--text antenna --last Adams").out.empty());
    EXPECT_TRUE(Search("--text 'antenna yagi'").out.empty());
    EXPECT_EQ(Search("--text 'the of'").exitCode, 2);
}

TEST_F(PageTextToolTest, DamagedIndexFailsTheTextSearchOnly)
{
    ASSERT_EQ(Ocr().exitCode, 0);
    // Cutting three bytes off the end leaves most of the index in place, yet the search must
    // reject the file as a whole and name it.
    std::filesystem::resize_file(dir.File("db/MAG.ptx"), std::filesystem::file_size(dir.File("db/MAG.ptx")) - 3);
    const ToolRun text = Search("--text antenna");
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.err.find(dir.File("db/MAG.ptx") + ": page-text index damaged (header)"), std::string::npos)
        << text.err;
    const ToolRun catalogue = Search("--title grounding");
    EXPECT_EQ(catalogue.exitCode, 0) << catalogue.err;
    EXPECT_NE(catalogue.out.find("Grounding basics"), std::string::npos);
    // And a new run refuses to overwrite it rather than losing what it holds.
    const ToolRun ocr = Ocr();
    EXPECT_EQ(ocr.exitCode, 1);
    EXPECT_NE(ocr.err.find("page-text index damaged"), std::string::npos) << ocr.err;
}

TEST_F(PageTextToolTest, PagesInsideADiscImageAreRecognisedAndKnownAgain)
{
    std::filesystem::create_directories(dir.File("images"));
    // The image gets the folder's name as its volume label and the same tree inside, so it can
    // stand in for the folder. xorriso has to be installed, or the test fails here.
    const std::string make = "xorriso -as mkisofs -quiet -V MAG_1995 -o " + dir.File("images/MAG_1995.iso") + " "
        + dir.File("discs/MAG_1995") + " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // Ocr() always points at the discs folder, so this test calls Run() itself with a folder that
    // holds only the image; the page cannot come from the plain files.
    const std::string env = "SCRIB_DISCS_DIR=" + dir.File("images");
    const std::string args = "ocr --db " + dir.File("db") + " --config-dir " + dir.File("config") + " --jobs 1";
    const ToolRun first = Run(args, env);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("MAG: 1 pages recognised"), std::string::npos) << first.out;
    EXPECT_NE(Run(args, env).out.find("MAG: 0 pages recognised (0 words), 1 unchanged"), std::string::npos);
}

TEST_F(PageTextToolTest, MissingLanguageDataIsAnErrorNamingThePackage)
{
    // This folder is never created, and TESSDATA_PREFIX is where Tesseract looks for its language
    // files, so the data is missing even on a machine that has it installed.
    const ToolRun r = Ocr("TESSDATA_PREFIX=" + dir.File("no-tessdata"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("not found: install the package tesseract-ocr-eng"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// A publication without an index answers nothing, which must not read as "no page has the
// word": stderr names it (and an interrupted run); the exit stays 0 while another answered.
TEST_F(PageTextToolTest, PublicationsWithoutAnIndexAreNamed)
{
    MasterSpec other = SmallSpec();
    other.shortName = "OTH";
    dir.Write("oth.cat", FormatCatalogueText(other, "OTH.DAT"));
    ASSERT_EQ(Run("mkdb --out " + dir.File("db") + " " + dir.File("mag.cat") + " " + dir.File("oth.cat")).exitCode, 0);
    const std::string never = "scrib-tool: OTH has no page-text index: its pages were never recognised";
    const std::string stopped = "scrib-tool: OTH has no page-text index yet: its recognition run was interrupted";

    ToolRun none = Search("--text antenna");
    EXPECT_EQ(none.exitCode, 1) << "no publication could answer";
    EXPECT_NE(none.err.find("scrib-tool: MAG has no page-text index"), std::string::npos) << none.err;

    ASSERT_EQ(Run("ocr --db " + dir.File("db") + " --config-dir " + dir.File("config") + " --pub MAG --jobs 2",
                  "SCRIB_DISCS_DIR=" + dir.File("discs"))
                  .exitCode,
        0);
    const ToolRun one = Search("--text antenna");
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_NE(one.out.find("Grounding basics"), std::string::npos) << one.out;
    EXPECT_EQ(one.err.rfind(never, 0), 0u) << one.err;
    EXPECT_EQ(std::count(one.err.begin(), one.err.end(), '\n'), 1) << one.err;

    dir.Write("db/OTH.ptx.journal", "");
    const ToolRun resumed = Search("--text antenna");
    EXPECT_EQ(resumed.exitCode, 0);
    EXPECT_EQ(resumed.err.rfind(stopped, 0), 0u) << resumed.err;
}

// The lock is the database folder's, not a master file's (which mkdb replaces): while a run
// holds it, mkdb and ocr are both refused naming that run, and the files stay as they were.
TEST_F(PageTextToolTest, WhileARunHoldsTheDatabaseMkdbAndOcrAreRefused)
{
    const std::string master = dir.File("db/MAG.DAT");
    const auto before = std::filesystem::last_write_time(master);
    const std::string lockPath = dir.File("db/scrib.lock");
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string holder = "scrib-tool ocr (process 4242)\n";
    ASSERT_EQ(::write(fd, holder.data(), holder.size()), static_cast<ssize_t>(holder.size()));
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::string refused = "scrib-tool: " + dir.File("db")
        + ": scrib-tool ocr (process 4242) is using this database; try again when it "
          "has finished\n";
    const ToolRun mkdb = Run("mkdb --out " + dir.File("db") + " " + dir.File("mag.cat"));
    EXPECT_EQ(mkdb.exitCode, 1);
    EXPECT_EQ(mkdb.err, refused);
    EXPECT_EQ(std::filesystem::last_write_time(master), before);
    const ToolRun ocr = Ocr();
    EXPECT_EQ(ocr.exitCode, 1);
    EXPECT_EQ(ocr.err, refused);
    EXPECT_FALSE(std::filesystem::exists(dir.File("db/MAG.ptx")));
    ::close(fd);

    // Free again: mkdb replaces the master file, and an ocr afterwards runs.
    EXPECT_EQ(Run("mkdb --out " + dir.File("db") + " " + dir.File("mag.cat")).exitCode, 0);
    EXPECT_EQ(Ocr().exitCode, 0);
}
