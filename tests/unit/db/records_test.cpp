#include "rec.h"
#include "text_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RecParse, AcceptsExactlyElevenFields)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        { "1\t1995\t3\t45\t48\tTitle\tCol\tSmith\tJohn\tw1abc\tkeys", true },
        { "1\t1995\t3\t45\t48\tTitle\tCol\tSmith\tJohn\tw1abc", false }, // 10 fields
        { "1\t1995\t3\t45\t48\tTitle\tCol\tSmith\tJohn\tw1abc\tkeys\textra", false }, // 12 fields
        { "\t\t\t\t\t\t\t\t\t\t", true }, // 11 empty fields
        { "1\t1995\t3\t45\t48\tTitle\tCol\tSmith\tJohn\tw1abc\tkeys\r\n", true }, // line end cut
        { "1\t1995\t3\t45\t48\tTi\r\ttle\tCol\tSmith\tJohn\tw1abc\tkeys", false }, // cut at the CR
        { "", false },
    };
    for (const auto &[line, ok] : cases) {
        Rec r;
        EXPECT_EQ(r.Parse(10, line), ok) << line;
    }
}

TEST(RecParse, StoresEveryFieldAndKeepsOldFieldsOnRejection)
{
    Rec r;
    ASSERT_TRUE(r.Parse(77, "12\t1995\t3\tC2\t45-48\tA Title\tThe Column\tSmith\tJohn\tq1abc\tyagi beam"));
    EXPECT_EQ(r.Number(), 12);
    EXPECT_EQ(r.Year(), 1995);
    EXPECT_EQ(r.Month(), 3);
    EXPECT_EQ(r.MonthName(), "March");
    EXPECT_EQ(r.StartPageText(), "C2");
    EXPECT_EQ(r.StartPageNumber(), 0); // atol of "C2" sees no leading digits
    EXPECT_EQ(r.PageListText(), "45-48");
    EXPECT_EQ(r.PageListNumber(), 45);
    EXPECT_EQ(r.Title(), "A Title");
    EXPECT_EQ(r.Column(), "The Column");
    EXPECT_EQ(r.LastName(), "Smith");
    EXPECT_EQ(r.FirstName(), "John");
    EXPECT_EQ(r.CallSign(), "Q1ABC");
    EXPECT_EQ(r.Keywords(), "yagi beam");
    EXPECT_EQ(r.RecordOffset(), 77);

    EXPECT_FALSE(r.Parse(99, "too\tfew"));
    EXPECT_EQ(r.Title(), "A Title");
    EXPECT_EQ(r.RecordOffset(), 77);
}

// Numbers past 2^31 saturate as a 32-bit atol does; the 16-bit fields then keep the low half
// of the saturated value, as a 16-bit store does.
TEST(RecParse, NumbersPastThirtyTwoBitsSaturate)
{
    Rec r;
    ASSERT_TRUE(r.Parse(0,
        "4294967297	-99999999999	4294967297	4294967297	65537	T				"
        "	"));
    EXPECT_EQ(r.Number(), 2147483647);
    EXPECT_EQ(r.Year(), -2147483647 - 1);
    EXPECT_EQ(r.Month(), -1); // 0x7fffffff kept as 16 bits
    EXPECT_EQ(r.MonthName(), "-1");
    EXPECT_EQ(r.StartPageNumber(), -1);
    EXPECT_EQ(r.PageListNumber(), 1); // 65537 fits 32 bits: its low half
    EXPECT_EQ(ParseInt32("2147483648"), 2147483647);
    EXPECT_EQ(ParseInt32("-2147483649"), -2147483647 - 1);
    EXPECT_EQ(ParseInt32("-2147483648"), -2147483647 - 1);
}

TEST(RecMonth, NamesOnlyOneToTwelve)
{
    const std::vector<std::pair<int, std::string>> cases
        = { { 0, "0" }, { 1, "January" }, { 3, "March" }, { 12, "December" }, { 13, "13" }, { -1, "-1" } };
    for (const auto &[m, name] : cases) {
        Rec r;
        r.SetMonth(static_cast<std::int16_t>(m));
        EXPECT_EQ(r.MonthName(), name);
    }
}

TEST(RecPageLabels, FollowTheStartPageAndPageList)
{
    struct Case {
        std::string start, list;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        { "45", "48", { "45", "46", "47", "48" } },
        { "45", "45-48,52", { "45", "46", "47", "48", "52" } },
        { "45", "45 - 48 , 52", { "45", "46", "47", "48", "52" } }, // blanks removed first
        { "C2", "C3", { "C2", "C3" } },
        { "45", "45", { "45" } }, // the list repeats the start page
        { "45", "", { "45", "" } }, // the empty token is kept
        { "Cover", "", { "" } }, // no digits: no own label
        { "Cover", "2-4", { "1", "2", "3", "4" } }, // the range runs from the start number 0
        { "12", "12-14, 20", { "12", "13", "14", "20" } },
        { "50", "48", { "50", "48" } }, // backwards: the token as is
        { "10", "A3", { "10", "A3" } },
    };
    for (const auto &c : cases) {
        Rec r;
        r.SetStartPage(c.start);
        r.SetPageList(c.list);
        EXPECT_EQ(r.PageLabels(), c.labels) << c.start << " / " << c.list;
        EXPECT_EQ(r.PageCount(), static_cast<int>(c.labels.size()));
    }
}

TEST(RecPageLabels, AreRebuiltWhenAPageFieldChanges)
{
    Rec r;
    r.SetStartPage("10");
    r.SetPageList("11");
    ASSERT_EQ(r.PageCount(), 2);
    r.SetPageList("13");
    EXPECT_EQ(r.PageCount(), 4);
    r.SetStartPageNumber(0); // a record standing for a whole issue
    r.SetPageList("");
    EXPECT_EQ(r.StartPageText(), "0");
    EXPECT_TRUE(r.PageLabels().empty()); // "0" adds no label and the empty token repeats it
    EXPECT_EQ(r.PageLabel(0), std::nullopt);
    EXPECT_EQ(r.PageLabel(-1), std::nullopt);
}

TEST(RecPageLabels, AHugeRangeIsCappedNotAllocatedWhole)
{
    Rec r;
    r.SetStartPage("1");
    r.SetPageList("2000000000");
    EXPECT_EQ(r.PageCount(), static_cast<int>(Rec::kMaxPageLabels));
    EXPECT_EQ(r.PageLabel(0), "1");
}

TEST(SplitPageLabel, SplitsPrefixAndNumber)
{
    const std::vector<std::tuple<std::string, std::string, int>> cases = { { "C2", "C", 2 }, { "45", "", 45 },
        { "Cover", "Cover", 0 }, { "", "", 0 }, { "A12B", "A", 12 }, { "p.7", "p.", 7 } };
    for (const auto &[text, prefix, number] : cases) {
        std::string p = "junk";
        EXPECT_EQ(Rec::SplitPageLabel(text, &p), number) << text;
        EXPECT_EQ(p, prefix) << text;
    }
    EXPECT_EQ(Rec::SplitPageLabel("C9"), 9);
}

} // namespace
