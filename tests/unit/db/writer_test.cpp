/*
 * Checks that what the writer side produces is what the reader side takes back. A MasterSpec is
 * turned into the bytes of a master file, the fixture adds that as a publication, and its three
 * indexes are read back record by record into Rec. Other tests feed the builder texts it must
 * refuse, replace files through WriteFileAtomically in the fixture's directory, and send a spec
 * through the catalogue text format and back. The CatalogueText tests work on strings in memory,
 * so they need no fixture.
 */
#include "catalogue.h"
#include "catalogue_text.h"
#include "db_fixture.h"
#include "rec.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

class WriterTest : public DatabaseTest { };

TEST_F(WriterTest, RecordsReadBackThroughEveryIndexUnchanged)
{
    const MasterSpec spec = SmallSpec();
    MasterLayout layout;
    Publication &p = AddPublication("A.DAT", BuildMasterFile(spec, &layout));
    for (IndexFile *index : { &p.AuthorIndex(), &p.CallSignIndex(), &p.DateIndex() }) {
        ASSERT_EQ(index->Count(), static_cast<std::int32_t>(spec.records.size()));
        std::vector<bool> seen(spec.records.size());
        for (std::int32_t i = 0; i < index->Count(); ++i) {
            Rec back;
            ASSERT_TRUE(index->ReadRecord(i, back));
            // A position in an index says nothing about the position in the spec, so the record is
            // traced back by the file offset it was read from.
            const auto pos = std::find(layout.recordOffsets.begin(), layout.recordOffsets.end(), back.RecordOffset());
            ASSERT_NE(pos, layout.recordOffsets.end());
            const auto k = static_cast<std::size_t>(pos - layout.recordOffsets.begin());
            Rec expected;
            ASSERT_TRUE(expected.Parse(back.RecordOffset(), spec.records[k]));
            EXPECT_EQ(back.Title(), expected.Title());
            EXPECT_EQ(back.CallSign(), expected.CallSign());
            EXPECT_EQ(back.PageLabels(), expected.PageLabels());
            seen[k] = true;
        }
        // The index count equals the record count, so if every slot is marked, no record was given
        // twice in place of another.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(seen.size()));
    }
}

TEST_F(WriterTest, InvalidRecordLinesAreWrittenButNotIndexed)
{
    MasterSpec spec = SmallSpec();
    // Three fields instead of eleven. The line goes in second place, so the good records after it
    // must still be found.
    spec.records.insert(spec.records.begin() + 1, "not\ta\trecord");
    Publication &p = AddPublication("A.DAT", spec);
    EXPECT_EQ(p.AuthorIndex().Count(), 4);
}

TEST_F(WriterTest, RefusesTextsThatWouldBreakTheLineFormat)
{
    MasterSpec spec = SmallSpec();
    spec.title = "two\nlines";
    EXPECT_THROW(BuildMasterFile(spec), xmsg);
    // A fresh spec drops the bad title, so the second refusal can only come from the disc label,
    // 12 characters where 11 fit.
    spec = SmallSpec();
    spec.disks = { { 1995, "TWELVE_CHARS" } };
    EXPECT_THROW(BuildMasterFile(spec), xmsg);
}

TEST_F(WriterTest, WriteFileAtomicallyReplacesAndLeavesNoTemporaryFiles)
{
    const std::string path = dir.File("X.DAT");
    WriteFileAtomically(path, "old");
    WriteFileAtomically(path, "new contents");
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string> { "X.DAT" }));
    // "new contents" is 12 bytes; appending to "old" would have given 15.
    EXPECT_EQ(std::filesystem::file_size(path), 12u);
}

TEST_F(WriterTest, AFailedWriteLeavesTheOldFileAndNothingElse)
{
    const std::string path = dir.File("X.DAT");
    WriteFileAtomically(path, "old");
    std::filesystem::create_directory(dir.File("locked"));
    // The folder "missing" does not exist, so the write has nowhere to go.
    EXPECT_THROW(WriteFileAtomically(dir.File("locked/missing/Y.DAT"), "data"), xmsg);
    // A target that is a directory is refused: nothing is created.
    EXPECT_THROW(WriteFileAtomically(dir.File("locked"), "data"), xmsg);
    // Counts the top level only, so a temporary file left beside X.DAT would make it 3.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.Path()))
        ++count;
    EXPECT_EQ(count, 2u); // X.DAT and locked/
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
}

TEST(CatalogueText, RoundTripsThroughTheWriterFormat)
{
    const MasterSpec spec = SmallSpec();
    std::string fileName;
    const MasterSpec back = ParseCatalogueText(FormatCatalogueText(spec, "MAG.DAT"), "mag.cat", &fileName);
    EXPECT_EQ(fileName, "MAG.DAT");
    // The built files are compared rather than the specs, so whatever reaches the master file must
    // survive the round trip.
    EXPECT_EQ(BuildMasterFile(back), BuildMasterFile(spec));
}

TEST(CatalogueText, ErrorsNameTheLine)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "short A\nbogus line\n", "x.cat:2: unknown line: bogus" },
        { "short A\npages 1 1 0\n", "x.cat:2: pages before the first issue" },
        { "short A\nissue 1995 x D\n", "x.cat:2: issue month is not a number: x" },
        { "short A\ndisc 1995 ABCDEFGHIJKL\n", "x.cat:2: disc label longer than 11 characters" },
        { "short A\nrecords\n1\t2\n", "x.cat:3: a record needs exactly 11 TAB-separated fields, this line has 2" },
        { "title only\n", "x.cat: no short name (a \"short\" line)" },
    };
    for (const auto &[text, error] : cases) {
        try {
            ParseCatalogueText(text, "x.cat");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const xmsg &e) {
            // The whole message is compared. Lines count from 1; a missing short name belongs to
            // no single line, so that message has no number.
            EXPECT_EQ(std::string(e.what()), error);
        }
    }
}

} // namespace
