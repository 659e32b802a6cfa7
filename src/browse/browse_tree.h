#pragma once
// The table of contents as plain data: publications in catalogue order, the years whose disc is
// marked present and has a label, and each year's issues by month number. BuildBrowseTree makes
// it; the Browse page only shows it. BrowseRequest and BrowseSelection are the program-wide
// issue last chosen and the issue selected when the page's window last closed.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class Publication;

/// One issue: the data of an issue node (the design's browse_id without its list link).
struct browse_id {
    Publication *publication = nullptr; ///< none: no issue
    std::int32_t year = 0;
    std::int32_t month = 0;

    bool operator==(const browse_id &) const = default;
};

/// The issue last chosen with "Browse Item" (read on notification 16); none at start.
browse_id &BrowseRequest();
/// The issue selected when the Browse page's window last closed; none at start or when the
/// selected node was not an issue.
browse_id &BrowseSelection();

/// One article of an issue.
struct BrowseArticleNode {
    QString text; ///< "Title (p. 45)"
    std::int32_t recordOffset = 0;
};

struct BrowseIssueNode {
    QString text; ///< "January".."December", other months in decimal
    browse_id id;
    /// The issue's articles in page order, once read (ReadIssueArticles, when expanded).
    std::optional<std::vector<BrowseArticleNode>> articles;
};

struct BrowseYearNode {
    std::int32_t year = 0;
    QString text; ///< the year in decimal
    std::vector<BrowseIssueNode> issues; ///< ascending month, 0 to 99
};

struct BrowsePublicationNode {
    Publication *publication = nullptr;
    QString text; ///< the title
    std::vector<BrowseYearNode> years; ///< ascending, 1900 to 2049
};

/// Where a node is: publication, year, issue and article indexes (-1 below the node's level).
struct BrowsePath {
    int publication = -1;
    int year = -1;
    int issue = -1;
    int article = -1;

    bool operator==(const BrowsePath &) const = default;
};

/// A node as it is found again in a tree built anew: its publication, year (0 for a title
/// node), month (-1 above issues) and article record offset (-1 above articles).
struct BrowseNodeKey {
    Publication *publication = nullptr;
    std::int32_t year = 0;
    std::int32_t month = -1;
    std::int32_t recordOffset = -1;

    auto operator<=>(const BrowseNodeKey &) const = default;
};

struct BrowseTree {
    std::vector<BrowsePublicationNode> publications;
    /// The issue node to select after a build, or none.
    std::optional<BrowsePath> selected;

    /// The issue at `path`, or none when the path is not an issue node of this tree.
    std::optional<browse_id> IssueAt(const BrowsePath &path) const;
    /// The issue node at `path` or holding the article at `path`, or null.
    const BrowseIssueNode *IssueNodeAt(const BrowsePath &path) const;
    BrowseIssueNode *IssueNodeAt(const BrowsePath &path);
    /// The article at `path`, or null (also while its issue's articles are not read).
    const BrowseArticleNode *ArticleAt(const BrowsePath &path) const;

    /// The key of the node at `path` (a path of this tree).
    BrowseNodeKey KeyOf(const BrowsePath &path) const;
    /// The node of `key` in this tree; an article only when its issue's articles are read.
    std::optional<BrowsePath> PathOf(const BrowseNodeKey &key) const;
};

/// What the Browse tree showed when it was last rebuilt or its window closed: the expanded
/// nodes and the selected one, so a tree built anew looks as the user left it.
struct BrowseViewState {
    std::vector<BrowseNodeKey> expanded; ///< parents before children
    std::optional<BrowseNodeKey> selected;
};
BrowseViewState &BrowseView();

/// Builds the tree of `publications` in their order. A year is listed when its disc is marked
/// present and has a label; a publication with one disc for all years lists only the years
/// that have issues. The issue to select is `selection` when it names a publication, otherwise
/// `request`. A publication whose master file cannot be read is left out when even its title
/// cannot be read, and keeps only its title when its contents cannot.
BrowseTree BuildBrowseTree(
    std::span<Publication *const> publications, const browse_id &selection, const browse_id &request);

/// The tree of the program-wide catalogue, selecting as BrowseSelection and BrowseRequest say.
BrowseTree BuildCatalogueBrowseTree();

/// The node text of an issue's month.
QString BrowseMonthText(std::int32_t month);
