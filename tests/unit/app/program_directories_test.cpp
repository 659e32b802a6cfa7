/*
 * Tests the parsing of start arguments into a CommandLine and the choice of the program's
 * directories from that result. The parsing tests pass literal argument lists and read the
 * optional fields: a missing setting stays unset, while a misused option sets error. The directory
 * tests fill or default a CommandLine, add an environment value and supply existence as a lambda
 * over a set of path strings, so each case decides which folders exist.
 */
#include "program_directories.h"

#include <gtest/gtest.h>

#include <set>

namespace {
TEST(ProgramDirectories, CommandLine)
{
    EXPECT_EQ(ParseCommandLine({ "--db", "/data/db" }).databaseDir, "/data/db");
    EXPECT_EQ(ParseCommandLine({ "--db=/x" }).databaseDir, "/x");
    // An empty argument list is a valid start: the directory stays unset, which differs from a
    // given one, and no error is raised.
    EXPECT_FALSE(ParseCommandLine({}).databaseDir);
    EXPECT_FALSE(ParseCommandLine({}).error);
    EXPECT_TRUE(ParseCommandLine({ "--db" }).error);
    // An empty value counts as a missing one, in both the separate and the = spelling.
    EXPECT_TRUE(ParseCommandLine({ "--db", "" }).error);
    EXPECT_TRUE(ParseCommandLine({ "--db=" }).error);
}

TEST(ProgramDirectories, CommandLineDiscImages)
{
    const CommandLine cl = ParseCommandLine({ "--disc", "/i/a.iso", "--disc=b.iso", "p.TIF" });
    // Both spellings append to one list, in the order given.
    EXPECT_EQ(cl.discImages, (std::vector<std::string> { "/i/a.iso", "b.iso" }));
    EXPECT_EQ(cl.pageFile, "p.TIF") << "a --disc value is not a page file";
    EXPECT_EQ(ParseCommandLine({ "/i/C.ISO" }).discImages, (std::vector<std::string> { "/i/C.ISO" }))
        << "an image given as a file (from the desktop entry) is a disc, not a page";
    EXPECT_FALSE(ParseCommandLine({ "/i/C.ISO" }).pageFile);
    EXPECT_TRUE(ParseCommandLine({ "--disc" }).error);
    EXPECT_TRUE(ParseCommandLine({ "--disc=" }).error);
}

TEST(ProgramDirectories, CommandLinePageFile)
{
    // Qt has taken its own options (-platform xcb ...) out of argv before this runs.
    const CommandLine withPage = ParseCommandLine({ "--db", "/d", "pages/9501001.TIF" });
    EXPECT_EQ(withPage.pageFile, "pages/9501001.TIF");
    EXPECT_EQ(withPage.databaseDir, "/d");
    EXPECT_FALSE(ParseCommandLine({ "--db", "/d" }).pageFile) << "the --db value is not a page file";
    EXPECT_FALSE(ParseCommandLine({ "-reverse" }).pageFile);
    EXPECT_TRUE(ParseCommandLine({ "a.TIF", "b.TIF" }).error);
}

TEST(ProgramDirectories, DatabaseDirectoryByPrecedence)
{
    struct Case {
        const char *name;
        std::optional<std::string> flag;
        std::optional<std::string> env;
        std::set<std::string> existing;
        std::string want;
    };
    const std::string beside = "/opt/scrib/bin/db";
    // The ".." is expected to stay in the result, because paths are compared as plain text and not
    // resolved.
    const std::string shared = "/opt/scrib/bin/../share/scrib/db";
    const Case cases[] = {
        { "flag wins", "/flag", "/env", { beside, shared }, "/flag" },
        { "environment next", {}, "/env", { beside, shared }, "/env" },
        { "empty environment is unset", {}, "", { beside }, beside },
        { "beside the program", {}, {}, { beside, shared }, beside },
        { "installed share folder", {}, {}, { shared }, shared },
        { "nothing exists: the place an installation has", {}, {}, {}, beside },
        { "trailing separators dropped", "/flag//", {}, {}, "/flag" },
        { "root stays root", "/", {}, {}, "/" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommandLine cl;
        cl.databaseDir = c.flag;
        // Existence is an exact match on the string asked for. "/flag" and "/env" are in none of
        // the sets and still win, so a directory named by flag or environment is taken without
        // having to exist.
        const ProgramDirectories d = ChooseDirectories(
            "/opt/scrib/bin", cl, c.env, [&](const std::string &p) { return c.existing.count(p) > 0; });
        EXPECT_EQ(d.database, c.want);
        EXPECT_EQ(d.program, "/opt/scrib/bin");
        // No case lists a plugins folder as existing, so the fallback beside the program is
        // expected each time.
        EXPECT_EQ(d.plugins, "/opt/scrib/bin/plugins");
    }
}

TEST(ChooseDirectoriesTest, PluginsBesideTheProgramElseBelowLibOfAnInstallation)
{
    const std::string beside = "/opt/scrib/bin/plugins";
    const std::string installed = "/opt/scrib/bin/../lib/scrib/plugins";
    const struct {
        std::set<std::string> existing;
        std::string want;
    } cases[] = {
        { { beside, installed }, beside },
        { { installed }, installed },
        { {}, beside },
    };
    for (const auto &c : cases) {
        const ProgramDirectories d = ChooseDirectories(
            "/opt/scrib/bin", CommandLine {}, {}, [&](const std::string &p) { return c.existing.count(p) > 0; });
        EXPECT_EQ(d.plugins, c.want);
    }
}
} // namespace
