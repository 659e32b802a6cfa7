// scrib-tool text over an index written by the index writer (nothing is recognised): the plain
// text in reading order with its blocks, ALTO 4 that the ALTO 4.4 schema accepts (checked with
// xmllint against the schema in ../shared beside the source tree, as CI lays it out; set
// SCRIB_SHARED_DIR to use another copy), for both versions of the index.

#include "catalogue.h"
#include "catalogue_text.h"
#include "database_directory.h"
#include "db_fixture.h"
#include "page_text_writer.h"
#include "page_word_roots.h"
#include "stop_file.h"
#include "tool_run.h"
#include "word_root_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Writes a page-text index with the program's own library inside the test process, then runs the
// real tool on it and reads the exported files. The fixture builds the database with mkdb,
// WriteIndex adds an index of one page beside it, and Text exports to the folder "out". WriteIndex
// also sets state shared by the whole process, which TearDown clears again.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A variable that is set but empty counts as unset, so the folder beside the source tree is used.
// With the variable set to /opt/shared the result is /opt/shared/alto/alto-4-4.xsd.
std::string Schema()
{
    const char *shared = std::getenv("SCRIB_SHARED_DIR");
    return (shared && *shared ? std::string(shared) : std::string(SCRIB_SOURCE_DIR) + "/../shared")
        + "/alto/alto-4-4.xsd";
}

PageWord Word(std::string text, WordBox box, std::uint8_t confidence = 95, bool line = false, bool block = false,
    std::vector<std::string> alternatives = {})
{
    PageWord w { std::move(text), box, confidence };
    // The start of a block is also the start of a line, so a caller that passes block need not
    // rely on line being set too.
    w.lineStart = line || block;
    w.blockStart = block;
    w.alternatives = std::move(alternatives);
    return w;
}

class TextToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("mag.cat", FormatCatalogueText(SmallSpec(), "MAG.DAT"));
        ASSERT_EQ(Run("mkdb --out " + dir.File("db") + " " + dir.File("mag.cat")).exitCode, 0);
    }
    void TearDown() override
    {
        // These objects outlive the fixture, while the database directory they were used with
        // belongs to this test alone.
        WordRootTable::Reset();
        StopFile::Instance().Reset();
        Catalogue::Instance().Clear();
        SetDatabaseDirectory("");
    }

    // One page (1995/1, ordinal 16, printed page 12): a heading line, then a block of two lines.
    void WriteIndex(std::uint32_t version)
    {
        PageText page;
        // Ordinal 16 gives the file name 9501016. The four cover pages come first, so the printed
        // number is 16 - 4 = 12.
        page.key = { 1995, 1, 16 };
        page.width = 1500;
        page.height = 900;
        page.source = { 1234, 5678 };
        // The words cover the awkward cases: characters that XML must escape, a word with an
        // alternative reading, and an e with an acute accent as the single byte E9, which the
        // export has to turn into the two UTF-8 bytes C3 A9.
        page.words = {
            Word("Grounding", { 60, 60, 300, 60 }, 96, true, true),
            Word("&", { 380, 60, 40, 60 }, 91),
            Word("<rods>", { 440, 60, 200, 60 }, 30, false, false, { "rods" }),
            Word("\"Caf\xe9\"", { 60, 300, 150, 40 }, 88, true, true),
            Word("tips", { 230, 300, 100, 40 }, 95),
            Word("second", { 60, 350, 160, 40 }, 95, true),
            Word("line", { 240, 350, 100, 40 }, 95),
        };
        // The directory is set and both shared objects are reset before the index is built, so
        // that it is made against this test's database.
        SetDatabaseDirectory(dir.File("db"));
        WordRootTable::Reset();
        StopFile::Instance().Reset();
        PageWordRoots roots;
        // The file name is the same for both versions, so a second call replaces the index of the
        // first.
        dir.Write("db/MAG.ptx", BuildPageTextIndex({ StorePage(page, version) }, roots, version));
    }

    ToolRun Run(const std::string &arguments)
    {
        return RunCommand(std::string(SCRIB_TOOL_PATH) + " " + arguments, dir.File("stderr.txt"));
    }
    ToolRun Text(const std::string &more = "")
    {
        return Run("text --db " + dir.File("db") + " --out " + dir.File("out") + " " + more);
    }

    TempDir dir;
};

} // namespace

TEST_F(TextToolTest, PlainTextAndAltoInReadingOrderForBothVersions)
{
    const bool haveXmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
    const bool haveSchema = fs::exists(Schema());
    for (std::uint32_t version : { kWordsVersion1, kWordsVersion2 }) {
        SCOPED_TRACE(version);
        // Without this the second round could pass on files left by the first.
        fs::remove_all(dir.File("out"));
        WriteIndex(version);
        const ToolRun run = Text();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "MAG: 1 pages\n");
        // Version 1 has no lines: they come back from the boxes, the same as recognised.
        EXPECT_EQ(
            ReadFile(dir.File("out/MAG/95/9501016.txt")), "Grounding & <rods>\n\n\"Caf\xc3\xa9\" tips\nsecond line\n");
        const std::string alto = ReadFile(dir.File("out/MAG/95/9501016.xml"));
        // The boxes of blocks and lines are the union of their words' boxes. Block B2 runs from x
        // 60 to 240 + 100 = 340 and from y 300 to 350 + 40 = 390, hence 280 by 90. Line numbers
        // run on across blocks, so the second line of B2 is L3. A confidence of 91 is written as
        // 0.91.
        for (const char *part : { "<MeasurementUnit>pixel</MeasurementUnit>", "<fileName>MAG/95/9501016.TIF</fileName>",
                 "PHYSICAL_IMG_NR=\"16\" PRINTED_IMG_NR=\"12\" WIDTH=\"1500\" HEIGHT=\"900\"",
                 "<TextBlock ID=\"B2\" HPOS=\"60\" VPOS=\"300\" WIDTH=\"280\" HEIGHT=\"90\">",
                 "<TextLine ID=\"L3\" HPOS=\"60\" VPOS=\"350\" WIDTH=\"280\" HEIGHT=\"40\">",
                 "CONTENT=\"&amp;\" HPOS=\"380\" VPOS=\"60\" WIDTH=\"40\" HEIGHT=\"60\" WC=\"0.91\"",
                 "CONTENT=\"&quot;Caf\xc3\xa9&quot;\"", "CONTENT=\"&lt;rods&gt;\"" })
            EXPECT_NE(alto.find(part), std::string::npos) << part << "\n" << alto;
        // Comparing the two truth values checks both directions: version 2 must export the
        // alternative and version 1 must not.
        EXPECT_EQ(alto.find("<ALTERNATIVE>rods</ALTERNATIVE>") != std::string::npos, version == kWordsVersion2);
        if (!haveXmllint || !haveSchema)
            continue;
        const ToolRun check = RunCommand(
            "xmllint --noout --schema " + Schema() + " " + dir.File("out/MAG/95/9501016.xml"), dir.File("xmllint.txt"));
        EXPECT_EQ(check.exitCode, 0) << check.err << alto;
    }
    // The skip comes after the loop, so the text and ALTO checks have run for both versions by
    // then. A failure among them still fails the test.
    if (!haveXmllint)
        GTEST_SKIP()
            << "xmllint not installed (package libxml2-utils): the ALTO files were not checked against the schema";
    if (!haveSchema)
        GTEST_SKIP() << Schema() << " not found: the ALTO files were not checked against the schema";
}

TEST_F(TextToolTest, FormatYearAndMissingOrDamagedIndexes)
{
    const ToolRun none = Text();
    // A publication without an index is reported on standard output and is no error, unlike the
    // damaged index at the end, which gives exit code 1.
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "MAG: no page-text index (scrib-tool ocr)\n");

    WriteIndex(kWordsVersion2);
    ASSERT_EQ(Text("--format text").exitCode, 0);
    EXPECT_TRUE(fs::exists(dir.File("out/MAG/95/9501016.txt")));
    EXPECT_FALSE(fs::exists(dir.File("out/MAG/95/9501016.xml")));
    // The text file from the run before has to go, or the check after the 1994 export would find
    // it. The index holds a page of 1995 only, so that export has 0 pages.
    fs::remove_all(dir.File("out"));
    EXPECT_EQ(Text("--year 1994").out, "MAG: 0 pages\n");
    EXPECT_FALSE(fs::exists(dir.File("out/MAG/95/9501016.txt")));
    EXPECT_NE(Text("--format pdf").exitCode, 0);

    // The file is present but its header is not valid, so it must be reported as damaged and not
    // treated as a missing index.
    dir.Write("db/MAG.ptx", "SCRIBPTX and nothing else");
    const ToolRun damaged = Text();
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.err.find("MAG.ptx: page-text index damaged (header)"), std::string::npos) << damaged.err;
}
