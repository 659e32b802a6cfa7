// scrib-tool as a user runs it: exit codes, output lines and one-line errors.

#include "catalogue_text.h"
#include "db_fixture.h"
#include "disc_image_writer.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Tests the built command-line program from outside, through its exit code, its two output streams
// and the files it leaves. The fixture has mkdb build a small database in a temporary folder, and
// the tests then point other commands at it. RunTool starts the program and passes one stderr file
// name for its calls. Tests that need another state write their own catalogues, settings or images
// into the same folder, and ReadFile fetches whole files for byte comparison.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives a marker text, so it does not compare equal to an empty
    // file.
    if (!in)
        return "(missing)";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The arguments are pasted into one command line, so spaces separate them and quoting is left to
// the caller: a path with a space in it would arrive as two arguments.
ToolRun RunTool(const std::string &arguments, const TempDir &dir)
{
    return RunCommand(std::string(SCRIB_TOOL_PATH) + " " + arguments, dir.File("stderr.txt"));
}

// GoogleTest makes a new fixture object for each test, so a test may add to its folder or build
// further databases in it without affecting the others.
class ScribToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("mag.cat", FormatCatalogueText(SmallSpec(), "MAG.DAT"));
        const ToolRun mk = RunTool("mkdb --out " + dir.File("db") + " " + dir.File("mag.cat"), dir);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the database that mkdb should have built.
        ASSERT_EQ(mk.exitCode, 0) << mk.err;
    }
    TempDir dir;
};

// A successful resolve prints three lines: ordinal, label and page file. In the January issue four
// pages labelled C1 to C4 come first, so label C3 is ordinal 3 while label 1 is ordinal 5 and file
// 9501005. The lower-case "mag" and "cover" show that case does not matter, and that the
// catalogue's own spelling is printed back.
TEST_F(ScribToolTest, ResolveMapsLabelsAndOrdinals)
{
    const std::string db = " --db " + dir.File("db") + " --pub mag --year 1995";
    const std::vector<std::pair<std::string, std::string>> cases = {
        { " --month 1 --label C3", "3\nC3\nMAG/95/9501003.TIF\n" },
        { " --month 1 --label 1", "5\n1\nMAG/95/9501005.TIF\n" },
        { " --month 2 --ordinal 1", "1\nCover\nMAG/95/9502001.TIF\n" },
        { " --month 2 --label cover", "1\nCover\nMAG/95/9502001.TIF\n" },
    };
    for (const auto &[args, expected] : cases) {
        const ToolRun r = RunTool("resolve" + db + args, dir);
        EXPECT_EQ(r.exitCode, 0) << args << ": " << r.err;
        EXPECT_EQ(r.out, expected) << args;
    }
}

TEST_F(ScribToolTest, ResolveFailuresAreOneLineAndExitOne)
{
    const std::string db = " --db " + dir.File("db");
    // The cases go down one level at a time, from publication to issue to page, and then to a
    // malformed number and a missing choice. Ordinal 45 is the first one past the end of the
    // 44-page issue.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { " --pub NOPE --year 1995 --month 1 --label 1", "no publication NOPE" },
        { " --pub MAG --year 1995 --month 7 --label 1", "MAG has no issue 1995/7" },
        { " --pub MAG --year 1995 --month 1 --label 101", "issue 1995/1 has no page 101" },
        { " --pub MAG --year 1995 --month 1 --ordinal 45", "has no page ordinal 45 (it has 44)" },
        { " --pub MAG --year x --month 1 --label 1", "--year: not a number: x" },
        { " --pub MAG --year 1995 --month 1", "give exactly one of --label and --ordinal" },
    };
    for (const auto &[args, message] : cases) {
        const ToolRun r = RunTool("resolve" + db + args, dir);
        EXPECT_EQ(r.exitCode, 1) << args;
        // Standard output has to stay empty on failure, so a script reading it does not take part
        // of an answer for a result.
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
        // Counting newlines checks that the message is one finished line: no newline at all fails
        // as well as two.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(ScribToolTest, InfoShowsHeaderDiscsIssuesColumnsAndIndexSizes)
{
    const ToolRun r = RunTool("info " + dir.File("db"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each text is looked for on its own, so the order and the lines between them are not checked.
    // The full output is shown with a text that is not found.
    for (const char *expected :
        { "short name     MAG", "title          Monthly Antenna Gazette", "publisher      VELD Press", "1995  MAG_1995",
            "MAG/95/9501%03d.TIF  (44 pages)", "count 4, prefix \"C\", first label 1, first ordinal 1, first file 1",
            "count 1, prefix \"Cover\", first label 0", "    The Beginner",
            "index entries  author 4, call sign 4, date 4" })
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

TEST_F(ScribToolTest, BadInputAndUsage)
{
    dir.Write("bad/BAD.DAT", "VDB 9\n");
    ToolRun r = RunTool("info " + dir.File("bad"), dir);
    EXPECT_EQ(r.exitCode, 1);
    // The whole of stderr is compared, so the program's name, the file at fault and the reason
    // must all be there with nothing after them.
    EXPECT_EQ(r.err, "scrib-tool: " + dir.File("bad") + "/BAD.DAT: Database file format incorrect\n");

    // The message box's text breaks its line before the folder: on the command line the one
    // line still names it.
    const std::string empty = dir.File("empty");
    // The folder has to exist: the case tested is a folder without data files, not a missing one.
    std::filesystem::create_directory(empty);
    // Five commands that open a database in different ways must give the same message, so each one
    // is run against the empty folder.
    for (const std::string &command :
        { "info " + empty, "resolve --db " + empty + " --pub M --year 1 --month 1 --label 1",
            "print --db " + empty + " --pub M --year 1 --month 1 --all --out " + dir.File("x.pdf"), "ocr --db " + empty,
            "search --db " + empty + " --title beam" }) {
        r = RunTool(command, dir);
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_EQ(r.err, "scrib-tool: No VELD data files found in directory: " + empty + "\n") << command;
    }

    for (const char *command : { "info", "resolve", "mkdb", "sample", "search", "render" }) {
        r = RunTool(std::string(command) + " --help", dir);
        EXPECT_EQ(r.exitCode, 0) << command;
        // rfind with position 0 can match only at the start, so this is a test that the help
        // begins with the usage line. It also shows that help goes to standard output, not stderr.
        EXPECT_EQ(r.out.rfind("Usage: scrib-tool ", 0), 0u) << command << ": " << r.out;
    }
    r = RunTool("info --bogus x", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "scrib-tool: unknown option --bogus\n");
}

// An empty or overlong path is refused before anything is read or written, naming the
// argument: no PNG written to "./.tmp-*" for --out "", no "./: Is a directory" for info "".
TEST_F(ScribToolTest, EmptyAndOverlongPathsAreRefusedNamingTheArgument)
{
    // This is a single name of 100000 bytes, so both the path and the name in it are too long; the
    // expected message shows that the path's length is reported first. The case with 300 bytes
    // stays under 4095 in total and reaches the check on single names.
    const std::string huge(100000, 'a');
    const std::string db = " --db " + dir.File("db");
    const struct {
        std::string args, message;
    } cases[] = {
        { "render " + dir.File("no.tif") + " --out ''", "--out: the name is empty" },
        { "render '' --out x.png", "PAGEFILE: the name is empty" },
        { "info ''", "PATH: the name is empty" },
        { "info " + huge, "PATH: the path is 100000 bytes long, more than the 4095 the system takes" },
        { "info " + dir.File(std::string(300, 'n')), "PATH: a name in the path is 300 bytes long" },
        { "mkdb --out '' " + dir.File("mag.cat"), "--out: the name is empty" },
        { "search --db " + huge + " --title beam", "--db: the path is 100000 bytes long" },
        { "resolve --db '' --pub mag --year 1995 --month 1 --label 1", "--db: the name is empty" },
        { "print" + db + " --pub mag --year 1995 --month 1 --all --out ''", "--out: the name is empty" },
        { "sample --out " + huge, "--out: the path is 100000 bytes long" },
    };
    // The command runs from inside the temporary folder, so a file written under a relative name
    // would land where the scan at the end looks. The quoted empty arguments need the shell to
    // reach the program as empty strings.
    for (const auto &c : cases) {
        const ToolRun r
            = RunCommand("cd " + dir.Path() + " && " + SCRIB_TOOL_PATH + " " + c.args, dir.File("stderr.txt"));
        // Failure messages show only the first 80 characters of the arguments, as some cases carry
        // a path of 100000 bytes.
        const std::string shown = c.args.substr(0, 80);
        EXPECT_EQ(r.exitCode, 1) << shown;
        EXPECT_EQ(r.err.rfind("scrib-tool: " + c.message, 0), 0u) << shown << ": " << r.err.substr(0, 300);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown;
    }
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A year the catalogue names no disc for is on no drive when printing, as on screen: never
// matched with a drive that has no label (the root folder, chosen as "CD").
TEST_F(ScribToolTest, PrintingAYearWithoutADiscFindsNoDrive)
{
    MasterSpec spec = SmallSpec();
    // The issue is added without a disc for its year. mkdb still accepts the catalogue, so the
    // missing disc comes to light only when printing.
    spec.issues.push_back({ 1993, 6, "MAG\\93", { { 10, 1, 0, "" } } });
    dir.Write("old.cat", FormatCatalogueText(spec, "MAG.DAT"));
    ASSERT_EQ(RunTool("mkdb --out " + dir.File("old") + " " + dir.File("old.cat"), dir).exitCode, 0);
    dir.Write("config/machine.ini", "[General]\nAutoCD=0\nCD=/\n");
    const ToolRun r = RunTool("print --db " + dir.File("old") + " --config-dir " + dir.File("config")
            + " --pub MAG --year 1993 --month 6 --all --out " + dir.File("out.pdf"),
        dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "scrib-tool: MAG names no disc for 1993: its pages are on no drive\n");
    // The refusal must come before the output is created, so no PDF is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.pdf")));
}

// mkdb stopped at any moment leaves the whole old set or the whole new one (the master files and
// w2r.bin of one build), and a search answers as that build does. The moments are spread over
// one run's time, a little shaken; the long trial is bench/tool/fault_trials.sh.
TEST_F(ScribToolTest, AKilledMkdbLeavesTheOldSetOrTheNewOne)
{
    // The new build differs from the old one by a record whose title contains "beam", the word
    // searched for below, and by one more stop word. Both publications get the record.
    MasterSpec next = SmallSpec();
    next.records.push_back(RecordLine(5, 1995, 2, "3", "3", "Beam antennas revisited", "", "Jones", "Ann", "K1AA"));
    const char *const names[] = { "MAG.DAT", "OTH.DAT", "w2r.bin" };
    struct Build {
        std::string args, files[3], search;
    } builds[2];
    for (int b = 0; b < 2; ++b) {
        MasterSpec spec = b == 0 ? SmallSpec() : next;
        const std::string folder = "build" + std::to_string(b);
        dir.Write(folder + "/mag.cat", FormatCatalogueText(spec, "MAG.DAT"));
        // Only the short name changes between the two catalogues, so one mkdb run has two master
        // files and w2r.bin to replace together.
        spec.shortName = "OTH";
        dir.Write(folder + "/oth.cat", FormatCatalogueText(spec, "OTH.DAT"));
        dir.Write(folder + "/stop.txt", b == 0 ? "the\nof\n" : "the\nof\nand\n");
        builds[b].args = "--stop-words " + dir.File(folder + "/stop.txt") + " " + dir.File(folder + "/mag.cat") + " "
            + dir.File(folder + "/oth.cat");
        ASSERT_EQ(RunTool("mkdb --out " + dir.File(folder + "/db") + " " + builds[b].args, dir).exitCode, 0);
        for (int f = 0; f < 3; ++f)
            builds[b].files[f] = ReadFile(dir.File(folder + "/db/" + names[f]));
        builds[b].search = RunTool("search --db " + dir.File(folder + "/db") + " --title beam", dir).out;
    }
    // If both builds gave the same search result, the search after each kill could not tell which
    // set is in place.
    ASSERT_NE(builds[0].search, builds[1].search);

    const std::string db = dir.File("trial");
    std::vector<std::string> argv = { SCRIB_TOOL_PATH, "mkdb", "--out", db };
    // The arguments are split at white space, because the run to be killed takes a list rather
    // than a command line. The inner test drops the failed read at the end, so no empty argument
    // is added.
    for (std::istringstream words(builds[1].args); words;)
        if (std::string w; words >> w)
            argv.push_back(w);
    // Puts the complete old build back. Each trial needs this, since the one before may have
    // finished and left the new build.
    auto reset = [&] {
        std::filesystem::remove_all(db);
        ASSERT_EQ(RunTool("mkdb --out " + db + " " + builds[0].args, dir).exitCode, 0);
    };
    reset();
    // The timed run replaces an existing old set, just as the trials do, so its length fits the
    // delays derived from it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunTool("mkdb --out " + db + " " + builds[1].args, dir).exitCode, 0);
    const auto run = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // The fixed seed gives the same series of small shifts on each run of the test.
    std::mt19937 shake(12345);
    int killed = 0;
    for (int trial = 0; trial < 24; ++trial) {
        reset();
        // The delay is the trial's share of the measured time plus 0 to 499 microseconds. With a
        // run of 48 ms, trial 12 is stopped after 24 ms and a little more.
        const auto delay = run * trial / 24 + std::chrono::microseconds(shake() % 500);
        killed += RunAndKillAfter(argv, delay);
        std::string files[3];
        for (int f = 0; f < 3; ++f)
            files[f] = ReadFile(db + "/" + names[f]);
        // MAG.DAT decides which build the others must match. If it is of neither build, the old
        // one is chosen and the comparison of MAG.DAT itself fails.
        const int which = files[0] == builds[1].files[0] ? 1 : 0;
        for (int f = 0; f < 3; ++f)
            EXPECT_TRUE(files[f] == builds[which].files[f])
                << names[f] << " is not of the build MAG.DAT is of, killed after " << delay.count() << " us";
        EXPECT_EQ(RunTool("search --db " + db + " --title beam", dir).out, builds[which].search);
    }
    // The count is only printed. How many runs end before their kill depends on the machine's
    // speed, and the checks above hold for finished runs too.
    std::fprintf(stderr, "%d of 24 runs killed before they ended (one run: %lld us)\n", killed,
        static_cast<long long>(run.count()));
}

// info on a disc image: its label and top-level entries (from the disc-image module), the discs
// of a database it serves, and a one-line error for a file that is no image.
TEST_F(ScribToolTest, InfoListsADiscImage)
{
    std::filesystem::create_directories(dir.File("tree/MAG/95"));
    dir.Write("tree/README.TXT", "hello\n");
    WriteDiscImage(dir.File("tree"), "OTHER_DISC", dir.File("disc.iso"));
    // The ISO image is tested in any case; the UDF one joins the list only if its writer is
    // available, and must then give the same listing.
    std::vector<std::string> images { dir.File("disc.iso") };
    if (UdfImageWriterAvailable()) {
        WriteUdfDiscImage(dir.File("tree"), "OTHER_DISC", dir.File("udf.iso"), UdfImage::UdfOnly);
        images.push_back(dir.File("udf.iso"));
    } else {
        std::fprintf(stderr, "genisoimage is not installed: info is not tried on a UDF image\n");
    }
    for (const std::string &image : images) {
        const ToolRun r = RunTool("info " + image + " --db " + dir.File("db"), dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The nested folder 95 is absent from the expected text, as only the top level is listed.
        // The label is not the database's MAG_1995, so no disc is served, which still counts as
        // success.
        EXPECT_EQ(r.out,
            "disc image " + image + "\n  label  OTHER_DISC\n  folder  MAG/\n  file    README.TXT\n"
                + "  serves no disc of " + dir.File("db") + "\n");
    }

    // At 4096 bytes the file ends before byte 32768, where the volume descriptors of ISO 9660
    // begin.
    dir.Write("bad.iso", std::string(4096, 'x'));
    ToolRun r = RunTool("info " + dir.File("bad.iso"), dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(dir.File("bad.iso")), std::string::npos) << r.err;
}

// The commands that read the database start no Qt, imaging, graphics or ICU library (the
// dynamic loader's own account of what it initialised); only --only-present brings QtCore, for
// the settings, and still nothing that draws.
TEST_F(ScribToolTest, DatabaseCommandsLoadNoGraphicsOrQtLibrary)
{
    const std::string db = dir.File("db");
    const std::vector<std::string> commands = {
        "--help",
        "info " + db,
        "resolve --db " + db + " --pub mag --year 1995 --month 1 --label 1",
        "search --db " + db + " --title beam --order title",
        "mkdb --out " + dir.File("db2") + " " + dir.File("mag.cat"),
    };
    const char *const heavy[] = { "libQt6", "libicu", "libtiff", "libjpeg", "libspng", "libX11", "libGL", "libEGL",
        "libfontconfig", "libfreetype" };
    // Returns the libraries whose initialisers ran, taken from the loader's trace on stderr. This
    // covers libraries opened during the run as well as those linked in, so a command has to do
    // its real work here.
    auto initialised = [&](const std::string &command) {
        const ToolRun r = RunCommand(
            "LD_DEBUG=libs LC_ALL=C " + std::string(SCRIB_TOOL_PATH) + " " + command, dir.File("stderr.txt"));
        // Codes 0 and 1 are the program's own results. A shell reports 127 for a program that
        // cannot be started, which would make the list meaningless.
        EXPECT_LE(r.exitCode, 1) << command;
        std::vector<std::string> libs;
        std::istringstream lines(r.err);
        // The text searched for is 14 characters long, so the part kept is the library's path.
        for (std::string line; std::getline(lines, line);)
            if (const auto at = line.find("calling init: "); at != std::string::npos)
                libs.push_back(line.substr(at + 14));
        // Without this, an empty list would pass the checks below, as they only look for libraries
        // that must be absent.
        EXPECT_FALSE(libs.empty()) << command << ": no loader output";
        return libs;
    };
    // Loaded by the commands that use them only: the stemmer by mkdb, the disc-image
    // libraries by info IMAGE.
    const char *const onDemand[] = { "libstemmer", "libiso9660", "libcdio" };
    for (const auto &command : commands)
        for (const auto &lib : initialised(command)) {
            for (const char *h : heavy)
                EXPECT_EQ(lib.find(h), std::string::npos) << command << " loads " << lib;
            // A library from this list is accepted only if the command line starts with mkdb; the
            // other commands here must not load any of them.
            for (const char *d : onDemand)
                EXPECT_TRUE(lib.find(d) == std::string::npos || command.rfind("mkdb", 0) == 0)
                    << command << " loads " << lib;
        }
    dir.Write("config/machine.ini", "[MAG]\nDisks\\MAG_1995=1\n");
    bool qtCore = false;
    for (const auto &lib :
        initialised("search --db " + db + " --title beam --only-present --config-dir " + dir.File("config"))) {
        qtCore = qtCore || lib.find("libQt6Core") != std::string::npos;
        EXPECT_EQ(lib.find("libQt6Gui"), std::string::npos) << lib;
    }
    // Finding QtCore here also shows that the trace does reveal a Qt library when one is loaded.
    EXPECT_TRUE(qtCore);
}

} // namespace
