/*
 * Translates the form's raw values into a RecSearch, with the year text parsed into a range and
 * the column entries cut to bare names. BuildSearchQuery brings the parts together and sets the
 * criteria without running the query. Input that makes no sense falls back instead of failing: a
 * blank year means no date test, and a month out of range means any month.
 */
#include "search_query.h"

#include "catalogue.h"
#include "rec_search.h"
#include "text_line.h"

#include <limits>

namespace {
constexpr std::string_view kYearDelimiters = " <>-,";

// atol of a 32-bit long: saturates instead of wrapping.
std::int32_t YearValue(std::string_view text)
{
    // The value is held in 64 bits so that the range is tested before narrowing: 3000000000
    // becomes 2147483647.
    const std::int64_t v = ParseLeadingInt(text);
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The century turns at 15: 14 gives 2014 and 15 gives 1915. Zero, negative values and those from
// 100 up pass unchanged.
std::int32_t TwoDigitYear(std::int32_t v)
{
    if (v >= 1 && v <= 99)
        return v < 15 ? v + 2000 : v + 1900;
    return v;
}
} // namespace

YearRange ParseYearText(std::string_view text)
{
    // The first token, as strtok finds it: leading delimiters skipped, ended by the next one.
    const std::size_t start = text.find_first_not_of(kYearDelimiters);
    // Empty text, or text of delimiters alone, gives the range 0 to 0.
    if (start == std::string_view::npos)
        return {};
    const std::size_t stop = text.find_first_of(kYearDelimiters, start);
    const std::int32_t a
        = TwoDigitYear(YearValue(text.substr(start, stop == std::string_view::npos ? stop : stop - start)));

    // The second token: the rest after that delimiter, up to a line end.
    std::string_view second;
    if (stop != std::string_view::npos) {
        std::string_view rest = text.substr(stop + 1);
        const std::size_t first = rest.find_first_not_of("\r\n");
        if (first != std::string_view::npos) {
            rest = rest.substr(first);
            second = rest.substr(0, rest.find_first_of("\r\n"));
        }
    }
    if (a > 0 && !second.empty()) {
        const std::int32_t b = TwoDigitYear(YearValue(second));
        // Years in reverse order are swapped, so "1995,1990" gives 1990 to 1995. A second year of
        // 0 is not swapped, or it would become the start of the range.
        if (b > 0 && b < a)
            return { b, a };
        return { a, b };
    }
    // A single year is a range of one: "95" gives 1995 to 1995.
    return { a, a };
}

std::string ColumnEntryText(std::string_view columnName, std::string_view shortName)
{
    return std::string(columnName) + " [" + std::string(shortName) + "]";
}

std::string BareColumnName(std::string_view entry)
{
    // Without " [" find returns npos and substr keeps the whole text, so a bare name passes
    // through unchanged.
    return std::string(entry.substr(0, entry.find(" [")));
}

std::unique_ptr<RecSearch> BuildSearchQuery(const SearchFormInput &input)
{
    auto query = std::make_unique<RecSearch>();
    query->SetTitle(input.title);
    query->SetLastName(input.lastName);
    query->SetFirstName(input.firstName);
    query->SetCallSign(input.callSign);

    const YearRange years = ParseYearText(input.yearText);
    query->SetYear(years.year);
    query->SetYearTo(years.yearTo);

    query->SetNoColumn(false);
    std::vector<std::string> names;
    switch (input.columns) {
    case ColumnChoice::Any:
        break;
    case ColumnChoice::None:
        query->SetNoColumn(true);
        break;
    case ColumnChoice::Selected:
        for (const auto &entry : input.selectedColumns)
            names.push_back(BareColumnName(entry));
        break;
    }
    // The list is empty for both Any and None; only the SetNoColumn flag tells them apart.
    query->SetColumns(names);

    // Limiting the index to 0 to 12 also makes the narrowing to 16 bits lossless.
    const int month = input.month >= 0 && input.month < static_cast<int>(kMonthChoices.size()) ? input.month : 0;
    query->SetMonth(static_cast<std::int16_t>(month));
    return query;
}

// The pointers are borrowed: the catalogue keeps ownership, so the list must not outlive its
// publications.
std::vector<Publication *> EnabledPublications()
{
    std::vector<Publication *> list;
    for (auto &pub : Catalogue::Instance())
        if (pub->Enabled)
            list.push_back(pub.get());
    return list;
}

std::string FoundText(std::int32_t count)
{
    return "Found " + std::to_string(count);
}
