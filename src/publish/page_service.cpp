#include "page_service.h"

#include "iiif_documents.h"
#include "page.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <optional>

namespace {

// What identifies the file the page comes from: the TIFF, or its JPEG when there is no TIFF.
std::optional<std::string> SourceStamp(const std::string &file)
{
    struct stat st { };
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (::stat(PageJpegName(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
    }
    const long long modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return std::to_string(static_cast<long long>(st.st_size)) + " " + std::to_string(modified);
}

std::string Settings(const PageServiceSpec &spec)
{
    return std::string("scrib-iiif 1 ") + TileExtension(spec.format) + " " + std::to_string(spec.tileSize) + " "
        + std::to_string(spec.format == TileFormat::Jpeg ? spec.jpegQuality : 0) + " " + spec.serviceId;
}

} // namespace

std::string ServiceStatePath(const std::string &service)
{
    return ".state/" + service;
}

PageServiceResult PublishPageService(SiteFiles &site, const PageServiceSpec &spec, ImageSize &size, std::string &error)
{
    const std::optional<std::string> source = SourceStamp(spec.file);
    if (!source) {
        error = spec.file + ": no such page image file";
        return PageServiceResult::Missing;
    }
    const std::string state = ServiceStatePath(spec.service);
    // The state line: settings, source, size. When it matches, the service is complete.
    {
        std::ifstream in(site.PathOf(state));
        std::string line;
        if (in && std::getline(in, line)) {
            const std::string expected = Settings(spec) + " " + *source + " ";
            unsigned w = 0, h = 0;
            if (line.compare(0, expected.size(), expected) == 0
                && std::sscanf(line.c_str() + expected.size(), "%ux%u", &w, &h) == 2 && w > 0 && h > 0) {
                size = { w, h };
                return PageServiceResult::Unchanged;
            }
        }
    }

    page pg;
    pg.Gray = true; // as the viewer shows a bilevel page: its strokes kept through the reduction
    const PageDib *gray = nullptr;
    try {
        pg.Load(spec.file);
        pg.BuildGrayImage();
        gray = pg.GrayImage();
    } catch (const std::exception &e) {
        error = e.what();
        return PageServiceResult::Missing;
    }
    if (!gray) {
        error = spec.file + ": no page image";
        return PageServiceResult::Missing;
    }
    size = { gray->Width(), gray->Height() };
    const TilePlan plan = PlanTiles(size, spec.tileSize, TileExtension(spec.format));
    const GrayRaster raster { gray->Bits(), gray->Width(), gray->Height(), gray->RowPitch() };
    WritePyramid(raster, plan, spec.format, spec.jpegQuality,
        [&](const std::string &path, std::string_view bytes) { site.WriteQuick(spec.service + "/" + path, bytes); });
    site.WriteQuick(spec.service + "/info.json", ImageInfo(spec.serviceId, plan, spec.format).Text());
    site.WriteIfChanged(state,
        Settings(spec) + " " + *source + " " + std::to_string(size.width) + "x" + std::to_string(size.height) + "\n");
    return PageServiceResult::Made;
}
