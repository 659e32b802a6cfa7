// Writing a database set: a folder of plain files is taken in with its bytes and permissions,
// what the new set does not write stays, what is no part of the set is left alone, and a name
// that is neither a file nor the set's own link is refused with the folder as it was.

#include "database_set.h"
#include "temp_dir.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "(missing)";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DatabaseSet, APlainFolderIsTakenInAndWhatIsNoPartOfTheSetStays)
{
    TempDir dir;
    dir.Write("A.DAT", "old a");
    dir.Write("B.DAT", "old b");
    dir.Write("A.ptx", "index");
    ASSERT_EQ(::chmod(dir.File("A.DAT").c_str(), 0640), 0);
    WriteDatabaseSet(dir.Path(), { { "A.DAT", "new a" }, { "w2r.bin", "roots" } });
    EXPECT_EQ(Contents(dir.File("A.DAT")), "new a");
    EXPECT_EQ(Contents(dir.File("w2r.bin")), "roots");
    EXPECT_EQ(Contents(dir.File("B.DAT")), "old b") << "not written: left as it was";
    EXPECT_EQ(fs::symlink_status(dir.File("B.DAT")).type(), fs::file_type::regular);
    EXPECT_EQ(Contents(dir.File("A.ptx")), "index");
    struct stat st { };
    ASSERT_EQ(::stat(dir.File("A.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "permissions go with the name";

    // A second set: the first's folder goes, a file of the first the second does not write stays.
    const std::string first = fs::read_symlink(dir.File(kDatabaseSetLink)).string();
    WriteDatabaseSet(dir.Path(), { { "A.DAT", "newer a" } });
    EXPECT_EQ(Contents(dir.File("A.DAT")), "newer a");
    EXPECT_EQ(Contents(dir.File("w2r.bin")), "roots");
    EXPECT_FALSE(fs::exists(dir.File(first)));
    std::size_t setFolders = 0;
    for (const auto &entry : fs::directory_iterator(dir.Path()))
        setFolders += entry.path().filename().string().rfind(std::string(kDatabaseSetLink) + "-", 0) == 0;
    EXPECT_EQ(setFolders, 1u);
}

TEST(DatabaseSet, ANameThatIsNoFileOfOursIsRefusedAndNothingChanges)
{
    TempDir dir;
    const std::string victim = dir.Write("victim", "keep me");
    dir.Write("A.DAT", "old a");
    ASSERT_EQ(::symlink(victim.c_str(), dir.File("w2r.bin").c_str()), 0);
    try {
        WriteDatabaseSet(dir.Path(), { { "A.DAT", "new a" }, { "w2r.bin", "roots" } });
        ADD_FAILURE() << "written through a planted link";
    } catch (const xmsg &e) {
        EXPECT_EQ(std::string(e.what()),
            dir.File("w2r.bin") + ": is a symbolic link, not a regular file; it is not replaced");
    }
    EXPECT_EQ(Contents(victim), "keep me");
    EXPECT_EQ(Contents(dir.File("A.DAT")), "old a");
    EXPECT_EQ(fs::symlink_status(dir.File("A.DAT")).type(), fs::file_type::regular);
    EXPECT_THROW(WriteDatabaseSet(dir.Path(), { { "../x", "" } }), xmsg);
}

} // namespace
