/*
 * Derives a printout's PDF information and its suggested file name from the article printed,
 * falling back to the issue when NamesAnArticle rejects the record. Both take the title through
 * ArticleTitle, and the file name is cleaned as a whole by SafeFileName.
 */
#include "print_document.h"

#include "a_printout.h"
#include "part.h"
#include "publication.h"
#include "rec.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr std::size_t kMaxNameLength = 120;

std::string IssueText(const APrintout &printout)
{
    const Part &issue = printout.Issue();
    return printout.GetPublication().Title() + ", " + Rec::MonthNameOf(issue.Month()) + " "
        + std::to_string(issue.Year());
}

std::string ArticleTitle(const Rec &article)
{
    return article.Title().empty() ? article.Column() : article.Title();
}

std::string SafeFileName(const std::string &text)
{
    std::string name;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The control character test comes first, which also catches a zero byte; strchr would
        // otherwise match it with the end of its list.
        const char safe = byte < 0x20 || byte == 0x7F || std::strchr("/\\:*?\"<>|", c) ? '-' : c;
        // Drops leading blanks as well as repeated ones.
        if (safe == ' ' && (name.empty() || name.back() == ' '))
            continue;
        name += safe;
    }
    // Cut before the trimming below, because the cut can leave a blank or dot at the end.
    if (name.size() > kMaxNameLength)
        name.resize(kMaxNameLength);
    // A name may not end in a blank or a dot that some systems drop.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    return name;
}
} // namespace

bool NamesAnArticle(const Rec *article)
{
    // Accepts null, so callers can pass the printout's article untested and use it once this
    // returns true.
    return article && !(article->StartPageText() == "0" && article->PageListText().empty());
}

PdfDocumentInfo PrintoutDocumentInfo(const APrintout &printout)
{
    PdfDocumentInfo info;
    const Rec *article = printout.Article();
    if (!NamesAnArticle(article)) {
        info.title = IssueText(printout);
        info.subject = info.title;
        return info;
    }
    info.title = ArticleTitle(*article);
    if (info.title.empty())
        info.title = IssueText(printout);
    info.author = article->FirstName();
    // Separators are added only after existing text: Ann, Lee and X1YZ give "Ann Lee, X1YZ", while
    // a call sign alone stands without a comma.
    if (!article->LastName().empty())
        info.author += (info.author.empty() ? "" : " ") + article->LastName();
    if (!article->CallSign().empty())
        info.author += (info.author.empty() ? "" : ", ") + article->CallSign();
    info.subject = IssueText(printout);
    if (!article->StartPageText().empty())
        info.subject += ", page " + article->StartPageText();
    return info;
}

std::string SuggestedPdfFileName(const APrintout &printout)
{
    const Part &issue = printout.Issue();
    char date[32];
    // Zero padding makes names sort by date: March 1995 gives 1995-03.
    std::snprintf(date, sizeof date, " %04d-%02d", issue.Year(), issue.Month());
    std::string name = printout.GetPublication().ShortName() + date;
    if (const Rec *article = printout.Article(); NamesAnArticle(article)) {
        if (!article->StartPageText().empty())
            name += " p" + article->StartPageText();
        const std::string title = ArticleTitle(*article);
        if (!title.empty())
            name += " " + title;
    }
    name = SafeFileName(name);
    // Added after the shortening, so a long title cannot cut off the extension.
    return (name.empty() ? std::string("Scrib") : name) + ".pdf";
}
