#pragma once
// Publishing an archive as a static IIIF site: the catalogue's publications turned into the
// site model, every page's level-0 image service (on `jobs` threads), the articles' PDFs
// through the print path, the text annotations and word indexes from the page-text indexes,
// and the documents and the site's page. A run that finds a page, PDF or document as it would
// make it leaves it alone, so a second run over an unchanged archive writes nothing, and a run
// after one that was killed finishes the site.

#include "image_pyramid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Publication;
class PrintDiscs;

struct PublishOptions {
    std::string databaseDir; ///< for the page-text indexes beside the master files
    std::string out;
    std::string baseUrl;
    std::string title = "Magazine archive"; ///< the top Collection's and the page's title
    std::optional<std::int32_t> year; ///< only this year's issues
    std::optional<std::int32_t> month; ///< only this month's issues
    unsigned jobs = 1;
    std::uint32_t tileSize = 512;
    TileFormat bilevelFormat = TileFormat::Png; ///< of a bilevel page's files
    TileFormat grayFormat = TileFormat::Jpeg; ///< of a gray page's
    int jpegQuality = 80;
    bool pdf = true;
    std::string miradorScript; ///< the file copied to mirador/mirador.min.js
    std::string miradorLicence; ///< copied to mirador/LICENSE when not empty
    /// The root of the disc labelled `label` (UTF-8), or none.
    std::function<std::optional<std::string>(const std::string &label)> findDisc;
    /// The discs the print path finds an article's pages on.
    std::function<std::unique_ptr<PrintDiscs>()> printDiscs;
    std::function<void(std::size_t done, std::size_t total)> progress; ///< pages
    std::function<void(const std::string &)> message;
};

struct PublishCounts {
    std::size_t pages = 0; ///< pages of the chosen issues
    std::size_t pagesMade = 0;
    std::size_t pagesUnchanged = 0;
    std::size_t pagesMissing = 0; ///< no disc, no file, or a file that could not be read
    std::size_t pdfsMade = 0;
    std::size_t pdfsUnchanged = 0;
    std::size_t textPages = 0;
    std::size_t documentsWritten = 0;
    std::uint64_t files = 0; ///< files written
    std::uint64_t bytes = 0; ///< bytes written
};

/// Publishes `pubs` (in this order). Throws xmsg for what stops the whole run (the site's
/// folder, Mirador's file, a damaged page-text index); a page or article that cannot be read
/// is a message and is left out.
PublishCounts PublishSite(const std::vector<Publication *> &pubs, const PublishOptions &options);
