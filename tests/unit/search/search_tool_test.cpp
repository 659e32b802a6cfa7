// scrib-tool search as a user runs it over a database built by scrib-tool mkdb.

#include "catalogue_text.h"
#include "search_fixture.h"
#include "tool_run.h"

#include <gtest/gtest.h>

namespace {

// The tool runs as a separate process, so this fixture needs none of the in-process catalogue or
// word index state. Each test has its own temporary directory with a database built afresh, which
// it may damage without touching the others.
class SearchToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records differ where the cases need it: the third has the search word only in its
        // keywords, the second has quotes in its title and no column, and two call signs differ
        // only after their first five characters.
        MasterSpec mag = PublicationSpec("MAG",
            {
                Article(1, 1995, 3, "A Yagi antenna", "Smith", "John", "W1ABC", "Antennas"),
                Article(2, 1994, 3, "Antenna \"tuners\"", "Smyth", "Jim", "Q1ABC/4"),
                Article(3, 1990, 3, "Simple dipoles", "Smith", "Jim", "Q1ABCX", "Technical", "antenna wire"),
            });
        MasterSpec rev
            = PublicationSpec("REV", { Article(1, 1993, 1, "Antennas reviewed", "Jones", "Ann", "", "Antennas") });
        dir.Write("mag.cat", FormatCatalogueText(mag, "MAG.DAT"));
        dir.Write("rev.cat", FormatCatalogueText(rev, "REV.DAT"));
        const ToolRun mk = Run("mkdb --out " + dir.File("db") + " " + dir.File("mag.cat") + " " + dir.File("rev.cat"));
        // A fatal failure in SetUp keeps the test body from running against a database that was
        // not built.
        ASSERT_EQ(mk.exitCode, 0) << mk.err;
    }
    // The environment text stands before the program in the command line, so it can hold variable
    // assignments or even a change of directory followed by &&.
    ToolRun Run(const std::string &arguments, const std::string &environment = "")
    {
        return RunCommand(environment + " " + std::string(SCRIB_TOOL_PATH) + " " + arguments, dir.File("stderr.txt"));
    }
    ToolRun Search(const std::string &arguments) { return Run("search --db " + dir.File("db") + " " + arguments); }
    TempDir dir;
};

TEST_F(SearchToolTest, OrdersAndFormats)
{
    struct Case {
        const char *args;
        const char *out;
    };
    // Without an order option the results come by title. The four titles also happen to run from
    // 1995 down to 1990, so the second case lists them in the same sequence. The citation format
    // turns quotes inside a title into single ones and leaves out empty fields. A call sign
    // matches up to its slash: q1abc finds Q1ABC/4 but not Q1ABCX. The years 90<94 with month 3
    // leave the records of 1994 and 1990, since the one of 1993 is from January. A search without
    // results still exits with 0.
    const Case cases[] = {
        { "--title antenna",
            "A Yagi antenna\tMAG\t1995\tMarch\t1-2\tSmith, John\tW1ABC\tAntennas\n"
            "Antenna \"tuners\"\tMAG\t1994\tMarch\t1-2\tSmyth, Jim\tQ1ABC/4\t\n"
            "Antennas reviewed\tREV\t1993\tJanuary\t1-2\tJones, Ann\t\tAntennas\n"
            "Simple dipoles\tMAG\t1990\tMarch\t1-2\tSmith, Jim\tQ1ABCX\tTechnical\n" },
        { "--title antenna --order year --desc --format cite",
            "\"A Yagi antenna\" (Antennas), Smith, John, W1ABC, MAG, March 1995, pp. 1-2\r\n"
            "\"Antenna 'tuners',\" Smyth, Jim, Q1ABC/4, MAG, March 1994, pp. 1-2\r\n"
            "\"Antennas reviewed\" (Antennas), Jones, Ann, REV, January 1993, pp. 1-2\r\n"
            "\"Simple dipoles\" (Technical), Smith, Jim, Q1ABCX, MAG, March 1990, pp. 1-2\r\n" },
        { "--title antenna --order found --column Antennas",
            "A Yagi antenna\tMAG\t1995\tMarch\t1-2\tSmith, John\tW1ABC\tAntennas\n"
            "Antennas reviewed\tREV\t1993\tJanuary\t1-2\tJones, Ann\t\tAntennas\n" },
        { "--title antenna --no-column --order author",
            "Antenna \"tuners\"\tMAG\t1994\tMarch\t1-2\tSmyth, Jim\tQ1ABC/4\t\n" },
        { "--last 'Sm*' --first 'J*' --order found",
            "Simple dipoles\tMAG\t1990\tMarch\t1-2\tSmith, Jim\tQ1ABCX\tTechnical\n"
            "A Yagi antenna\tMAG\t1995\tMarch\t1-2\tSmith, John\tW1ABC\tAntennas\n"
            "Antenna \"tuners\"\tMAG\t1994\tMarch\t1-2\tSmyth, Jim\tQ1ABC/4\t\n" },
        { "--call q1abc", "Antenna \"tuners\"\tMAG\t1994\tMarch\t1-2\tSmyth, Jim\tQ1ABC/4\t\n" },
        { "--year '90<94' --month 3 --order call",
            "Antenna \"tuners\"\tMAG\t1994\tMarch\t1-2\tSmyth, Jim\tQ1ABC/4\t\n"
            "Simple dipoles\tMAG\t1990\tMarch\t1-2\tSmith, Jim\tQ1ABCX\tTechnical\n" },
        { "--title zebra", "" },
    };
    for (const auto &c : cases) {
        const ToolRun run = Search(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
}

// The title order follows the locale's collation (loaded by the tool only then) and is the
// order of code units in the C locale.
TEST_F(SearchToolTest, SortsInTheLocalesCollation)
{
    // The byte C9 is a capital E with acute accent in Latin-1. By code unit it comes after Z (5A),
    // while English collation puts it with E, so the two runs must give opposite orders. The
    // second run needs that locale on the machine.
    const MasterSpec loc = PublicationSpec("LOC",
        { Article(1, 1995, 3, "Zebra antenna", "Smith", "Jo"), Article(2, 1995, 3, "\xC9tude antenna", "Roe", "Al") });
    dir.Write("loc.cat", FormatCatalogueText(loc, "LOC.DAT"));
    ASSERT_EQ(Run("mkdb --out " + dir.File("locdb") + " " + dir.File("loc.cat")).exitCode, 0);
    const std::string search = "search --db " + dir.File("locdb") + " --title antenna --format cite";
    const ToolRun plain = Run(search, "LC_ALL=C");
    const ToolRun collated = Run(search, "LC_ALL=en_US.UTF-8");
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(collated.exitCode, 0) << collated.err;
    // Seven bytes cover the opening quote, the five letters of the first word and the space, as
    // the accented letter is a single byte in the output.
    EXPECT_EQ(plain.out.substr(0, 7), "\"Zebra ") << plain.out;
    EXPECT_EQ(collated.out.substr(0, 7), "\"\xC9tude ") << collated.out;
}

TEST_F(SearchToolTest, OnlyPresentUsesMachineIniAndOwnedDiscs)
{
    // A value of the label's name marks the disc owned, whatever its data (MAG_1990=0 too).
    dir.Write("config/machine.ini", "[MAG]\nDisks\\MAG_1995=1\nDisks\\MAG_1990=0\n");
    // The year order is ascending here because --desc is not given, so the 1990 record leads in
    // both runs.
    const std::string config = " --only-present --config-dir " + dir.File("config") + " --order year";
    ToolRun run = Search("--title antenna" + config);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
        "Simple dipoles\tMAG\t1990\tMarch\t1-2\tSmith, Jim\tQ1ABCX\tTechnical\n"
        "A Yagi antenna\tMAG\t1995\tMarch\t1-2\tSmith, John\tW1ABC\tAntennas\n");
    // The file now leaves out the 1990 disc, so in the next run that disc can come only from the
    // --owned option. The other option is written in lower case and still has to match the label
    // REV_1993, and the 1995 disc from the file must stay owned beside them.
    dir.Write("config/machine.ini", "[MAG]\nDisks\\MAG_1995=1\n");
    run = Search("--title antenna --owned rev_1993 --owned MAG_1990" + config);
    EXPECT_EQ(run.out,
        "Simple dipoles\tMAG\t1990\tMarch\t1-2\tSmith, Jim\tQ1ABCX\tTechnical\n"
        "Antennas reviewed\tREV\t1993\tJanuary\t1-2\tJones, Ann\t\tAntennas\n"
        "A Yagi antenna\tMAG\t1995\tMarch\t1-2\tSmith, John\tW1ABC\tAntennas\n");
}

TEST_F(SearchToolTest, ConfigDirectoryFromTheEnvironment)
{
    // Each directory marks a different disc as owned, so the title that comes back tells which of
    // them was read.
    dir.Write("env-config/machine.ini", "[MAG]\nDisks\\MAG_1990=1\n");
    dir.Write("xdg/VELD/Scrib/machine.ini", "[MAG]\nDisks\\MAG_1994=1\n");
    const std::string args = "search --db " + dir.File("db") + " --title antenna --only-present";
    ToolRun run = Run(args, "SCRIB_CONFIG_DIR=" + dir.File("env-config") + " XDG_CONFIG_HOME=" + dir.File("xdg"));
    EXPECT_EQ(run.out, "Simple dipoles\tMAG\t1990\tMarch\t1-2\tSmith, Jim\tQ1ABCX\tTechnical\n") << run.err;
    // A variable that is set but empty counts as not set, so the search for a directory goes on to
    // the next one.
    run = Run(args, "SCRIB_CONFIG_DIR= XDG_CONFIG_HOME=" + dir.File("xdg"));
    EXPECT_EQ(run.out, "Antenna \"tuners\"\tMAG\t1994\tMarch\t1-2\tSmyth, Jim\tQ1ABC/4\t\n") << run.err;
    // With no machine.ini to be found no disc is owned, which gives an empty result and not an
    // error.
    run = Run(args, "SCRIB_CONFIG_DIR= XDG_CONFIG_HOME= HOME=" + dir.File("nohome"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    // A relative XDG_CONFIG_HOME is ignored, as the viewer ignores it: ~/.config it is.
    dir.Write("home/.config/VELD/Scrib/machine.ini", "[MAG]\nDisks\\MAG_1990=1\n");
    // The change of directory makes the relative path lead to the xdg directory written above.
    // Were it used, its 1994 disc would bring up the other title.
    run = Run(args, "cd " + dir.Path() + " && SCRIB_CONFIG_DIR= XDG_CONFIG_HOME=xdg HOME=" + dir.File("home"));
    EXPECT_EQ(run.out, "Simple dipoles\tMAG\t1990\tMarch\t1-2\tSmith, Jim\tQ1ABCX\tTechnical\n") << run.err;
}

TEST_F(SearchToolTest, ExitCodes)
{
    // A stop word, a month alone and no option at all leave nothing to look up, and this has its
    // own exit code, apart from errors (1) and from a search that finds nothing (0). The stop word
    // case needs the intact w2r.bin, so this loop runs before the file is overwritten.
    for (const char *args : { "--title the", "--month 3", "" }) {
        const ToolRun run = Search(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.err, "scrib-tool: nothing to search for\n") << args;
        EXPECT_EQ(run.out, "") << args;
    }
    dir.Write("db/w2r.bin", "W2R?");
    ToolRun bad = Search("--title antenna");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "scrib-tool: w2r.bin invalid\n");
    for (const char *args : { "--title x --order nonsense", "--title x --format xml", "--title x --month 13",
             "--title x --column A --no-column", "--title x --order found --desc" }) {
        const ToolRun run = Search(args);
        EXPECT_EQ(run.exitCode, 1) << args;
        EXPECT_FALSE(run.err.empty()) << args;
    }
    const ToolRun none = Run("search --db " + dir.File("nowhere") + " --title x");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("No VELD data files found"), std::string::npos);
}

} // namespace
