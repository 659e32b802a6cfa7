#pragma once
// How the Search tab turns its fields into a query: the year text rule, the name fields with
// "*", the column choice and the month. Plain functions so that the form and scrib-tool build
// exactly the same RecSearch.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Publication;
class RecSearch;

/// The year field's text as a range; year 0 means no date criterion.
struct YearRange {
    std::int32_t year = 0;
    std::int32_t yearTo = 0;
    bool operator==(const YearRange &) const = default;
};

/// 1990-1995, 1995,1990, 90 95 and 1990<1995 all give 1990 to 1995; 1 to 99 are two-digit
/// years (below 15: 2000s, else 1900s); 1995-x gives 1995 to 0, which matches nothing.
YearRange ParseYearText(std::string_view text);

/// The month choices of the form; index 0 is Any.
inline constexpr std::array<const char *, 13> kMonthChoices
    = { "Any", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

/// A Columns list entry: the column name followed by " [" short name "]".
std::string ColumnEntryText(std::string_view columnName, std::string_view shortName);
/// The bare column name of an entry: the text cut before " [".
std::string BareColumnName(std::string_view entry);

enum class ColumnChoice {
    Any, ///< no column test
    None, ///< only articles without a column
    Selected, ///< the selected Columns entries
};

/// What the form reads from its controls when Search is pressed.
struct SearchFormInput {
    std::string title;
    std::string lastName;
    std::string firstName;
    std::string callSign;
    std::string yearText;
    ColumnChoice columns = ColumnChoice::Any;
    /// The selected Columns entries (full texts or bare names), in list order.
    std::vector<std::string> selectedColumns;
    /// Index in kMonthChoices (0 = Any).
    int month = 0;
};

/// The combined query the form runs for this input.
std::unique_ptr<RecSearch> BuildSearchQuery(const SearchFormInput &input);

/// The enabled publications in catalogue order (what a search walks).
std::vector<Publication *> EnabledPublications();

/// The status bar text of a running search.
std::string FoundText(std::int32_t count);
