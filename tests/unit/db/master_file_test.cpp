/*
 * Checks how a master file becomes a Publication and how the Catalogue holds several of them. Most
 * tests adjust the specification from SmallSpec, have it turned into file bytes and registered by
 * AddPublication, then query the publication for its header, discs, issues, columns or key
 * indexes. The file is parsed on demand, so format errors surface at the first query and not at
 * registration. The last tests cover finding master files in a directory and opening them all as a
 * catalogue.
 */
#include "catalogue.h"
#include "db_fixture.h"
#include "rec.h"
#include "xmsg.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class MasterFileTest : public DatabaseTest { };

TEST_F(MasterFileTest, HeaderNamesOfBothVersions)
{
    MasterSpec v2 = SmallSpec();
    MasterSpec v1 = SmallSpec();
    v1.version = 1;
    v1.shortName = "OLD";
    Publication &a = AddPublication("A.DAT", v2);
    Publication &b = AddPublication("B.DAT", v1);
    // The first reference is used after a second publication was added, so the catalogue must not
    // move its publications when it grows.
    EXPECT_EQ(a.ShortName(), "MAG");
    EXPECT_EQ(a.Title(), "Monthly Antenna Gazette");
    EXPECT_EQ(a.Publisher(), "VELD Press");
    EXPECT_EQ(a.Master().Version(), 2);
    EXPECT_EQ(b.ShortName(), "OLD");
    // Both specifications start from SmallSpec, yet the version 1 publication reports an empty
    // publisher instead of an error.
    EXPECT_EQ(b.Publisher(), "");
    EXPECT_EQ(b.Master().Version(), 1);
}

TEST_F(MasterFileTest, FirstLineMustBeTheMagicAndVersionOneOrTwo)
{
    const std::string good = BuildMasterFile(SmallSpec());
    const std::vector<std::pair<std::string, bool>> firstLines
        = { { "VDB 2\n", true }, { "VDB 1\n", true }, { "VDB 3\n", false }, { "VDB 0\n", false }, { "XDB 2\n", false },
              { "VxB 2\n", false }, { "VDx 2\n", false }, { "VDB_2\n", false }, { "vdb 2\n", false } };
    for (const auto &[first, ok] : firstLines) {
        // Each round registers T.DAT anew, so the publication from the round before must be gone;
        // its reference is not to be used past this point.
        Catalogue::Instance().Clear();
        // Every first line in the table is six bytes long, like the one it replaces, so the
        // offsets stored in the rest of the file still hold.
        Publication &p = AddPublication("T.DAT", first + good.substr(6));
        if (ok) {
            EXPECT_NO_THROW(p.ShortName()) << first;
            continue;
        }
        try {
            // AddPublication stands outside the try block: registering a bad file does not throw,
            // the first query does.
            p.ShortName();
            ADD_FAILURE() << "accepted " << first;
        } catch (const dbxmsg &e) {
            EXPECT_EQ(std::string(e.what()), dir.Path() + "/T.DAT: Database file format incorrect");
        }
        EXPECT_FALSE(p.Master().IsOpen()) << "a rejected file must not stay open";
    }
}

TEST_F(MasterFileTest, AllYearsDiscSharesOneLabelAndFlag)
{
    MasterSpec s = SmallSpec();
    // Year 0 marks a disc that holds all years. Its label and presence flag then answer for any
    // year asked, even 1850, which lies outside the range of the per-year discs.
    s.disks = { { 0, "MAG_ALL" } };
    Publication &p = AddPublication("A.DAT", s);
    EXPECT_EQ(p.DiskLabel(1995), "MAG_ALL");
    EXPECT_EQ(p.DiskLabel(1850), "MAG_ALL");
    EXPECT_FALSE(p.IsDiskPresent(1990));
    p.SetDiskPresent(1995, true);
    EXPECT_TRUE(p.IsDiskPresent(1990));
    EXPECT_TRUE(p.IsDiskPresent(0));
}

TEST_F(MasterFileTest, YearDiscsAreSeparate)
{
    MasterSpec s = SmallSpec(); // discs for 1994 and 1995 only
    // The file may name a disc for a year outside 1900-2049; it is skipped without an error, and
    // the lookup for 1850 below finds nothing.
    s.disks.push_back({ 1850, "IGNORED" });
    Publication &p = AddPublication("A.DAT", s);
    EXPECT_EQ(p.DiskLabel(1995), "MAG_1995");
    // No value means that there is no disc for the year, which differs from a disc whose label is
    // empty.
    EXPECT_EQ(p.DiskLabel(1996), std::nullopt);
    EXPECT_EQ(p.DiskLabel(0), ""); // the empty all-years label, still returned
    EXPECT_EQ(p.DiskLabel(1850), std::nullopt);
    EXPECT_FALSE(p.IsDiskPresent(1996));
    p.SetDiskPresent(1995, true);
    p.SetDiskPresent(1850, true); // outside 1900-2049: ignored
    EXPECT_TRUE(p.IsDiskPresent(1995));
    EXPECT_FALSE(p.IsDiskPresent(1994));
    EXPECT_FALSE(p.IsDiskPresent(1850));
}

TEST_F(MasterFileTest, IssuesAreFoundAndYearListsRunBackwards)
{
    MasterSpec s = SmallSpec();
    // The page sequence reads as count, first page number, file base and prefix, the order that
    // Part::AppendSequence takes. The year 1890 lies outside the year lists, so this issue can be
    // reached by FindPart but not through them.
    s.issues.push_back({ 1890, 5, "OLD", { { 8, 1, 0, "" } } });
    Publication &p = AddPublication("A.DAT", s);
    ASSERT_EQ(p.Parts().size(), 4u);
    const Part *first = p.YearParts(1995);
    ASSERT_NE(first, nullptr);
    // New issues go to the head of their year's list, so walking NextInYear gives the reverse of
    // file order. Code that wants the months ascending cannot rely on this list.
    EXPECT_EQ(first->Month(), 2); // January then February in the file: February heads the list
    ASSERT_NE(first->NextInYear(), nullptr);
    EXPECT_EQ(first->NextInYear()->Month(), 1);
    EXPECT_EQ(first->NextInYear()->NextInYear(), nullptr);

    const Part *jan = p.FindPart(1995, 1);
    ASSERT_NE(jan, nullptr);
    EXPECT_EQ(jan->PageCount(), 44);
    // The name is made of the two-digit year 95, the month 01 and the file number 005.
    EXPECT_EQ(jan->ImageFileName(5), "MAG/95/9501005.TIF"); // backslashes become slashes
    const Part *dec = p.FindPart(1994, 12);
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(dec->Directory(), "MAG/94"); // the leading separator is the disc root itself
    const Part *old = p.FindPart(1890, 5); // outside the year lists: found by scanning
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->PageCount(), 8);
    EXPECT_EQ(p.FindPart(1995, 3), nullptr);
    // The year 1890 exists but month 6 does not: the scan has to match both year and month.
    EXPECT_EQ(p.FindPart(1890, 6), nullptr);
}

TEST_F(MasterFileTest, LongDirectoriesAndPrefixesAreReadWhole)
{
    MasterSpec s = SmallSpec();
    const std::string dirText(200, 'D');
    const std::string prefix(80, 'P');
    // The one page has number 0, which makes its label the bare prefix with no digits after it, so
    // the label check below compares the whole 80 characters.
    s.issues = { { 1995, 1, dirText, { { 1, 0, 0, prefix } } } };
    Publication &p = AddPublication("A.DAT", s);
    const Part *part = p.FindPart(1995, 1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->ImageFileName(1), dirText + "/9501001.TIF");
    EXPECT_EQ(part->PageLabel(1), prefix);
}

TEST_F(MasterFileTest, NoContentsMeansNoDiscsAndNoIssues)
{
    std::string bytes = BuildMasterFile(SmallSpec());
    // Exactly four bytes are replaced, so everything after them keeps its place. The discs and
    // issues are still in the file but can no longer be reached, and the queries answer with empty
    // results instead of throwing.
    bytes.replace(12, 4, std::string("\xff\xff\xff\xff", 4)); // contents offset -1
    Publication &p = AddPublication("A.DAT", bytes);
    EXPECT_TRUE(p.Parts().empty());
    EXPECT_EQ(p.DiskLabel(1995), std::nullopt);
    EXPECT_EQ(p.FindPart(1995, 1), nullptr);
}

TEST_F(MasterFileTest, ColumnTableListsEveryPublicationInCatalogueOrder)
{
    MasterSpec a = SmallSpec();
    MasterSpec b = SmallSpec();
    b.shortName = "QST";
    // The repeated name must come out twice, because columns are listed as stored and not merged.
    b.columns = { "Hints", "Contests", "Hints" };
    Publication &pa = AddPublication("A.DAT", a);
    Publication &pb = AddPublication("B.DAT", b);
    pa.Enabled = false; // disabled publications are listed too
    pb.Enabled = true;
    Catalogue &cat = Catalogue::Instance();
    std::vector<std::pair<Publication *, std::string>> seen;
    Publication *owner = nullptr;
    // The walk ends at a null pointer, and owner tells which publication the column belongs to.
    // Two columns of B.DAT are equal, so owner and text together do not identify a position; the
    // catalogue has to keep track of it between calls.
    for (const std::string *c = cat.FirstColumn(&owner); c; c = cat.NextColumn(&owner))
        seen.emplace_back(owner, *c);
    const std::vector<std::pair<Publication *, std::string>> expected = { { &pa, "Technical Topics" },
        { &pa, "The Beginner" }, { &pb, "Hints" }, { &pb, "Contests" }, { &pb, "Hints" } };
    EXPECT_EQ(seen, expected);
    ASSERT_NE(cat.FirstColumn(&owner), nullptr); // rewinds
    EXPECT_EQ(owner, &pa);
}

TEST_F(MasterFileTest, KeyIndexesListRecordsInKeyOrder)
{
    Publication &p = AddPublication("A.DAT", SmallSpec());
    // Walks an index by position and collects the record numbers, so the expected lists show the
    // key order directly. ASSERT macros cannot be used here, since they return without a value and
    // the lambda returns a vector.
    auto read = [](IndexFile &index) {
        std::vector<int> numbers;
        Rec r;
        for (std::int32_t i = 0; i < index.Count(); ++i) {
            EXPECT_TRUE(index.ReadRecord(i, r));
            numbers.push_back(r.Number());
        }
        return numbers;
    };
    // Adams Mary, brown, Smith Alan, Smith John: the case of "brown" is ignored.
    EXPECT_EQ(read(p.AuthorIndex()), (std::vector<int> { 3, 2, 4, 1 }));
    // K9XYZ/4, VE3ABC, W1ABC (two, in record order).
    EXPECT_EQ(read(p.CallSignIndex()), (std::vector<int> { 2, 3, 1, 4 }));
    // 1994/12, then 1995/1 (two), 1995/2.
    EXPECT_EQ(read(p.DateIndex()), (std::vector<int> { 3, 1, 4, 2 }));
}

TEST_F(MasterFileTest, EnumerationMatchesDatInAnyCaseInNameOrder)
{
    const std::string bytes = BuildMasterFile(SmallSpec());
    // All files have the same valid contents, so the name alone decides. The last three fail for
    // another extension, no dot before DAT, and DAT not being the final extension.
    for (const char *name : { "zeta.dat", "Alpha.DAT", "beta.Dat", "notes.txt", "DAT", "gamma.DAT.bak" })
        dir.Write(name, bytes);
    std::filesystem::create_directory(dir.File("dir.DAT")); // a directory is not a master file
    EXPECT_EQ(EnumerateMasterFiles(dir.Path()), (std::vector<std::string> { "Alpha.DAT", "beta.Dat", "zeta.dat" }));
    // A directory that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(EnumerateMasterFiles(dir.File("missing")).empty());
}

TEST_F(MasterFileTest, OpenCatalogueEnablesEachPublicationInOrder)
{
    const std::string bytes = BuildMasterFile(SmallSpec());
    // Written in reverse order, so the result cannot merely reflect the order of creation.
    dir.Write("b.DAT", bytes);
    dir.Write("A.DAT", bytes);
    ASSERT_EQ(OpenCatalogue(dir.Path()), 2u);
    Catalogue &cat = Catalogue::Instance();
    EXPECT_EQ(cat.At(0).FileName(), "A.DAT");
    EXPECT_EQ(cat.At(1).FileName(), "b.DAT");
    EXPECT_TRUE(cat.At(0).Enabled && cat.At(1).Enabled);
    EXPECT_EQ(cat.Next(cat.At(0)), &cat.At(1));
    // Next and Prev do not wrap round: before the first publication there is a null pointer.
    EXPECT_EQ(cat.Prev(cat.At(0)), nullptr);
}

TEST(NoDataFiles, MessageNamesTheDirectory)
{
    // The directory stands on its own line after a CR LF pair.
    EXPECT_EQ(NoDataFilesMessage("/opt/scrib/db"), "No VELD data files found in directory:\r\n/opt/scrib/db");
}

} // namespace
