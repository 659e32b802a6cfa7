#pragma once
// One page's image service in the site: its tiles and sizes and its info.json, made from the
// page image file unless the site already holds them for the same file (same size and
// modification time) and the same tiles, which a small state file under .state/ records once
// everything else of the page is in place.

#include "image_pyramid.h"
#include "site_files.h"

#include <string>

struct PageServiceSpec {
    std::string file; ///< the page image (TIFF name; its JPEG is used as the viewer uses it)
    std::string service; ///< the service's folder in the site
    std::string serviceId; ///< its absolute id
    std::uint32_t tileSize = 512;
    /// The format of a bilevel page's files, and of a gray (JPEG) page's.
    TileFormat bilevelFormat = TileFormat::Png;
    TileFormat grayFormat = TileFormat::Jpeg;
    int jpegQuality = 80;
};

enum class PageServiceResult { Made, Unchanged, Missing };

struct PageServiceOutcome {
    PageServiceResult result = PageServiceResult::Missing;
    ImageSize size; ///< the page's pixel size unless Missing
    TileFormat format = TileFormat::Jpeg; ///< its files' format unless Missing
    std::string error; ///< why it is Missing
};

/// Makes (or finds) the page's service. Throws xmsg only for the site's own files.
PageServiceOutcome PublishPageService(SiteFiles &site, const PageServiceSpec &spec);

/// The state file of a service folder.
std::string ServiceStatePath(const std::string &service);
