// scrib-tool print as a user runs it: the pages it writes, and its failures (one line, exit
// 1, no file under the output name).

#include "pdf_readback.h"
#include "print_fixture.h"
#include "temp_dir.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the scrib-tool program against a small archive written for each test and checks its exit
// code, output, error lines and the file it leaves. Print joins the fixture's database, disc and
// config paths with a case's own options and returns the ToolRun that the assertions read. Exit 0
// goes with a full printout, 2 with one that has a page left blank, and 1 with no printout. Each
// test has its own TempDir, so renaming or locking folders in one does not disturb the next.
class PrintToolTest : public ::testing::Test {
protected:
    // The 6 matches the page that has no file: the issue runs C1, C2, 1 to 6, so its sixth page is
    // label 4, the one the tests below expect to be unreadable.
    void SetUp() override { archive = WritePrintArchive(dir.Path(), { 6 }); }

    ToolRun Print(const std::string &arguments, const std::string &out)
    {
        // An empty config folder: automatic drive detection, the default.
        return RunCommand(std::string(SCRIB_TOOL_PATH) + " print --db " + archive.db + " --discs " + archive.discs
                + " --config-dir " + dir.File("config") + " --pub MAG --out " + out + " " + arguments,
            dir.File("stderr.txt"));
    }

    TempDir dir;
    PrintArchive archive;
};

TEST_F(PrintToolTest, PrintsArticlesRangesPagesAndIssues)
{
    // The page count and text checks read the PDF back, so the test ends here without the tools.
    // The failure test below reads no PDF and runs regardless.
    if (!HavePdfTools())
        GTEST_SKIP() << "poppler-utils not installed";
    struct Case {
        const char *arguments;
        int sheets;
        const char *firstFooter;
    };
    // Sheets are counted in issue order: C2-3 covers C2, 1, 2 and 3, hence 4. The label c1 finds
    // C1 although its case differs.
    const Case cases[] = {
        { "--record 1", 3, "Page 2, MAG, January 1995" },
        { "--year 1995 --month 1 --pages C2-3", 4, "Page C2, MAG, January 1995" },
        { "--year 1995 --month 1 --label c1", 1, "Page C1, MAG" },
        { "--year 1995 --month 1 --pages 5-6", 2, "Page 5, MAG" },
    };
    for (const auto &c : cases) {
        // Every case writes to the same name, so a later run must replace the earlier file.
        // Neighbouring cases differ in sheet count, so a stale file would fail the count.
        const std::string out = dir.File("out.pdf");
        const ToolRun run = Print(c.arguments, out);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
        EXPECT_EQ(PdfPageCount(out), c.sheets) << c.arguments;
        EXPECT_NE(PdfText(out, 1).find(c.firstFooter), std::string::npos) << c.arguments;
        EXPECT_EQ(
            run.out, out + ": " + std::to_string(c.sheets) + (c.sheets == 1 ? " sheet" : " sheets") + ", 0 blank\n");
    }
    // The whole issue, with the page whose file is missing left blank: written, exit 2.
    const std::string all = dir.File("all.pdf");
    const ToolRun run = Print("--year 1995 --month 1 --all --paper a4", all);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // The blank page keeps its sheet but carries no image: 8 sheets, 7 images.
    EXPECT_EQ(PdfPageCount(all), 8);
    EXPECT_EQ(PdfImages(all).size(), 7u);
    EXPECT_NE(PdfPageSize(all).find("(A4)"), std::string::npos) << PdfPageSize(all);
    EXPECT_NE(run.err.find("scrib-tool: warning: "), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(PrintToolTest, FailuresAreOneLineExitOneAndLeaveNoFile)
{
    std::filesystem::create_directories(dir.File("locked"));
    std::filesystem::permissions(
        dir.File("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root passes this check despite the missing write permission, and then "cannot write there"
    // could not occur, so that one case is skipped.
    const bool rootIgnoresPermissions = ::access(dir.File("locked").c_str(), W_OK) == 0;
    struct Case {
        const char *arguments;
        const char *out;
        const char *error;
    };
    const Case cases[] = {
        { "--record 99", "x.pdf", "MAG has no record 99" },
        { "--year 1995 --month 2 --all", "x.pdf", "MAG has no issue 1995/2" },
        { "--year 1995 --month 1 --pages C2-7", "x.pdf", "issue 1995/1 has no page 7" },
        { "--year 1995 --month 1 --pages Q1-3", "x.pdf", "issue 1995/1 has no page Q1" },
        { "--year 1995 --month 1 --pages 5-2", "x.pdf", "comes after page" },
        { "--year 1995 --month 1 --label 4", "x.pdf", "no page could be read" }, // its one page is missing
        { "--year 1995 --month 1 --pages 3", "x.pdf", "--pages must be FROM-TO" },
        { "--record 1 --all", "x.pdf", "--record takes no" },
        { "--year 1995 --month 1", "x.pdf", "give --record N" },
        { "--record 1 --paper legal", "x.pdf", "--paper must be letter or a4" },
        { "--record 1", "no/such/dir/x.pdf", "does not exist" },
        { "--record 1", "", "is a folder" }, // the output is the temporary folder itself
        { "--record 1", "locked/x.pdf", "cannot write there" },
    };
    for (const auto &c : cases) {
        if (std::string(c.out) == "locked/x.pdf" && rootIgnoresPermissions)
            continue;
        // An empty name stands for the temporary folder itself, which gives the "is a folder"
        // case.
        const std::string out = std::string(c.out).empty() ? dir.Path() : dir.File(c.out);
        const ToolRun run = Print(c.arguments, out);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.arguments << ": " << run.err;
        // One line; a page that could not be read adds its warning before it.
        const bool pageWarning = run.err.find("warning:") != std::string::npos;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), pageWarning ? 2 : 1)
            << c.arguments << ": " << run.err;
        // The folder exists in any event, so only named outputs can be checked for absence.
        if (!std::string(c.out).empty()) {
            EXPECT_FALSE(std::filesystem::exists(out)) << c.arguments;
        }
    }
    // A FIFO at the output name is refused and left as it is (never opened, never replaced).
    const std::string fifo = dir.File("fifo.pdf");
    // Opening a FIFO for writing normally blocks until a reader appears, and there is none here,
    // so a tool that opened it would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ToolRun run = Print("--record 1", fifo);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("is a FIFO, not a regular file"), std::string::npos) << run.err;
    // symlink_status looks at the entry itself without following links, so a regular file or link
    // put in its place would show.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    // Nothing half-written is left beside the outputs either.
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(PrintToolTest, MissingDiscIsNamedAndNeverAskedFor)
{
    // The data stays in the discs folder under another name, so the error must come from looking
    // for MAG_1995 by name.
    std::filesystem::rename(archive.discs + "/MAG_1995", archive.discs + "/OTHER");
    const std::string out = dir.File("x.pdf");
    const ToolRun run = Print("--record 1", out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the disc MAG_1995 is not in any drive"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PrintToolTest, HelpDescribesTheCommand)
{
    // Print is bypassed because help has to work without a database or any other option.
    const ToolRun run = RunCommand(std::string(SCRIB_TOOL_PATH) + " print --help", dir.File("stderr.txt"));
    EXPECT_EQ(run.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed before the usage line.
    EXPECT_EQ(run.out.rfind("Usage: scrib-tool print --db DIR", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--pages A-B"), std::string::npos);
}

} // namespace
