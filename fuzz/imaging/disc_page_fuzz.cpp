// Fuzzes page files read from inside a disc image: the image is the input, written to a file,
// and its two pages are read as the viewer reads them (page::Load, the gray image, a display
// bitmap; the second page through the JPEG fallback) and as printing takes them undecoded.

#include "compressed_page.h"
#include "page.h"
#include "tiff_warning_handler.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Paths {
    std::string dir;
    std::string image;
    ~Paths()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

const Paths &FuzzPaths()
{
    static const Paths paths = [] {
        char pattern[] = "/tmp/scrib-disc-page-fuzz-XXXXXX";
        const char *dir = mkdtemp(pattern);
        if (!dir)
            std::abort();
        return Paths { dir, std::string(dir) + "/MAG_1995.iso" };
    }();
    return paths;
}

constexpr std::int64_t kMaxBuiltPixels = 4'000'000;

void ReadPage(const std::string &name)
{
    (void)ReadG4Page(name);
    (void)ReadDctPage(name);
    try {
        page p;
        p.Load(name);
        if (!p.HasImage() || std::int64_t { p.GetWidth() } * p.GetHeight() > kMaxBuiltPixels)
            return;
        p.BuildGrayImage();
        if (!p.MakeDisplayBitmap(53, -41, 0))
            std::abort(); // a page with an image always gives a bitmap
    } catch (const tiff_except &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InstallSilentTiffWarningHandler();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Paths &paths = FuzzPaths();
    std::FILE *f = std::fopen(paths.image.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size))
        std::abort();
    std::fclose(f);
    ReadPage(paths.image + "/MAG/95/0001.TIF");
    ReadPage(paths.image + "/MAG/95/0002.TIF"); // no such TIFF: the JPEG beside it is read
    ReadPage(paths.image + "/MAG/95/0002.jpg");
    return 0;
}
