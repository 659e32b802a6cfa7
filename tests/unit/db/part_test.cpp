/*
 * Checks the page arithmetic of Part, one issue of a publication. Sequences appended in order give
 * each page an ordinal, counted from 1 through the whole issue, a printed label and an image file
 * number. The tests build such issues in memory and convert between the three, with stress on the
 * limits: ordinals outside the issue, labels that match no page, and numbers near the ends of the
 * 32-bit range.
 */
#include "part.h"

#include <gtest/gtest.h>

namespace {

// Covers C1-C4 in files 1-4, then pages 1-100 in files 5-104.
Part CoverAndPages()
{
    Part p(1995, 1, "MAG");
    // The arguments are page count, first page number, file base and label prefix. A file base of
    // 0 continues the file numbers of the sequence before.
    EXPECT_TRUE(p.AppendSequence(4, 1, 0, "C"));
    EXPECT_TRUE(p.AppendSequence(100, 1, 0, ""));
    return p;
}

TEST(PartNumbering, SequencesContinueOrdinalsAndFiles)
{
    Part p = CoverAndPages();
    ASSERT_EQ(p.Sequences().size(), 2u);
    EXPECT_EQ(p.Sequences()[0].firstOrdinal, 1);
    EXPECT_EQ(p.Sequences()[0].firstFileNumber, 1);
    EXPECT_EQ(p.Sequences()[1].firstOrdinal, 5);
    EXPECT_EQ(p.Sequences()[1].firstFileNumber, 5);
    EXPECT_EQ(p.PageCount(), 104);
}

TEST(PartNumbering, AnExplicitFileBaseRestartsTheFileNumbers)
{
    Part p(1995, 2, "MAG");
    p.AppendSequence(10, 1, 0, "");
    p.AppendSequence(2, 11, 500, "");
    EXPECT_EQ(p.Sequences()[1].firstOrdinal, 11);
    // The base is the number before the first file, so 500 starts at 501. Ordinal 12 is the second
    // page of this sequence and gets file 502.
    EXPECT_EQ(p.Sequences()[1].firstFileNumber, 501);
    EXPECT_EQ(p.ImageFileName(12), "MAG/9502502.TIF");
}

TEST(PartNumbering, RefusesNumbersBeyondThirtyTwoBits)
{
    Part p(1995, 2, "MAG");
    EXPECT_FALSE(p.AppendSequence(-1, 1, 0, ""));
    // The last file number is 2147483600 + 10 = 2147483610, still below the limit of 2147483647. A
    // further hundred would end at 2147483710, so the next call is refused.
    EXPECT_TRUE(p.AppendSequence(10, 1, 2147483600, ""));
    EXPECT_FALSE(p.AppendSequence(100, 1, 0, "")); // continued file numbers would overflow
}

TEST(PartLabels, MapOrdinalsLabelsAndFiles)
{
    const Part p = CoverAndPages();
    struct Case {
        std::int32_t ordinal;
        std::optional<std::string> label;
        std::string file;
    };
    // An ordinal's label number is its distance from the sequence start plus the first page
    // number: 104 - 5 + 1 = 100. Ordinals outside the issue have no label but still give a file
    // name, with the sign counted in the three-character width, as in -03.
    const std::vector<Case> cases = {
        { 1, "C1", "MAG/9501001.TIF" },
        { 3, "C3", "MAG/9501003.TIF" },
        { 4, "C4", "MAG/9501004.TIF" },
        { 5, "1", "MAG/9501005.TIF" },
        { 104, "100", "MAG/9501104.TIF" },
        { 0, std::nullopt, "MAG/9501000.TIF" }, // no sequence holds it: the number itself
        { 105, std::nullopt, "MAG/9501105.TIF" },
        { -3, std::nullopt, "MAG/9501-03.TIF" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(p.PageLabel(c.ordinal), c.label) << c.ordinal;
        EXPECT_EQ(p.ImageFileName(c.ordinal), c.file) << c.ordinal;
    }
}

TEST(PartLabels, OrdinalOfLabel)
{
    Part p = CoverAndPages();
    // The prefix selects the sequence, with case ignored, and the number must lie inside it: C
    // runs from 1 to 4, so C5 is not found although ordinal 5 exists.
    const std::vector<std::pair<std::string, std::int32_t>> cases
        = { { "C3", 3 }, { "c3", 3 }, { "1", 5 }, { "100", 104 }, { "101", -1 }, { "C5", -1 }, { "C0", -1 },
              { "X1", -1 }, { "", -1 } /* number 0 is not a page */, { "C", -1 } };
    for (const auto &[label, ordinal] : cases)
        EXPECT_EQ(p.OrdinalOfLabel(label), ordinal) << label;
}

// A typed label of any length, against sequences numbered from anywhere a 32-bit field allows,
// finds the page or nothing (the sanitizer build catches an overflow on the way).
TEST(PartLabels, HugeLabelsAndExtremeFirstNumbersFindNothingWithoutOverflow)
{
    Part p(1995, 1, "MAG");
    p.AppendSequence(10, -5, 0, "");
    p.AppendSequence(10, 2147483640, 0, "C");
    // Label 4294967296 cut to 32 bits would be 0, which the first sequence holds, so the number
    // must not be narrowed before the range check. For C2147483647 the ordinal is 2147483647 -
    // 2147483640 + 11 = 18.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        { "99999999999999999999999", -1 },
        { "9223372036854775807", -1 },
        { "4294967296", -1 },
        { "C99999999999999999999999", -1 },
        { "C2147483647", 18 },
        { "C2147483640", 11 },
        { "4", 10 },
    };
    for (const auto &[label, ordinal] : cases)
        EXPECT_EQ(p.OrdinalOfLabel(label), ordinal) << label;
}

TEST(PartLabels, NamedPageAndPrefixes)
{
    Part p(2000, 12, "D");
    // A page numbered 0 is shown by its prefix alone, yet OrdinalOfLabel below finds it under its
    // number, as Cover0.
    p.AppendSequence(1, 0, 0, "Cover");
    p.AppendSequence(20, 1, 0, "");
    EXPECT_EQ(p.PageLabel(1), "Cover");
    EXPECT_EQ(p.PageLabel(2), "1");
    EXPECT_EQ(p.ImageFileName(2), "D/10012002.TIF"); // year - 1900 = 100
    EXPECT_EQ(p.OrdinalOfLabel("Cover0"), 1);
    EXPECT_EQ(Part::LabelPrefixLength("C12"), 1);
    EXPECT_EQ(Part::LabelPrefixLength("123"), 0);
    EXPECT_EQ(Part::LabelPrefixLength(""), 0);
    EXPECT_EQ(Part::LabelPrefixLength("Cover"), 5);
    // Case is ignored and the beginning of a prefix is enough, so a label can be checked while it
    // is being typed; 12 has no prefix part and passes.
    EXPECT_TRUE(p.IsLabelPrefix("12"));
    EXPECT_TRUE(p.IsLabelPrefix("co"));
    EXPECT_TRUE(p.IsLabelPrefix("COVER"));
    EXPECT_FALSE(p.IsLabelPrefix("X"));
}

TEST(PartOrdinals, ClampAndValid)
{
    const Part p = CoverAndPages();
    EXPECT_EQ(p.ValidOrdinal(0), 0);
    EXPECT_EQ(p.ValidOrdinal(1), 1);
    EXPECT_EQ(p.ValidOrdinal(104), 104);
    EXPECT_EQ(p.ValidOrdinal(105), 0);
    EXPECT_EQ(p.ClampOrdinal(105), 0);
    EXPECT_EQ(p.ClampOrdinal(104), 104);
    // ClampOrdinal turns just ordinals past the end into 0 and passes negative ones through,
    // whereas ValidOrdinal gives 0 for anything outside 1 to 104. A clamped result can therefore
    // still be no page.
    EXPECT_EQ(p.ClampOrdinal(-5), -5);
}

TEST(PartPattern, DirectoryYearAndMonth)
{
    // Year and month are already filled in; the remaining %03d is the place of the file number.
    EXPECT_EQ(Part(1995, 1, "MAG").Pattern(), "MAG/9501%03d.TIF");
    // A directory with format characters is data, not a format string.
    EXPECT_EQ(Part(1995, 1, "M%sG").ImageFileName(1), "M%sG/9501001.TIF");
}

} // namespace
