#pragma once
// The fourth level of the Browse tree: an issue's articles, read from the date index when the
// issue is expanded. An article chosen in the tree opens its issue at its start page and
// becomes the current article, as an issue choice makes the whole issue current.

#include "browse_tree.h"
#include "rec.h"

#include <optional>
#include <vector>

/// The articles of `issue` in page order: by the ordinal of the start page in the issue
/// (start pages the issue does not have come last), then in records-section order. Each text
/// is the title (the column name when there is none) and the start page, "Title (p. 45)".
/// Throws the file errors of the database layer.
std::vector<BrowseArticleNode> ReadIssueArticles(const browse_id &issue);

/// The record of the article chosen last with BrowseRequest, or none when an issue was chosen
/// (read with BrowseRequest on notification 16).
std::optional<Rec> &BrowseRequestArticle();
