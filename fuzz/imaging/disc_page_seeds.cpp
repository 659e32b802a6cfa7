// Writes the seed corpus of the disc page fuzz target: ISO 9660 and UDF images holding a Group 4
// page (0001.TIF) and a grayscale JPEG page (0002.jpg) written by the page fixtures' writer.
// Without xorriso or genisoimage there are no seeds of their kind.
//
//   disc_page_seeds CORPUS_DIR

#include "disc_image_writer.h"
#include "page_fixtures.h"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: disc_page_seeds CORPUS_DIR\n");
        return 1;
    }
    const fs::path corpus = argv[1];
    fs::create_directories(corpus);
    const fs::path tree = corpus.parent_path() / "disc_page_seeds-tree";
    try {
        fs::remove_all(tree);
        fs::create_directories(tree / "MAG/95");
        TiffFixture g4 = BilevelFixture(96, 64, [](std::uint32_t x, std::uint32_t y) { return x == y || y % 9 < 2; });
        g4.compression = 4;
        g4.xResolution = g4.yResolution = 300.0f;
        g4.resolutionUnit = 2;
        WriteTiff(tree / "MAG/95/0001.TIF", g4);
        JpegFixture jpeg;
        jpeg.width = 40;
        jpeg.height = 24;
        WriteJpeg(tree / "MAG/95/0002.jpg", jpeg);
        if (DiscImageWriterAvailable())
            WriteDiscImage(tree.string(), "MAG_1995", (corpus / "pages.iso").string(), true);
        else
            std::fprintf(stderr, "xorriso not installed: no ISO 9660 seeds\n");
        if (UdfImageWriterAvailable())
            WriteUdfDiscImage(tree.string(), "MAG_1995", (corpus / "pages_udf.iso").string(), UdfImage::UdfOnly);
        else
            std::fprintf(stderr, "genisoimage not installed: no UDF seeds\n");
        fs::remove_all(tree);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
