/*
 * Turns the catalogue into nested vectors of publications, years and issues, and translates
 * between a node's position in that tree and a key that can find the node again after a rebuild.
 * BuildCatalogueBrowseTree gathers the catalogue's publications for BuildBrowseTree, which adds
 * years and issues and then looks up the issue to select. Articles stay unset here, so the lookups
 * treat an issue with unread articles as a normal state. Nodes and keys hold plain Publication
 * pointers without owning them, so they are meaningful only while those publications exist.
 */
#include "browse_tree.h"

#include "catalogue.h"
#include "publication.h"
#include "rec.h"
#include "xmsg.h"

#include <algorithm>
#include <utility>

namespace {
// Inclusive bound. Together with dropping duplicates it limits a year to 100 issues, which fits
// the 8 bits BrowseTreeModel gives an issue position.
constexpr std::int32_t kLastMonth = 99;

// The months of the year's issues in 0..99, ascending, each once (the year's first issue of a
// month is the one FindPart gives).
std::vector<std::int32_t> IssueMonths(Publication &pub, std::int32_t year)
{
    std::vector<std::int32_t> months;
    for (const Part *p = pub.YearParts(year); p; p = p->NextInYear()) {
        if (p->Month() >= 0 && p->Month() <= kLastMonth)
            months.push_back(p->Month());
    }
    std::sort(months.begin(), months.end());
    // std::unique drops only neighbouring equals, so the sort has to come first: 5, 1, 5 becomes
    // 1, 5, 5 and then 1, 5.
    months.erase(std::unique(months.begin(), months.end()), months.end());
    return months;
}

void AddYears(Publication &pub, BrowsePublicationNode &node)
{
    // A non-empty label under year 0 marks a publication whose single disc covers all years.
    const std::optional<std::string> allYears = pub.DiskLabel(0);
    const bool oneDisc = allYears && !allYears->empty();
    for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
        // Only a missing label rules a year out; an empty one passes, unlike the year 0 test
        // above.
        if (!pub.IsDiskPresent(year) || !pub.DiskLabel(year))
            continue;
        std::vector<std::int32_t> months = IssueMonths(pub, year);
        // One disc holds every year: only the years it has issues of are worth a node.
        if (oneDisc && months.empty())
            continue;
        // With separate discs a year without issues still gets a node, with an empty issue list.
        BrowseYearNode yearNode { year, QString::number(year), {} };
        yearNode.issues.reserve(months.size());
        for (std::int32_t month : months)
            yearNode.issues.push_back({ BrowseMonthText(month), browse_id { &pub, year, month }, std::nullopt });
        node.years.push_back(std::move(yearNode));
    }
}
} // namespace

browse_id &BrowseRequest()
{
    // Created on the first call and shared by every caller, who can write through the reference.
    static browse_id request;
    return request;
}

browse_id &BrowseSelection()
{
    static browse_id selection;
    return selection;
}

QString BrowseMonthText(std::int32_t month)
{
    return QString::fromStdString(Rec::MonthNameOf(month));
}

std::optional<browse_id> BrowseTree::IssueAt(const BrowsePath &path) const
{
    if (path.publication < 0 || path.publication >= static_cast<int>(publications.size()))
        return std::nullopt;
    const auto &years = publications[static_cast<std::size_t>(path.publication)].years;
    if (path.year < 0 || path.year >= static_cast<int>(years.size()))
        return std::nullopt;
    const auto &issues = years[static_cast<std::size_t>(path.year)].issues;
    // An article path is refused even though its issue exists, so a result means the path names
    // the issue itself.
    if (path.issue < 0 || path.issue >= static_cast<int>(issues.size()) || path.article >= 0)
        return std::nullopt;
    return issues[static_cast<std::size_t>(path.issue)].id;
}

const BrowseIssueNode *BrowseTree::IssueNodeAt(const BrowsePath &path) const
{
    // Clearing the article lets IssueAt do all the range checks for an article path too, so the
    // unchecked indexing below stays in bounds.
    BrowsePath issue = path;
    issue.article = -1;
    if (!IssueAt(issue))
        return nullptr;
    return &publications[static_cast<std::size_t>(path.publication)]
                .years[static_cast<std::size_t>(path.year)]
                .issues[static_cast<std::size_t>(path.issue)];
}

BrowseIssueNode *BrowseTree::IssueNodeAt(const BrowsePath &path)
{
    // std::as_const selects the const overload; without it this function would call itself
    // endlessly. Casting const away is sound because this object is not const here.
    return const_cast<BrowseIssueNode *>(std::as_const(*this).IssueNodeAt(path));
}

const BrowseArticleNode *BrowseTree::ArticleAt(const BrowsePath &path) const
{
    const BrowseIssueNode *issue = IssueNodeAt(path);
    // Unset articles mean not read yet, while an empty vector means read and none found; both give
    // null.
    if (!issue || !issue->articles || path.article < 0 || path.article >= static_cast<int>(issue->articles->size()))
        return nullptr;
    return &(*issue->articles)[static_cast<std::size_t>(path.article)];
}

BrowseNodeKey BrowseTree::KeyOf(const BrowsePath &path) const
{
    // Filled from the top level down, stopping at the first level the path lacks. Path {0, 2, -1,
    // -1} yields the publication and the third year, with month and record offset left at -1,
    // which PathOf reads back as a year node.
    BrowseNodeKey key;
    if (path.publication < 0 || path.publication >= static_cast<int>(publications.size()))
        return key;
    const BrowsePublicationNode &pub = publications[static_cast<std::size_t>(path.publication)];
    key.publication = pub.publication;
    if (path.year < 0 || path.year >= static_cast<int>(pub.years.size()))
        return key;
    key.year = pub.years[static_cast<std::size_t>(path.year)].year;
    // An article path also gets its issue's month here, since IssueNodeAt ignores the article
    // index.
    if (const BrowseIssueNode *issue = IssueNodeAt(path)) {
        key.month = issue->id.month;
        if (const BrowseArticleNode *article = ArticleAt(path))
            key.recordOffset = article->recordOffset;
    }
    return key;
}

std::optional<BrowsePath> BrowseTree::PathOf(const BrowseNodeKey &key) const
{
    const auto pub = std::find_if(publications.begin(), publications.end(),
        [&](const BrowsePublicationNode &p) { return p.publication == key.publication; });
    if (!key.publication || pub == publications.end())
        return std::nullopt;
    // The remaining indexes default to -1, so returning early at any level gives a complete path
    // to a title, year or issue node.
    BrowsePath path { static_cast<int>(pub - publications.begin()) };
    if (key.year == 0)
        return path;
    const auto year = std::find_if(
        pub->years.begin(), pub->years.end(), [&](const BrowseYearNode &y) { return y.year == key.year; });
    // A node that has disappeared gives none, not its nearest surviving parent.
    if (year == pub->years.end())
        return std::nullopt;
    path.year = static_cast<int>(year - pub->years.begin());
    if (key.month < 0)
        return path;
    const auto issue = std::find_if(
        year->issues.begin(), year->issues.end(), [&](const BrowseIssueNode &i) { return i.id.month == key.month; });
    if (issue == year->issues.end())
        return std::nullopt;
    path.issue = static_cast<int>(issue - year->issues.begin());
    if (key.recordOffset < 0)
        return path;
    // An article key cannot be resolved until its issue's articles are in this tree, so they must
    // be read before the lookup.
    if (!issue->articles)
        return std::nullopt;
    const auto article = std::find_if(issue->articles->begin(), issue->articles->end(),
        [&](const BrowseArticleNode &a) { return a.recordOffset == key.recordOffset; });
    if (article == issue->articles->end())
        return std::nullopt;
    path.article = static_cast<int>(article - issue->articles->begin());
    return path;
}

BrowseViewState &BrowseView()
{
    static BrowseViewState state;
    return state;
}

BrowseTree BuildBrowseTree(
    std::span<Publication *const> publications, const browse_id &selection, const browse_id &request)
{
    // Decided by the publication alone: if `selection` names an issue the tree does not contain,
    // nothing is selected and `request` is not tried.
    const browse_id &wanted = selection.publication ? selection : request;
    BrowseTree tree;
    tree.publications.reserve(publications.size());
    for (Publication *pub : publications) {
        BrowsePublicationNode node;
        node.publication = pub;
        try {
            node.text = QString::fromStdString(pub->Title());
        } catch (const xmsg &) {
            continue; // the file's own error shows where its records are read
        }
        try {
            // An exception can come after some years were already added, which is why the handler
            // clears them instead of leaving a partial list.
            AddYears(*pub, node);
        } catch (const xmsg &) {
            node.years.clear(); // only the title, as for a publication without discs
        }
        tree.publications.push_back(std::move(node));
    }
    if (wanted.publication) {
        // The outer loops test tree.selected because the break leaves only the innermost one.
        for (std::size_t p = 0; p < tree.publications.size() && !tree.selected; ++p) {
            const auto &years = tree.publications[p].years;
            for (std::size_t y = 0; y < years.size() && !tree.selected; ++y) {
                const auto &issues = years[y].issues;
                for (std::size_t i = 0; i < issues.size(); ++i) {
                    if (issues[i].id == wanted) {
                        tree.selected = BrowsePath { int(p), int(y), int(i) };
                        break;
                    }
                }
            }
        }
    }
    return tree;
}

BrowseTree BuildCatalogueBrowseTree()
{
    std::vector<Publication *> publications;
    for (auto &pub : Catalogue::Instance())
        publications.push_back(pub.get());
    return BuildBrowseTree(publications, BrowseSelection(), BrowseRequest());
}
