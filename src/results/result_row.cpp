/*
 * Builds the cell texts of a result from its record and turns finished cells into citation lines.
 * The citation works from the cell texts alone and never goes back to the record, so it judges by
 * their form: a hyphen in the pages cell is what makes it write "pp" instead of "p".
 */
#include "result_row.h"

#include "publication.h"
#include "rec.h"
#include "text_line.h"

std::string DisplayTitle(const Rec &rec)
{
    return rec.Title().empty() ? rec.Column() : rec.Title();
}

std::string PagesCellText(const Rec &rec)
{
    std::string text = rec.StartPageText();
    const std::string &list = rec.PageListText();
    // With start page 45, a list text of "48" gives "45-48" and "47,50" gives "45-47,50", while
    // "45" only repeats the start page and leaves "45".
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
    if (!rec.LastName().empty() && !rec.FirstName().empty()) {
        text += ", ";
        text += rec.FirstName();
    }
    return text;
}

ResultRowTexts ResultRowCells(std::string_view shortName, const Rec &rec)
{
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

    // Double quotes inside the title become apostrophes, so they cannot be taken for its end: The
    // "Big" Beam is written as "The 'Big' Beam".
    std::string line = "\"";
    for (char c : cells[kTitleColumn])
        line += c == '"' ? '\'' : c;

    const bool pages = cells[kPagesColumn].find('-') != std::string::npos;
    const std::string source = cells[kPubColumn] + ", " + cells[kIssueColumn] + " "
        + std::to_string(ParseInt32(cells[kYearColumn])) + ", " + (pages ? "pp" : "p") + ". " + cells[kPagesColumn];
    std::string author = cells[kAuthorColumn];
    if (!cells[kCallSignColumn].empty())
        author += ", " + cells[kCallSignColumn];

    // The title's closing quote is added here because its place varies: before the bracketed
    // column name, or after a comma when there is none, as in "Simple Dipoles,".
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
