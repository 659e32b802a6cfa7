#pragma once
// The texts of one row of the results list, and the citation line Copy puts on the clipboard
// for a row. Plain functions so that the list view, the printout and scrib-tool agree.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Publication;
class Rec;

/// The eight columns of the results list, in order.
enum ResultColumn : int {
    kTitleColumn = 0,
    kPubColumn = 1,
    kYearColumn = 2,
    kIssueColumn = 3,
    kPagesColumn = 4,
    kAuthorColumn = 5,
    kCallSignColumn = 6,
    kColumnColumn = 7,
    kResultColumnCount = 8,
};

/// Column headings.
inline constexpr std::array<const char *, kResultColumnCount> kResultHeadings
    = { "Title", "Pub", "Year", "Issue", "Page(s)", "Author Name", "Call sign", "Column" };
/// Default column widths in pixels.
inline constexpr std::array<int, kResultColumnCount> kDefaultResultColumnWidths = { 100, 50, 60, 50, 50, 150, 50, 100 };

using ResultRowTexts = std::array<std::string, kResultColumnCount>;

/// The title, or the column name when the title is empty.
std::string DisplayTitle(const Rec &rec);
/// The start page text, followed by "-" and the page list text when that text holds a comma
/// or a hyphen, or when its number is neither 0 nor the start page number. A page list that
/// begins with the start page followed by "-" or "," stands alone ("45-48,52" after 45 gives
/// "45-48, 52"), so the start page is not named twice.
std::string PagesCellText(const Rec &rec);
/// The last name, followed by ", " and the first name when both are present.
std::string AuthorCellText(const Rec &rec);

/// The eight cell texts of a result from `shortName`'s publication.
ResultRowTexts ResultRowCells(std::string_view shortName, const Rec &rec);
ResultRowTexts ResultRowCells(Publication &publication, const Rec &rec);

/// Cell texts are read back from the list view cut to this many characters.
inline constexpr std::size_t kCitationCellLimit = 255;

/// The clipboard line of one row (ends in CR LF), e.g.
/// "Simple Dipoles" (Technical), Smith, John, K1ABC, Monthly, March 1995, pp. 45-48
std::string CitationLine(const ResultRowTexts &cells);
/// The lines of all rows, concatenated (what Copy puts on the clipboard).
std::string CitationText(const std::vector<ResultRowTexts> &rows);
