// Cell texts of a results row and the citation line Copy makes of it.

#include "result_row.h"

#include "master_writer.h"
#include "rec.h"

#include <gtest/gtest.h>

namespace {

// Builds the record through the real parser, so the cells under test come from a parsed line and
// not from fields set by hand. A line that fails to parse is reported, but the test goes on with
// whatever the record then holds.
Rec MakeRec(const RecordSpec &spec)
{
    Rec rec;
    EXPECT_TRUE(rec.Parse(0, spec.Line()));
    return rec;
}

// The values are positional and must follow the field order of RecordSpec. Tests copy this record
// and change just the fields they are about.
RecordSpec Dipoles()
{
    return { 1, 1995, 3, "45", "48", "Simple Dipoles", "Technical", "Smith", "John", "K1ABC", "" };
}

TEST(ResultRowTest, EightCellsOfARow)
{
    // The publication name is passed in by the caller; the other seven cells come from the record.
    // Month 3 is spelled out as March, and the order of the texts is part of what is checked.
    const ResultRowTexts cells = ResultRowCells("Monthly", MakeRec(Dipoles()));
    EXPECT_EQ(cells,
        (ResultRowTexts {
            "Simple Dipoles", "Monthly", "1995", "March", "45-48", "Smith, John", "K1ABC", "Technical" }));
}

TEST(ResultRowTest, PagesCell)
{
    struct Case {
        const char *start;
        const char *list;
        const char *cell;
    };
    // The number that leads the list decides the form: "48, 52" leads with 48, not 45, so it is
    // joined to the start page by a hyphen. A list repeating the start page replaces it, compared
    // without regard to case, as c2 against C2-C4 shows.
    const Case cases[] = {
        { "45", "48", "45-48" },
        { "45", "45", "45" }, // same number as the start page
        { "45", "", "45" }, // number 0
        { "45", "48, 52", "45-48, 52" },
        { "12", "14-16", "12-14-16" }, // a hyphen in the list appends it
        { "45", "45-48,52", "45-48, 52" }, // a list that begins with the start page stands alone
        { "3", "3-5, 8", "3-5, 8" },
        { "20", "20, C3", "20, C3" },
        { "c2", "C2-C4", "C2-C4" },
        { "4", "45-48", "4-45-48" }, // 45 only begins with 4
        { "C2", "C3", "C2" }, // C3 has no leading number
        { "Cover", "2", "Cover-2" },
        { "", "", "" },
    };
    for (const auto &c : cases) {
        RecordSpec spec = Dipoles();
        spec.startPage = c.start;
        spec.pageList = c.list;
        EXPECT_EQ(PagesCellText(MakeRec(spec)), c.cell) << c.start << " / " << c.list;
    }
}

TEST(ResultRowTest, AuthorAndTitleCells)
{
    struct Case {
        const char *last;
        const char *first;
        const char *cell;
    };
    // The comma appears just when both names are there, and a first name without a last name gives
    // an empty cell.
    const Case cases[]
        = { { "Smith", "John", "Smith, John" }, { "", "John", "" }, { "Smith", "", "Smith" }, { "", "", "" } };
    for (const auto &c : cases) {
        RecordSpec spec = Dipoles();
        spec.lastName = c.last;
        spec.firstName = c.first;
        EXPECT_EQ(AuthorCellText(MakeRec(spec)), c.cell) << c.last << " / " << c.first;
    }
    // With no title, the column name "Technical" takes its place, both in DisplayTitle and in the
    // title cell of the row.
    RecordSpec untitled = Dipoles();
    untitled.title = "";
    EXPECT_EQ(DisplayTitle(MakeRec(untitled)), "Technical");
    EXPECT_EQ(ResultRowCells("M", MakeRec(untitled))[kTitleColumn], "Technical");
}

TEST(CitationTest, LinesAsCopyWritesThem)
{
    struct Case {
        const char *name;
        ResultRowTexts cells;
        const char *line;
    };
    // A column goes in brackets after the closing quotation mark; without one, a comma goes inside
    // the mark. Month 13 is copied as it stands, while 01995x is read as 1995.
    const Case cases[] = {
        { "with column", { "Simple Dipoles", "Monthly", "1995", "March", "45-48", "Smith, John", "K1ABC", "Technical" },
            "\"Simple Dipoles\" (Technical), Smith, John, K1ABC, Monthly, March 1995, pp. 45-48\r\n" },
        { "without column", { "Simple Dipoles", "Monthly", "1995", "March", "45-48", "Smith, John", "K1ABC", "" },
            "\"Simple Dipoles,\" Smith, John, K1ABC, Monthly, March 1995, pp. 45-48\r\n" },
        { "one page", { "Yagi", "MAG", "1994", "May", "45", "Smith", "", "" },
            "\"Yagi,\" Smith, MAG, May 1994, p. 45\r\n" },
        { "no author", { "Yagi", "MAG", "1994", "May", "45", "", "", "Tech" },
            "\"Yagi\" (Tech), MAG, May 1994, p. 45\r\n" },
        { "call sign alone", { "Yagi", "MAG", "1994", "May", "45", "", "W1AW", "" },
            "\"Yagi,\" , W1AW, MAG, May 1994, p. 45\r\n" },
        { "quotation marks", { "The \"best\" beam", "MAG", "1994", "13", "C2", "", "", "" },
            "\"The 'best' beam,\" MAG, 13 1994, p. C2\r\n" },
        { "year cell read as a number", { "Yagi", "MAG", "01995x", "May", "1-2", "", "", "" },
            "\"Yagi,\" MAG, May 1995, pp. 1-2\r\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CitationLine(c.cells), c.line) << c.name;
}

TEST(CitationTest, CellsAreCutTo255Characters)
{
    // The cut applies to the cell, before the punctuation is added, so the comma and closing
    // quotation mark still follow the 255th x.
    const std::string longTitle(300, 'x');
    const std::string line = CitationLine({ longTitle, "MAG", "1994", "May", "45", "", "", "" });
    EXPECT_EQ(line, "\"" + std::string(255, 'x') + ",\" MAG, May 1994, p. 45\r\n");
}

TEST(CitationTest, AllRowsInDisplayOrder)
{
    const std::vector<ResultRowTexts> rows
        = { { "A", "M", "1990", "May", "1", "", "", "" }, { "B", "M", "1991", "May", "2", "", "", "" } };
    // Each line brings its own line end, so the rows are joined with nothing between them.
    EXPECT_EQ(CitationText(rows), "\"A,\" M, May 1990, p. 1\r\n\"B,\" M, May 1991, p. 2\r\n");
}

} // namespace
