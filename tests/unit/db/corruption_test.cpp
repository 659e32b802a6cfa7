// Damaged master files: each case takes the writer's output for a small publication, damages
// one thing, and expects a format error naming the file, the section and the byte offset,
// never a crash, an out-of-range read or a huge allocation. The cases of a disc that fails in
// the middle of a section serve the bytes from memory with reads failing past a byte, and
// expect the read error.

#include "catalogue.h"
#include "db_fixture.h"
#include "rec.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <sys/stat.h>

namespace {

std::string Int32(std::int32_t v)
{
    std::string s;
    AppendInt32(s, v);
    return s;
}

void Put(std::string &bytes, std::int64_t at, std::int32_t value)
{
    bytes.replace(static_cast<std::size_t>(at), 4, Int32(value));
}

// One disc, one issue with one sequence, one column and one record keep the offsets simple.
MasterSpec TinySpec()
{
    MasterSpec s;
    s.shortName = "T";
    s.title = "Tiny";
    s.publisher = "P";
    s.disks = { { 1995, "T_1995" } };
    s.issues = { { 1995, 1, "T", { { 10, 1, 0, "" } } } };
    s.columns = { "Col" };
    s.records = { RecordLine(1, 1995, 1, "1", "2", "Title", "Col", "Last", "First", "W1A") };
    return s;
}

enum class Reader { Header, Contents, Columns, AuthorIndex, AuthorRecord };

// What the reader makes of the damage: a format error (dbxmsg), a file error (plain xmsg), or
// nothing at all, the damage being read as no entries.
enum class Outcome { FormatError, FileError, Reads };

struct Corruption {
    const char *name;
    std::function<void(std::string &bytes, const MasterLayout &layout)> damage;
    Reader reader;
    /// FormatError: expected in the text after ": Database file format incorrect"; FileError:
    /// expected in the text after the path; Reads: what the reader saw, as Seen() tells it.
    const char *reason;
    Outcome outcome = Outcome::FormatError;
    /// Replaces the written file by something else (a FIFO, a folder).
    std::function<void(const std::string &path)> replace = {};
    /// Reads fail from this byte on (none: the bytes are only damaged); a FileError then.
    std::function<std::int64_t(const MasterLayout &layout)> failAfter = nullptr;
};

void Intact(std::string &, const MasterLayout &)
{
}

// What a reader that succeeded saw: "<disks> disks, <issues> issues, <pages> pages of the first
// issue" or "<n> columns".
std::string Seen(Publication &p, Reader reader)
{
    if (reader == Reader::Columns) {
        int n = 0;
        Publication *owner = nullptr;
        for (auto *c = Catalogue::Instance().FirstColumn(&owner); c; c = Catalogue::Instance().NextColumn(&owner))
            ++n;
        return std::to_string(n) + " columns";
    }
    const int disks = p.DiskLabel(1995) ? 1 : 0;
    const auto &parts = p.Parts();
    return std::to_string(disks) + " disks, " + std::to_string(parts.size()) + " issues, "
        + std::to_string(parts.empty() ? 0 : parts.front()->PageCount()) + " pages of the first issue";
}

// A columns section at the end of the file: a count and that many lines of `line`.
void ColumnsAtTheEnd(std::string &b, std::int32_t count, const std::string &line)
{
    const auto at = static_cast<std::int32_t>(b.size());
    AppendInt32(b, count);
    for (std::int32_t i = 0; i < count; ++i)
        b += line;
    Put(b, 20, at);
}

void PrintTo(const Corruption &c, std::ostream *os)
{
    *os << c.name;
}

const std::int64_t kIssueCountAt = 4 + 16; // after D and one disk entry, relative to contents

const std::vector<Corruption> kCorruptions = {
    { "file cut inside the header", [](std::string &b, const MasterLayout &) { b.resize(20); }, Reader::Header,
        "(header at byte 20: truncated)" },
    { "names missing after the offsets", [](std::string &b, const MasterLayout &) { b.resize(44); }, Reader::Header,
        "(header names at byte 44: text line missing)" },
    { "contents offset past the end", [](std::string &b, const MasterLayout &) { Put(b, 12, 1 << 30); },
        Reader::Contents, "(contents section, disk table at byte 1073741824: offset outside the file" },
    // A loop over a negative count of disks, sequences or columns runs no times.
    // (The contents start 16 bytes later, so the issue table follows the count directly.)
    { "negative disk count",
        [](std::string &b, const MasterLayout &l) {
            Put(b, l.contents + 16, -1);
            Put(b, 12, static_cast<std::int32_t>(l.contents + 16));
        },
        Reader::Contents, "0 disks, 1 issues, 10 pages of the first issue", Outcome::Reads },
    { "disk count passing the end", [](std::string &b, const MasterLayout &l) { Put(b, l.contents, 100000000); },
        Reader::Contents, "disk table at byte 53: count 100000000 passes the end of the file)" },
    { "issue count passing the end",
        [](std::string &b, const MasterLayout &l) { Put(b, l.contents + kIssueCountAt, 0x7fffffff); }, Reader::Contents,
        "issue table at byte 73: count 2147483647 passes the end of the file)" },
    { "negative sequence count",
        [](std::string &b, const MasterLayout &l) { Put(b, l.contents + kIssueCountAt + 12, -5); }, Reader::Contents,
        "1 disks, 1 issues, 0 pages of the first issue", Outcome::Reads },
    { "negative page count in a sequence",
        [](std::string &b, const MasterLayout &l) { Put(b, l.contents + kIssueCountAt + 16 + 2, -10); },
        Reader::Contents, "issue table at byte 91: impossible page sequence)" },
    { "file cut inside the issue table",
        [](std::string &b, const MasterLayout &l) {
            b.resize(static_cast<std::size_t>(l.contents + kIssueCountAt + 9));
        },
        Reader::Contents, "issue table at byte 73: count 1 passes the end of the file)" },
    { "file cut before a label prefix",
        [](std::string &b, const MasterLayout &l) {
            b.resize(static_cast<std::size_t>(l.contents + kIssueCountAt + 30));
        },
        Reader::Contents, "issue table at byte 103: text line missing)" },
    { "issue directory climbing out of the disc",
        [](std::string &b, const MasterLayout &l) {
            b.replace(static_cast<std::size_t>(l.contents + kIssueCountAt + 16), 1, "..");
        },
        Reader::Contents, "issue table at byte 77: issue directory leaves the disc root)" },
    { "issue directory on a drive letter",
        [](std::string &b, const MasterLayout &l) {
            b.replace(static_cast<std::size_t>(l.contents + kIssueCountAt + 16), 1, "C:");
        },
        Reader::Contents, "issue directory leaves the disc root)" },
    { "columns offset past the end", [](std::string &b, const MasterLayout &) { Put(b, 20, 99999); }, Reader::Columns,
        "(columns section at byte 99999: offset outside the file" },
    { "column count passing the end", [](std::string &b, const MasterLayout &l) { Put(b, l.columns, 5000); },
        Reader::Columns, "count 5000 passes the end of the file)" },
    { "negative column count", [](std::string &b, const MasterLayout &l) { Put(b, l.columns, -3); }, Reader::Columns,
        "0 columns", Outcome::Reads },
    // Empty names are no columns: a section of empty lines costs nothing per line.
    { "columns section of empty lines", [](std::string &b, const MasterLayout &) { ColumnsAtTheEnd(b, 200000, "\n"); },
        Reader::Columns, "0 columns", Outcome::Reads },
    { "columns section of blank lines and one name",
        [](std::string &b, const MasterLayout &) {
            ColumnsAtTheEnd(b, 1000, " \t\r\n");
            b += "Hints\n";
            Put(b, static_cast<std::int64_t>(b.size()) - 6 - 4 * 1000 - 4, 1001);
        },
        Reader::Columns, "1 columns", Outcome::Reads },
    // Not a regular file: refused before it is opened for reading, which would wait for ever.
    { "master file a FIFO", [](std::string &, const MasterLayout &) {}, Reader::Header, ": Not a regular file in Open",
        Outcome::FileError,
        [](const std::string &path) {
            std::remove(path.c_str());
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } },
    { "master file a folder", [](std::string &, const MasterLayout &) {}, Reader::Header, ": Is a directory in Open",
        Outcome::FileError,
        [](const std::string &path) {
            std::remove(path.c_str());
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        } },
    { "negative author index count", [](std::string &b, const MasterLayout &l) { Put(b, l.authorIndex, -2); },
        Reader::AuthorIndex, "(author index at byte" },
    { "author index count passing the end", [](std::string &b, const MasterLayout &l) { Put(b, l.authorIndex, 1000); },
        Reader::AuthorIndex, "count 1000 passes the end of the file)" },
    { "author index offset negative", [](std::string &b, const MasterLayout &) { Put(b, 28, -4); }, Reader::AuthorIndex,
        "(author index at byte -4: offset outside the file" },
    { "record offset negative", [](std::string &b, const MasterLayout &l) { Put(b, l.authorIndex + 4, -100); },
        Reader::AuthorRecord, "record offset -100 outside the file)" },
    { "record offset past the end", [](std::string &b, const MasterLayout &l) { Put(b, l.authorIndex + 4, 1 << 28); },
        Reader::AuthorRecord, "record offset 268435456 outside the file)" },
    { "records section offset past the end", [](std::string &b, const MasterLayout &) { Put(b, 24, 1 << 29); },
        Reader::AuthorRecord, "(records section at byte" },
    { "disc fails inside the header offsets", Intact, Reader::Header, ": Input/output error in Read",
        Outcome::FileError, {}, [](const MasterLayout &) { return std::int64_t { 30 }; } },
    { "disc fails inside the header names", Intact, Reader::Header, ": Input/output error in Gets", Outcome::FileError,
        {}, [](const MasterLayout &) { return std::int64_t { 46 }; } },
    { "disc fails inside the issue table", Intact, Reader::Contents, ": Input/output error in Read", Outcome::FileError,
        {}, [](const MasterLayout &l) { return l.contents + kIssueCountAt + 14; } },
    { "disc fails inside an issue directory", Intact, Reader::Contents, ": Input/output error in Gets",
        Outcome::FileError, {}, [](const MasterLayout &l) { return l.contents + kIssueCountAt + 17; } },
    { "disc fails inside the column names", Intact, Reader::Columns, ": Input/output error in Gets", Outcome::FileError,
        {}, [](const MasterLayout &l) { return l.columns + 5; } },
    { "disc fails inside the author index count", Intact, Reader::AuthorIndex, ": Input/output error in Read",
        Outcome::FileError, {}, [](const MasterLayout &l) { return l.authorIndex + 2; } },
};

class CorruptionTest : public DatabaseTest, public ::testing::WithParamInterface<Corruption> { };

TEST_P(CorruptionTest, GivesAFormatErrorWithTheSectionAndOffsetOrReadsNoEntries)
{
    const Corruption &c = GetParam();
    MasterLayout layout;
    std::string bytes = BuildMasterFile(TinySpec(), &layout);
    ASSERT_EQ(layout.contents, 53) << "the byte offsets in the table assume this layout";
    c.damage(bytes, layout);
    Publication &p = AddPublication("T.DAT", bytes);
    const std::string path = dir.Path() + "/T.DAT";
    if (c.replace)
        c.replace(path);
    if (c.failAfter)
        p.Master().SetMemoryContents(bytes, c.failAfter(layout));
    Rec rec;
    try {
        switch (c.reader) {
        case Reader::Header:
            p.ShortName();
            break;
        case Reader::Contents:
            p.LoadContents();
            break;
        case Reader::Columns: {
            Publication *owner = nullptr;
            Catalogue::Instance().FirstColumn(&owner);
            break;
        }
        case Reader::AuthorIndex:
            p.AuthorIndex().Count();
            break;
        case Reader::AuthorRecord:
            p.AuthorIndex().ReadRecord(0, rec);
            break;
        }
        ASSERT_EQ(c.outcome, Outcome::Reads) << c.name << ": no error";
        EXPECT_EQ(Seen(p, c.reader), c.reason) << c.name;
    } catch (const dbxmsg &e) {
        ASSERT_EQ(c.outcome, Outcome::FormatError) << c.name << ": " << e.what();
        const std::string text = e.what();
        const std::string start = path + ": Database file format incorrect";
        EXPECT_EQ(text.substr(0, start.size()), start) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ": " << text;
    } catch (const xmsg &e) {
        ASSERT_EQ(c.outcome, Outcome::FileError) << c.name << ": " << e.what();
        EXPECT_EQ(std::string(e.what()), path + c.reason) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(DamagedMasterFiles, CorruptionTest, ::testing::ValuesIn(kCorruptions),
    [](const ::testing::TestParamInfo<Corruption> &param) {
        std::string n;
        for (const char *p = param.param.name; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST_F(DatabaseTest, EntryOutsideTheIndexIsAFormatErrorNotARead)
{
    Publication &p = AddPublication("T.DAT", TinySpec());
    EXPECT_THROW(p.AuthorIndex().RecordOffset(1), dbxmsg);
    EXPECT_THROW(p.AuthorIndex().RecordOffset(-1), dbxmsg);
    EXPECT_NO_THROW(p.AuthorIndex().RecordOffset(0));
}

TEST_F(DatabaseTest, AHalfReadContentsSectionKeepsTheIssuesReadSoFar)
{
    MasterSpec s = TinySpec();
    s.issues.push_back({ 1995, 2, "..", {} }); // the second issue is refused
    Publication &p = AddPublication("T.DAT", s);
    EXPECT_THROW(p.LoadContents(), dbxmsg);
    EXPECT_NO_THROW(p.LoadContents()); // not read again
    ASSERT_EQ(p.Parts().size(), 1u);
    EXPECT_NE(p.FindPart(1995, 1), nullptr);
}

// A load that failed before the issue array existed is not taken for a publication without
// discs and issues: the next call reads again and meets the same error. So does the column
// table after one master file failed.
TEST_F(DatabaseTest, AFailedLoadIsReadAgainAndFailsAgain)
{
    MasterLayout layout;
    std::string bytes = BuildMasterFile(TinySpec(), &layout);
    Put(bytes, layout.contents, 100000000); // the disk table passes the end of the file
    Put(bytes, 20, 99999); // and the columns offset lies outside it
    Publication &p = AddPublication("T.DAT", bytes);
    for (int call = 0; call < 2; ++call) {
        EXPECT_THROW(p.LoadContents(), dbxmsg) << "call " << call;
        EXPECT_THROW(p.DiskLabel(1995), dbxmsg) << "call " << call;
        EXPECT_THROW(p.FindPart(1995, 1), dbxmsg) << "call " << call;
        Publication *owner = nullptr;
        EXPECT_THROW(Catalogue::Instance().FirstColumn(&owner), dbxmsg) << "call " << call;
    }
}

} // namespace
