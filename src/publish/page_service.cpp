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
    return std::string("scrib-iiif 2 ") + TileExtension(spec.bilevelFormat) + " " + TileExtension(spec.grayFormat) + " "
        + std::to_string(spec.tileSize) + " " + std::to_string(spec.jpegQuality) + " " + spec.serviceId;
}

} // namespace

std::string ServiceStatePath(const std::string &service)
{
    return ".state/" + service;
}

PageServiceOutcome PublishPageService(SiteFiles &site, const PageServiceSpec &spec)
{
    PageServiceOutcome out;
    const std::optional<std::string> source = SourceStamp(spec.file);
    if (!source) {
        out.error = spec.file + ": no such page image file";
        return out;
    }
    const std::string state = ServiceStatePath(spec.service);
    const std::string expected = Settings(spec) + " " + *source + " ";
    // The state line: settings, source, format and size. When it matches, the service is complete.
    {
        std::ifstream in(site.PathOf(state));
        std::string line;
        char ext[4] = {};
        unsigned w = 0, h = 0;
        if (in && std::getline(in, line) && line.compare(0, expected.size(), expected) == 0
            && std::sscanf(line.c_str() + expected.size(), "%3s %ux%u", ext, &w, &h) == 3 && w > 0 && h > 0) {
            out.result = PageServiceResult::Unchanged;
            out.size = { w, h };
            out.format = std::string(ext) == "png" ? TileFormat::Png : TileFormat::Jpeg;
            return out;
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
        out.error = e.what();
        return out;
    }
    if (!gray) {
        out.error = spec.file + ": no page image";
        return out;
    }
    out.size = { gray->Width(), gray->Height() };
    out.format = pg.IsJpeg() ? spec.grayFormat : spec.bilevelFormat;
    const TilePlan plan = PlanTiles(out.size, spec.tileSize, TileExtension(out.format));
    const GrayRaster raster { gray->Bits(), gray->Width(), gray->Height(), gray->RowPitch() };
    // The same bytes under a second name (full/max and the full size, a one-tile level and its
    // size) are one file linked twice.
    // The smaller levels as the viewer reduces the page for its window: by area, a bilevel
    // page from its halved bits, halftone pictures smoothed first.
    auto reduce = [&](ImageSize s) {
        std::vector<std::uint8_t> pixels(std::size_t { s.width } * s.height);
        pg.Resample(static_cast<std::int32_t>(s.width), static_cast<std::int32_t>(s.height), s.width, pixels, 0);
        return pixels;
    };
    WritePyramid(
        raster, plan, out.format, spec.jpegQuality,
        [&](const std::string &path, std::string_view bytes, const std::string *sameAs) {
            if (sameAs)
                site.LinkQuick(spec.service + "/" + *sameAs, spec.service + "/" + path);
            else
                site.WriteQuick(spec.service + "/" + path, bytes);
        },
        reduce);
    site.WriteQuick(spec.service + "/info.json", ImageInfo(spec.serviceId, plan, out.format).Text());
    site.WriteIfChanged(state,
        expected + TileExtension(out.format) + " " + std::to_string(out.size.width) + "x"
            + std::to_string(out.size.height) + "\n");
    out.result = PageServiceResult::Made;
    return out;
}
