/*
 * Builds the eight cell texts of a result from its record and turns such cells into citation
 * lines. CitationLine works from the cell texts alone, so what is copied follows what the cells
 * say, and no function here keeps state between calls.
 */
#include "result_row.h"

#include "publication.h"
#include "rec.h"
#include "text_line.h"

#include <cctype>

std::string DisplayTitle(const Rec &rec)
{
    return rec.Title().empty() ? rec.Column() : rec.Title();
}

namespace {
// A page list that repeats the start page ("45-48,52" after 45) already names every page.
bool ListBeginsWithStart(const std::string &start, const std::string &list)
{
    // The separator must stand right after the start page: for "45", the list "45-48" matches, but
    // "450-452" does not, as its third character is a digit. A list equal to the start page does
    // not match either.
    if (start.empty() || list.size() <= start.size() || (list[start.size()] != '-' && list[start.size()] != ','))
        return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(start[i])) != std::toupper(static_cast<unsigned char>(list[i])))
            return false;
    return true;
}

// The list with each comma followed by one blank, as the cells write lists.
std::string SpacedList(const std::string &list)
{
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += list[i];
        if (list[i] != ',')
            continue;
        // Blanks already after the comma are skipped, so "45,52" and "45,  52" both give "45, 52".
        while (i + 1 < list.size() && list[i + 1] == ' ')
            ++i;
        text += ' ';
    }
    return text;
}
} // namespace

std::string PagesCellText(const Rec &rec)
{
    std::string text = rec.StartPageText();
    const std::string &list = rec.PageListText();
    if (ListBeginsWithStart(text, list))
        return SpacedList(list);
    // With start page 45, a list "48" gives "45-48", and a list "45" adds nothing. A list "52,60"
    // gives "45-52,60", without the added blank.
    const bool listed = list.find_first_of(",-") != std::string::npos
        || (rec.PageListNumber() != 0 && rec.PageListNumber() != rec.StartPageNumber());
    if (listed) {
        text += '-';
        text += list;
    }
    return text;
}

std::string AuthorCellText(const Rec &rec)
{
    std::string text = rec.LastName();
    // A first name without a last name is left out, so the cell stays empty.
    if (!rec.LastName().empty() && !rec.FirstName().empty()) {
        text += ", ";
        text += rec.FirstName();
    }
    return text;
}

ResultRowTexts ResultRowCells(std::string_view shortName, const Rec &rec)
{
    // The order must match the ResultColumn values, which index this array.
    return { DisplayTitle(rec), std::string(shortName), std::to_string(rec.Year()), rec.MonthName(), PagesCellText(rec),
        AuthorCellText(rec), rec.CallSign(), rec.Column() };
}

ResultRowTexts ResultRowCells(Publication &publication, const Rec &rec)
{
    return ResultRowCells(publication.ShortName(), rec);
}

std::string CitationLine(const ResultRowTexts &row)
{
    ResultRowTexts cells;
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = row[i].substr(0, kCitationCellLimit);

    std::string line = "\"";
    for (char c : cells[kTitleColumn])
        line += c == '"' ? '\'' : c;

    const bool pages = cells[kPagesColumn].find('-') != std::string::npos;
    const std::string source = cells[kPubColumn] + ", " + cells[kIssueColumn] + " "
        + std::to_string(ParseInt32(cells[kYearColumn])) + ", " + (pages ? "pp" : "p") + ". " + cells[kPagesColumn];
    std::string author = cells[kAuthorColumn];
    if (!cells[kCallSignColumn].empty())
        author += ", " + cells[kCallSignColumn];

    // The title's closing quote is written here: "Dipoles" (Technical), with a column name, and
    // "Dipoles," without one.
    if (!cells[kColumnColumn].empty())
        line += "\" (" + cells[kColumnColumn] + "), ";
    else
        line += ",\" ";
    if (!author.empty())
        line += author + ", " + source + "\r\n";
    else
        line += source + "\r\n";
    return line;
}

std::string CitationText(const std::vector<ResultRowTexts> &rows)
{
    std::string text;
    for (const auto &row : rows)
        text += CitationLine(row);
    return text;
}
