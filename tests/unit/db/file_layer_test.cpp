/*
 * Checks the lowest layer of the database code, which opens, reads and searches files, with small
 * files written into the fixture's temporary directory. DatabaseFile has to be opened before use.
 * File trouble must surface as a plain xmsg carrying path, cause and operation, while reaching the
 * end of a file is an ordinary result. The binary search runs over an in-memory table that logs
 * its probes, so both the answer and the read order can be checked. The line trimming, number
 * parsing and case-insensitive comparison helpers are tested without files.
 */
#include "bin_search.h"
#include "database_directory.h"
#include "database_file.h"
#include "db_fixture.h"
#include "text_line.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

class FileLayerTest : public DatabaseTest { };

TEST_F(FileLayerTest, OpenResolvesThePathOnceAgainstTheDatabaseDirectory)
{
    dir.Write("MAG.DAT", "abc");
    DatabaseFile f("MAG.DAT");
    EXPECT_EQ(f.Path(), "MAG.DAT");
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.Path(), dir.Path() + "/MAG.DAT");
    // MAG.DAT was written under the temporary directory, so resolving the name a second time would
    // show up as a changed path.
    SetDatabaseDirectory("/elsewhere");
    ASSERT_TRUE(f.Open()); // reopening keeps the first resolution
    EXPECT_EQ(f.Path(), dir.Path() + "/MAG.DAT");
}

TEST_F(FileLayerTest, MissingFileGivesPathSystemTextAndOperation)
{
    DatabaseFile f("NONE.DAT");
    // The dbxmsg handler has to come first: a format error is also caught by the xmsg handler, and
    // the first matching handler wins.
    try {
        f.Open();
        FAIL() << "no exception";
    } catch (const dbxmsg &) {
        FAIL() << "a file error is a plain xmsg, not a format error";
    } catch (const xmsg &e) {
        EXPECT_EQ(std::string(e.what()), dir.Path() + "/NONE.DAT: No such file or directory in Open");
    }
    EXPECT_FALSE(f.IsOpen());
}

TEST_F(FileLayerTest, EveryOperationOnAClosedFileNamesItself)
{
    // Open is not called here, so the name stays unresolved and the messages start with the bare
    // "MAG.DAT" instead of a full path.
    DatabaseFile f("MAG.DAT");
    std::array<std::byte, 4> buf {};
    std::string line;
    const std::vector<std::pair<const char *, std::function<void()>>> ops = {
        { "Read", [&] { f.Read(buf); } },
        { "Write", [&] { f.Write(buf); } },
        { "Seek", [&] { f.Seek(0); } },
        { "Tell", [&] { f.Tell(); } },
        { "Gets", [&] { f.Gets(line); } },
    };
    for (const auto &[name, op] : ops) {
        try {
            op();
            ADD_FAILURE() << name << " did not throw";
        } catch (const xmsg &e) {
            EXPECT_EQ(std::string(e.what()), std::string("MAG.DAT: not open in ") + name);
        }
    }
}

TEST_F(FileLayerTest, ShortReadAtTheEndIsNoError)
{
    dir.Write("F.DAT", "0123456789");
    DatabaseFile f("F.DAT");
    f.Open();
    // Two of the ten bytes remain after offset 8, so a four-byte request returns 2 and the next
    // one returns 0.
    f.Seek(8);
    std::array<std::byte, 4> buf {};
    EXPECT_EQ(f.Read(buf), 2u);
    EXPECT_EQ(static_cast<char>(buf[0]), '8');
    EXPECT_EQ(f.Read(buf), 0u);
}

TEST_F(FileLayerTest, GetsReturnsWholeLinesAndTheLastLineWithoutEnd)
{
    const std::string longLine(5000, 'x'); // longer than any fixed buffer a reader might use
    dir.Write("F.DAT", "first\r\n" + longLine + "\nlast");
    DatabaseFile f("F.DAT");
    f.Open();
    // One string serves all the calls, so the comparisons also prove that Gets replaces the old
    // text instead of appending to it. Line ends stay in the result; cutting them is TrimLine's
    // work.
    std::string line;
    ASSERT_TRUE(f.Gets(line));
    EXPECT_EQ(line, "first\r\n");
    ASSERT_TRUE(f.Gets(line));
    EXPECT_EQ(line, longLine + "\n");
    ASSERT_TRUE(f.Gets(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(f.Gets(line));
}

TEST_F(FileLayerTest, WriteFailsOnTheReadOnlyStream)
{
    dir.Write("F.DAT", "x");
    DatabaseFile f("F.DAT");
    f.Open();
    const std::array<std::byte, 1> one {};
    EXPECT_THROW(f.Write(one), xmsg);
}

TEST(TrimLine, CutsLineEndsAndLeadingBlanks)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "  Title\r\n", "Title" },
        { "\tA B", "A B" },
        { "", "" },
        { " \t \n", "" },
        { "a\rb\nc", "a" }, // the LF cut comes first, then the CR cut
        { "x\ny\rz", "x" },
        { "keep  trailing  ", "keep  trailing  " },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TrimLine(in), out) << "input: " << in;
}

// A sorted table for the search to run on. Compare gives the position of entry i relative to the
// key: with key 5, an entry 3 gives -1, 5 gives 0 and 7 gives 1. The values must ascend, or
// halving the range would discard the wrong half.
class IntTable : public BinSearch {
public:
    IntTable(std::vector<int> values, int key)
        : m_values(std::move(values))
        , m_key(key)
    {
    }
    int Compare(std::int32_t i) override
    {
        probes.push_back(i);
        return m_values[static_cast<std::size_t>(i)] < m_key ? -1
                                                             : (m_values[static_cast<std::size_t>(i)] > m_key ? 1 : 0);
    }
    std::vector<std::int32_t> probes;

private:
    std::vector<int> m_values;
    int m_key;
};

TEST(BinSearch, FindsTheLeftmostEntryNotBeforeTheKey)
{
    struct Case {
        std::vector<int> table;
        int key;
        std::int32_t low, high, expected;
    };
    // The range includes low and excludes high, and -1 means that it holds no entry at or after
    // the key. In the first sub-range case the key 2 sits at index 1, but the search may look only
    // at indexes 3 to 5 and so answers 3.
    const std::vector<Case> cases = {
        { {}, 5, 0, 0, -1 }, // empty range
        { { 1, 2, 3 }, 9, 0, 3, -1 }, // every entry before the key
        { { 1, 5, 5, 5, 9 }, 5, 0, 5, 1 }, // several equal entries: the first
        { { 1, 3, 7, 9 }, 5, 0, 4, 2 }, // between two entries: the larger
        { { 1, 3, 7, 9 }, 0, 0, 4, 0 }, // before every entry
        { { 5, 5, 5, 5, 5, 5, 5, 5 }, 5, 0, 8, 0 },
        { { 1, 2, 3, 4, 5, 6 }, 2, 3, 6, 3 }, // sub-range: answers within it
        { { 1, 2, 3, 4, 5, 6 }, 9, 3, 6, -1 },
    };
    for (const auto &c : cases) {
        IntTable t(c.table, c.key);
        EXPECT_EQ(t.Search(c.low, c.high), c.expected) << "key " << c.key;
    }
}

TEST_F(FileLayerTest, AFileCutShortUnderItsMappingFailsTheReadInsteadOfEndingTheProcess)
{
    // 64 KB of lines; the reads are well past the 4 KB the file keeps.
    std::string text;
    while (text.size() < 65536)
        text += std::string(99, 'x') + "\n";
    std::array<std::byte, 16> buf {};
    std::string line;
    std::int32_t value = 0;
    // Each round opens a new DatabaseFile, so the lambdas reach the current one through this
    // pointer, which must be set before read() runs.
    DatabaseFile *file = nullptr;
    const std::vector<std::pair<const char *, std::function<void()>>> reads = {
        { "Read", [&] { file->Read(buf); } },
        { "Gets", [&] { file->Gets(line); } },
        { "Read", [&] { file->ReadInt32(value); } },
        { "Search",
            [&] { // read in place, then the check at the end of a search
                // The volatile copy keeps the compiler from dropping a read whose value is unused.
                // Reading through Bytes() reports no error by itself; CheckIntact throws
                // afterwards, under the operation name passed to it.
                volatile auto byte = file->Bytes()[40000];
                (void)byte;
                file->CheckIntact("Search");
            } },
    };
    for (const auto &[operation, read] : reads) {
        // Written anew each round, because the round before left the file at 4096 bytes.
        const std::string path = dir.Write("CUT.DAT", text);
        DatabaseFile f("CUT.DAT");
        file = &f;
        f.Open();
        EXPECT_FALSE(f.ChangedOnDisk());
        // The cut comes after Open, so offset 40000 is still inside the size the file had when
        // opened but has no data behind it. Touching such a mapped page normally raises SIGBUS,
        // which would end the process.
        ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
        f.Seek(40000);
        try {
            read();
            ADD_FAILURE() << operation << " read past the end of the file without an error";
        } catch (const dbxmsg &) {
            ADD_FAILURE() << "a changed file is a file error, not a damaged one";
        } catch (const xmsg &e) {
            EXPECT_EQ(std::string(e.what()), path + ": File changed while it was read in " + operation);
        }
        EXPECT_TRUE(f.ChangedOnDisk()) << operation;
        // Opening again takes the cut file as the new state, so its size is 4096 and it no longer
        // counts as changed.
        f.Open();
        EXPECT_EQ(f.Size(), 4096);
        EXPECT_FALSE(f.ChangedOnDisk());
    }
}

TEST_F(FileLayerTest, ChangedOnDiskSeesAnotherFileSizeOrChangeTimeButNotAReadAlone)
{
    const std::string path = dir.Write("F.DAT", "0123456789");
    DatabaseFile f("F.DAT");
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        { "nothing but a read",
            [&] {
                std::array<std::byte, 4> b {};
                f.Read(b);
            } },
        { "another file renamed over it",
            [&] {
                // The replacement has the same name, length and bytes, so only the file's identity
                // or times can give it away.
                const std::string other = dir.Write("F.NEW", "0123456789");
                ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
            } },
        { "rewritten in place, longer", [&] { dir.Write("F.DAT", "0123456789ab"); } },
        { "removed", [&] { std::remove(path.c_str()); } },
    };
    for (const auto &[change, make] : changes) {
        // Restores the ten bytes before opening, since the earlier change may have replaced,
        // lengthened or removed the file.
        dir.Write("F.DAT", "0123456789");
        f.Open();
        make();
        // The expected result hangs on the label text, so rewording that entry in the table means
        // rewording it here too.
        EXPECT_EQ(f.ChangedOnDisk(), std::string(change) != "nothing but a read") << change;
    }
}

TEST(BinSearch, ProbesTheMiddleOfEachHalvedRange)
{
    // The same probe order as halving [low, high) at (low + high) / 2, so table readers see the
    // same reads as the recursive definition.
    IntTable t({ 1, 2, 3, 4, 5, 6, 7, 8 }, 3);
    EXPECT_EQ(t.Search(0, 8), 2);
    EXPECT_EQ(t.probes, (std::vector<std::int32_t> { 4, 2, 1 }));
}

TEST(TextHelpers, AtolLikeConversionAndCaseInsensitiveOrder)
{
    EXPECT_EQ(ParseLeadingInt("  -42abc"), -42);
    EXPECT_EQ(ParseLeadingInt("+7"), 7);
    // Text without leading digits gives 0, so a caller cannot tell it from a real zero.
    EXPECT_EQ(ParseLeadingInt("abc"), 0);
    EXPECT_EQ(ParseLeadingInt("99999999999999999999999"), INT64_MAX); // saturates, no overflow
    // In plain byte order 'a' (0x61) would sort after 'B' (0x42).
    EXPECT_LT(CompareNoCase("adams", "Brown"), 0);
    EXPECT_EQ(CompareNoCase("SMITH", "smith"), 0);
    EXPECT_LT(CompareNoCase("Smit", "smith"), 0);
    // stricmp compares upper-cased bytes: '_' (0x5F) sorts after 'Z' but before 'a' would
    // in a plain byte order; after upper-casing 'a' becomes 'A' and sorts before '_'.
    EXPECT_LT(CompareNoCase("a", "_"), 0);
}

} // namespace
