#pragma once
// scrib-tool search --text: the pages whose recognised text holds every word, alone or with
// the catalogue criteria of the search form.

#include "search_query.h"

#include <string>
#include <vector>

struct TextSearchRequest {
    std::string text; ///< the words searched in the pages
    SearchFormInput input; ///< the other criteria, as the Search tab reads them
    bool onlyPresent = false; ///< only pages whose disc is owned (marked present)
    std::string format = "tsv"; ///< tsv or cite
};

/// Leaves only the publications of these short names enabled (all when none are given).
/// Throws xmsg for a name the catalogue does not hold.
void EnableOnly(const std::vector<std::string> &shortNames);

/// Runs the query over the page-text indexes of the enabled publications (the catalogue is
/// open, owned discs marked) and prints one line a page, most hits first. Returns the exit code.
int RunTextSearch(const TextSearchRequest &request);
