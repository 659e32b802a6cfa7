#pragma once
// The site model of a catalogue's publication, with what publishing needs beside it: each
// page's image file on its disc, and each article's record for the print path.

#include "rec.h"
#include "site_model.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Publication;

struct PublishedIssueFiles {
    std::optional<std::string> discLabel; ///< the catalogue's label (Latin-1)
    std::vector<std::string> pageFiles; ///< per page: the image file's path, empty without the disc
};

struct PublishedPublication {
    Publication *publication = nullptr;
    SitePublication site;
    std::vector<PublishedIssueFiles> files; ///< per issue of site.issues
    std::vector<std::vector<Rec>> records; ///< per issue, per article of site.issues[i].articles
    std::map<std::int32_t, std::string> articleByOffset; ///< record offset -> the article's label
};

/// Reads the publication's issues (of `year` and `month` only, when given) and records.
/// `findDisc` maps a disc label (UTF-8) to its root.
PublishedPublication ReadPublication(Publication &pub, std::optional<std::int32_t> year,
    std::optional<std::int32_t> month, const std::function<std::optional<std::string>(const std::string &)> &findDisc);
