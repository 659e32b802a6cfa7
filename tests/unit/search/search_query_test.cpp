// The Search tab's query building: year texts, names, columns and month.

#include "search_query.h"

#include "rec_search.h"

#include <gtest/gtest.h>

namespace {

TEST(YearTextTest, RangesAndTwoDigitYears)
{
    struct Case {
        const char *text;
        YearRange range;
    };
    // Two-digit years split between 14 and 15: 14 gives 2014, 15 gives 1915, while 0 and 100 stay
    // as they are. A single year fills both ends. Ends given backwards are put in order after
    // widening, so 14-90 becomes 1990 to 2014, but a second value of 0 or below keeps its place,
    // as in 1995-x. Tokens after the second are ignored, and a number too large for 32 bits stops
    // at the largest one.
    const Case cases[] = {
        { "1990-1995", { 1990, 1995 } },
        { "1995,1990", { 1990, 1995 } },
        { "90 95", { 1990, 1995 } },
        { "1990<1995", { 1990, 1995 } },
        { "1995>1990", { 1990, 1995 } },
        { "1995", { 1995, 1995 } },
        { " 1995 ", { 1995, 1995 } },
        { "-1995", { 1995, 1995 } }, // a leading delimiter is skipped, not a sign
        { "95", { 1995, 1995 } },
        { "14", { 2014, 2014 } },
        { "15", { 1915, 1915 } },
        { "05", { 2005, 2005 } },
        { "99", { 1999, 1999 } },
        { "100", { 100, 100 } },
        { "0", { 0, 0 } },
        { "", { 0, 0 } },
        { "   ", { 0, 0 } },
        { "word", { 0, 0 } },
        { "1995-x", { 1995, 0 } },
        { "1990 - 1995", { 1990, 0 } }, // the second token starts with the hyphen: 0
        { "1990--1995", { 1990, -1995 } }, // the rest reads as a negative number
        { "90-14", { 1990, 2014 } },
        { "14-90", { 1990, 2014 } },
        { "1990-95", { 1990, 1995 } },
        { "1990,-5", { 1990, -5 } },
        { "1995 1990 1980", { 1990, 1995 } },
        { "1990-1995\n2000", { 1990, 1995 } },
        { "99999999999", { 2147483647, 2147483647 } },
    };
    for (const auto &c : cases) {
        const YearRange r = ParseYearText(c.text);
        EXPECT_EQ(r.year, c.range.year) << '"' << c.text << '"';
        EXPECT_EQ(r.yearTo, c.range.yearTo) << '"' << c.text << '"';
    }
}

TEST(ColumnEntryTest, EntryTextsAndBareNames)
{
    EXPECT_EQ(ColumnEntryText("Antennas", "MAG"), "Antennas [MAG]");
    EXPECT_EQ(BareColumnName("Antennas [MAG]"), "Antennas");
    EXPECT_EQ(BareColumnName("Antennas"), "Antennas");
    // The cut comes at the first bracket, not the last, so a bracketed part of the name itself
    // goes too.
    EXPECT_EQ(BareColumnName("Odd [x] [MAG]"), "Odd");
}

TEST(BuildSearchQueryTest, FieldsBecomeTheCombinedQuery)
{
    SearchFormInput input;
    input.title = "yagi antennas";
    input.lastName = "Sm*";
    input.firstName = "J*";
    input.callSign = "w1abc";
    // Both ends are widened and then put in order, which gives 1990 to 1995 below.
    input.yearText = "95-90";
    input.month = 3;
    input.columns = ColumnChoice::Selected;
    input.selectedColumns = { "Antennas [MAG]", "Antennas [REV]", "Technical [MAG]" };
    const auto q = BuildSearchQuery(input);
    EXPECT_EQ(q->RequestedKind(), std::nullopt);
    EXPECT_EQ(q->Title(), "yagi antennas");
    // The closing star does not reach the name: it is taken off and becomes the prefix flag, for
    // first and last name alike.
    EXPECT_EQ(q->LastName(), "Sm");
    EXPECT_TRUE(q->LastNamePrefix());
    EXPECT_EQ(q->FirstName(), "J");
    EXPECT_TRUE(q->FirstNamePrefix());
    EXPECT_EQ(q->CallSign(), "w1abc");
    EXPECT_EQ(q->Year(), 1990);
    EXPECT_EQ(q->YearTo(), 1995);
    EXPECT_EQ(q->Month(), 3);
    // Only the publication tag is removed. Two entries that differ in nothing but the tag leave
    // the same name twice, and the repeat is kept.
    EXPECT_EQ(q->Columns(), (std::vector<std::string> { "Antennas", "Antennas", "Technical" }));
    EXPECT_FALSE(q->NoColumn());
    EXPECT_TRUE(q->Column().empty());
}

TEST(BuildSearchQueryTest, ColumnChoices)
{
    SearchFormInput input;
    // The selection stays filled through all the cases here, which shows that the column choice
    // decides and that leftover entries are ignored unless the choice is Selected.
    input.selectedColumns = { "Antennas [MAG]" };
    input.columns = ColumnChoice::Any;
    auto any = BuildSearchQuery(input);
    EXPECT_TRUE(any->Columns().empty());
    EXPECT_FALSE(any->NoColumn());

    input.columns = ColumnChoice::None;
    auto none = BuildSearchQuery(input);
    EXPECT_TRUE(none->Columns().empty());
    EXPECT_TRUE(none->NoColumn());

    input.month = 13; // outside the list: Any
    auto month = BuildSearchQuery(input);
    EXPECT_EQ(month->Month(), 0);
}

TEST(FoundTextTest, StatusBarText)
{
    EXPECT_EQ(FoundText(20), "Found 20");
}

} // namespace
