// The Search tab's memory and Columns rules on plain values: what a new window shows, what a
// search saves, and the order of the Columns list.

#include "search_form.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchFormTest, SavedEntriesComeBackByTextIgnoringCaseAndVanishWhenNoLongerListed)
{
    const std::vector<std::string> before { "Antennas [MAG]", "Antennas [REV]", "Letters [REV]", "Technical [MAG]" };
    SearchForm form;
    SearchControls c = form.Restore(before);
    EXPECT_TRUE(c.any);
    EXPECT_EQ(c.selected, std::vector<bool>(4, false));

    c.title = "yagi";
    c.selected = { false, true, false, true };
    ColumnSelectionChanged(c);
    const SearchFormInput input = form.Take(c, before);
    EXPECT_EQ(input.columns, ColumnChoice::Selected);
    EXPECT_EQ(input.selectedColumns, (std::vector<std::string> { "Antennas [REV]", "Technical [MAG]" }));
    EXPECT_EQ(form.Saved().selectedNames, (std::vector<std::string> { "Antennas", "Technical" }));

    // REV disabled since, MAG's entry spelt otherwise: the MAG entry is found, REV's is gone,
    // and neither radio comes on (the saved query had a selection).
    const std::vector<std::string> after { "antennas [MAG]", "TECHNICAL [MAG]" };
    const SearchControls shown = form.Restore(after);
    EXPECT_EQ(shown.title, "yagi");
    EXPECT_EQ(shown.selected, (std::vector<bool> { false, true }));
    EXPECT_FALSE(shown.any);
    EXPECT_FALSE(shown.none);
    EXPECT_EQ(SelectionCountText(shown), "Sel: 1");
}

TEST(SearchFormTest, EachSearchDropsTheLastSelectionAndNoneChoice)
{
    const std::vector<std::string> entries { "Antennas [MAG]" };
    SearchForm form;
    SearchControls c = form.Restore(entries);
    NoneClicked(c);
    EXPECT_EQ(form.Take(c, entries).columns, ColumnChoice::None);
    EXPECT_TRUE(form.Restore(entries).none);

    c.selected = { true };
    ColumnSelectionChanged(c);
    EXPECT_FALSE(c.none);
    form.Take(c, entries);
    EXPECT_FALSE(form.Saved().none);
    EXPECT_EQ(form.Saved().selectedEntries.size(), 1u);

    // Neither radio nor an entry (a state no click leaves): no column test, and Any next time.
    c.any = c.none = false;
    c.selected = { false };
    EXPECT_EQ(form.Take(c, entries).columns, ColumnChoice::Any);
    EXPECT_TRUE(form.Restore(entries).any);

    form.Clear();
    SearchControls empty;
    empty.selected = { false };
    EXPECT_EQ(form.Restore(entries), empty);
}

TEST(SearchFormTest, ColumnEntriesSortIgnoringCaseAndKeepTheirOrderWhenEqual)
{
    std::vector<std::string> entries { "beams [MAG]", "Antennas [REV]", "QRP [MAG]", "antennas [REV]",
        "Antennas [MAG]" };
    SortColumnEntries(entries);
    EXPECT_EQ(entries,
        (std::vector<std::string> {
            "Antennas [MAG]", "Antennas [REV]", "antennas [REV]", "beams [MAG]", "QRP [MAG]" }));
}

} // namespace
