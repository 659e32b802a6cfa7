#pragma once
// The Search tab's search inside the pages: the pages holding every word of the "Text in
// pages" field, narrowed by the form's other criteria as scrib-tool narrows them, become a
// result set of the articles covering them, each with the page of its best hit.

#include "current_results.h"
#include "search_query.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Publication;
class RecSearch;

struct TextResultSet {
    /// The result count, or -1 when there is nothing to search for.
    std::int32_t count = -1;
    /// Parallel to the query's Results().
    std::vector<TextHitPage> hits;
    /// The indexes that could not be read, one line each.
    std::vector<std::string> errors;
};

/// Whether the field holds anything to search (not only blanks).
bool HasPageText(std::string_view text);

/// Finds the pages and makes their articles `query`'s result set (the query is the one the form
/// built from `input`). Database errors leave as xmsg/dbxmsg.
TextResultSet RunTextResultSet(RecSearch &query, std::string_view text, const SearchFormInput &input,
    const std::vector<Publication *> &publications, bool onlyPresent);
