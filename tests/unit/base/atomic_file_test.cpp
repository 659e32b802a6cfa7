/*
 * Checks atomic file replacement against real files in a temporary folder, judging it by what is
 * left there afterwards. The tests compare contents, file types and the full list of names, so a
 * stray temporary file counts as a failure just like a wrong result. They cover targets that must
 * be refused, planted links, writes that are abandoned or committed, and leftovers of a killed
 * process. WriteFileAtomically does a whole write in one call, while an AtomicFile object keeps
 * one open until Commit or destruction.
 */
#include "atomic_file.h"
#include "temp_dir.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Follows symbolic links, and gives an empty string for a file that cannot be opened, so a missing
// file shows up as a mismatch in the comparison.
std::string Contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Links are listed under their own names and not followed. A set makes the result independent of
// the order in which the folder is read.
std::set<std::string> Names(const std::string &dir)
{
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST(AtomicFile, RefusesToReplaceAnythingButARegularFileAndLeavesItAsItWas)
{
    struct Case {
        const char *name;
        std::function<bool(const std::string &path, const std::string &victim)> make; // false: cannot here
        fs::file_type kind;
    };
    const Case cases[] = {
        { "FIFO", [](const std::string &p, const std::string &) { return ::mkfifo(p.c_str(), 0600) == 0; },
            fs::file_type::fifo },
        { "folder", [](const std::string &p, const std::string &) { return fs::create_directory(p); },
            fs::file_type::directory },
        { "symbolic link to a file",
            [](const std::string &p, const std::string &victim) { return ::symlink(victim.c_str(), p.c_str()) == 0; },
            fs::file_type::symlink },
        // A copy of /dev/null; making one needs privileges the test may not have.
        { "device node",
            [](const std::string &p, const std::string &) {
                return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
            },
            fs::file_type::character },
    };
    for (const auto &c : cases) {
        TempDir dir;
        const std::string victim = dir.Write("victim", "keep me");
        const std::string target = dir.File("out.png");
        if (!c.make(target, victim)) {
            std::printf("(%s case skipped: %s)\n", c.name, std::strerror(errno));
            continue;
        }
        // Taken after the special file exists, so the later comparison detects only what the
        // refused write added or removed.
        const auto before = Names(dir.Path());
        try {
            WriteFileAtomically(target, "new bytes");
            ADD_FAILURE() << c.name << ": replaced";
        } catch (const xmsg &e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file; it is not replaced"), std::string::npos)
                << c.name << ": " << e.what();
        }
        // symlink_status looks at the link itself. With status, a link would report the type of
        // the file it points to.
        EXPECT_EQ(fs::symlink_status(target).type(), c.kind) << c.name;
        EXPECT_EQ(Contents(victim), "keep me") << c.name;
        EXPECT_EQ(Names(dir.Path()), before) << c.name << ": a temporary file was left";
    }
}

TEST(AtomicFile, PlantedLinksAtLikelyTemporaryNamesAreNeverWrittenThrough)
{
    TempDir dir;
    const std::string victim = dir.Write("victim", "keep me");
    const std::string target = dir.File("X.DAT");
    for (const char *suffix : { ".part", ".tmp", ".tmp-XXXXXX", "~" })
        ASSERT_EQ(::symlink(victim.c_str(), (target + suffix).c_str()), 0);
    WriteFileAtomically(target, "written");
    EXPECT_EQ(Contents(target), "written");
    EXPECT_EQ(Contents(victim), "keep me");
    EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular);
    EXPECT_EQ(Names(dir.Path()).size(), 6u); // victim, X.DAT and the four links
}

TEST(AtomicFile, ReplacesARegularFileKeepingItsPermissionsAndAbandonsCleanly)
{
    TempDir dir;
    const std::string target = dir.Write("X.DAT", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    WriteFileAtomically(target, "new contents");
    EXPECT_EQ(Contents(target), "new contents");
    struct stat st { };
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    {
        // Leaving the scope without Commit must drop the temporary file and keep the target's
        // contents.
        AtomicFile abandoned(target);
        abandoned.Write("never committed");
    }
    EXPECT_EQ(Contents(target), "new contents");
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string> { "X.DAT" }));

    // A target whose folder does not exist fails at once, before anything is written.
    EXPECT_THROW(AtomicFile(dir.File("missing/Y.DAT")), xmsg);
}

} // namespace

namespace {

// What a killed writer leaves is removed by the next write of the same target; a live writer's
// temporary (locked), another target's, a name of another shape and a link are left alone.
TEST(AtomicFile, TheNextWriteRemovesTheTemporariesOfKilledWriters)
{
    TempDir dir;
    const std::string target = dir.Write("X.DAT", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor runs and the half-written temporary stays
        // behind. It also keeps the child from returning into the test runner.
        AtomicFile killed(target);
        killed.Write("half");
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    dir.Write("X.DAT.tmp-abc123", "left by an older writer");
    dir.Write("X.DAT.tmp-abc", "another shape");
    dir.Write("Y.DAT.tmp-abc123", "another target's");
    const std::string victim = dir.Write("victim", "keep me");
    ASSERT_EQ(::symlink(victim.c_str(), dir.File("X.DAT.tmp-lnk123").c_str()), 0);
    const std::set<std::string> before = Names(dir.Path());
    ASSERT_EQ(before.size(), 7u) << "X.DAT, the killed writer's temporary and the five planted";

    AtomicFile live(target);
    live.Write("still being written");
    std::set<std::string> expected { "X.DAT", "X.DAT.tmp-abc", "Y.DAT.tmp-abc123", "victim", "X.DAT.tmp-lnk123" };
    // The live writer's temporary has a name the test cannot know in advance, so it is recognised
    // as the one not seen before. The killed writer's file and the one ending in abc123 are absent
    // from `expected`: they must be gone.
    for (const std::string &name : Names(dir.Path()))
        if (!before.count(name))
            expected.insert(name); // the live writer's
    WriteFileAtomically(target, "new");
    EXPECT_EQ(Names(dir.Path()), expected);
    EXPECT_EQ(Contents(victim), "keep me");
    // The live writer still has its temporary, so its commit succeeds and replaces the "new"
    // written in between: the last commit wins.
    live.Commit();
    EXPECT_EQ(Contents(target), "still being written");
}

} // namespace
