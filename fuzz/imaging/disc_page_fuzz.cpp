// Fuzzes page files read from inside a disc image: the image is the input, written to a file,
// and its two pages are read as the viewer reads them (page::Load, the gray image, a display
// bitmap; the second page through the JPEG fallback) and as printing takes them undecoded.

#include "compressed_page.h"
#include "fuzz_scratch.h"
#include "page.h"
#include "tiff_warning_handler.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The disc image the input is written to.
std::string ImagePath()
{
    static const FuzzScratchDir dir("disc-page-fuzz");
    static const std::string image = dir.File("MAG_1995.iso");
    return image;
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
    const std::string image = ImagePath();
    WriteFuzzFile(image, { reinterpret_cast<const char *>(data), size });
    ReadPage(image + "/MAG/95/0001.TIF");
    ReadPage(image + "/MAG/95/0002.TIF"); // no such TIFF: the JPEG beside it is read
    ReadPage(image + "/MAG/95/0002.jpg");
    return 0;
}
