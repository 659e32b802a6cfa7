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
    TileFormat format = TileFormat::Jpeg;
    int jpegQuality = 80;
};

enum class PageServiceResult { Made, Unchanged, Missing };

/// Makes (or finds) the page's service; `size` is the page's pixel size unless Missing, when
/// `error` says why. Throws xmsg only for the site's own files.
PageServiceResult PublishPageService(SiteFiles &site, const PageServiceSpec &spec, ImageSize &size, std::string &error);

/// The state file of a service folder.
std::string ServiceStatePath(const std::string &service);
