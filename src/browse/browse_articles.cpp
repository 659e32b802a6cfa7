/*
 * Lists a month's articles by binary search: DateSearch finds the month's first entry in the date
 * index, and the scan runs from there until the month changes. The issue's Part turns start page
 * labels into ordinals, which decide the final order. The article chosen last is shared through
 * one static slot.
 */
#include "browse_articles.h"

#include "bin_search.h"
#include "publication.h"

#include <algorithm>
#include <climits>

namespace {
// The date index's first entry of (year, month): it is sorted by year, then month.
class DateSearch : public BinSearch {
public:
    DateSearch(IndexFile &dates, std::int32_t year, std::int32_t month)
        : m_dates(dates)
        , m_year(year)
        , m_month(month)
    {
    }

    // Negative means the entry lies before the wanted month: when May 1987 is sought, an entry of
    // March 1987 gives -1. An entry that cannot be read counts as before it too.
    int Compare(std::int32_t index) override
    {
        if (!m_dates.ReadRecord(index, m_rec))
            return -1;
        if (m_rec.Year() != m_year)
            return m_rec.Year() < m_year ? -1 : 1;
        if (m_rec.Month() != m_month)
            return m_rec.Month() < m_month ? -1 : 1;
        return 0;
    }

private:
    IndexFile &m_dates;
    std::int32_t m_year;
    std::int32_t m_month;
    Rec m_rec;
};

// Both texts go in through a single arg call, so a title that itself contains "%2" is not taken
// for a placeholder.
QString ArticleText(const Rec &rec)
{
    const std::string &title = rec.Title().empty() ? rec.Column() : rec.Title();
    // Database texts are 8-bit Latin-1.
    return QStringLiteral("%1 (p. %2)")
        .arg(QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())),
            QString::fromLatin1(rec.StartPageText().data(), static_cast<qsizetype>(rec.StartPageText().size())));
}
} // namespace

std::vector<BrowseArticleNode> ReadIssueArticles(const browse_id &issue)
{
    std::vector<BrowseArticleNode> articles;
    if (!issue.publication)
        return articles;
    Publication &pub = *issue.publication;
    const Part *part = pub.FindPart(issue.year, issue.month);
    IndexFile &dates = pub.DateIndex();
    const std::int32_t count = dates.Count();
    DateSearch search(dates, issue.year, issue.month);
    struct Found {
        std::int32_t ordinal;
        BrowseArticleNode node;
    };
    std::vector<Found> found;
    Rec rec;
    const std::int32_t first = search.Search(0, count);
    for (std::int32_t i = first; i >= 0 && i < count; ++i) {
        if (!dates.ReadRecord(i, rec))
            continue;
        if (rec.Year() != issue.year || rec.Month() != issue.month)
            break;
        // Without a Part the ordinal is -1; anything not positive becomes INT_MAX and so sorts
        // last.
        const std::int32_t ordinal = part ? part->OrdinalOfLabel(rec.StartPageText()) : -1;
        found.push_back({ ordinal > 0 ? ordinal : INT_MAX, { ArticleText(rec), rec.RecordOffset() } });
    }
    // std::sort is not stable, so articles with the same ordinal are ordered by record offset.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.ordinal != b.ordinal ? a.ordinal < b.ordinal : a.node.recordOffset < b.node.recordOffset;
    });
    articles.reserve(found.size());
    for (Found &f : found)
        articles.push_back(std::move(f.node));
    return articles;
}

// BrowseDialog::Choose sets or resets this before it notifies, so an issue choice does not leave
// an earlier article behind.
std::optional<Rec> &BrowseRequestArticle()
{
    static std::optional<Rec> article;
    return article;
}
