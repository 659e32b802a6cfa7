// libFuzzer target for page image files through the page object: Load, BuildGrayImage (with
// and without scale-to-gray), MakeDisplayBitmap in every rotation and GetFullBitmap; and as
// printing takes them undecoded (the Group 4 strip of a TIFF, a baseline JPEG as it is).
//
// page::Load takes a path, so each input is written to a file in a private temporary
// directory: "p.tif" for the TIFF target; for the JPEG target "p.jpg", while Load is given
// "p.tif", which does not exist, so the JPEG fallback reads it.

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

#ifndef SCRIB_FUZZ_JPEG
#define SCRIB_FUZZ_JPEG 0
#endif

namespace {

struct Paths {
    std::string tif;
    std::string input;
};

const Paths &FuzzPaths()
{
    static const FuzzScratchDir dir("page-fuzz");
    static const Paths paths { dir.File("p.tif"), dir.File(SCRIB_FUZZ_JPEG ? "p.jpg" : "p.tif") };
    return paths;
}

// Larger pages are only loaded: building their bitmaps would slow every run without reaching
// other code.
constexpr std::int64_t kMaxBuiltPixels = 4'000'000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InstallSilentTiffWarningHandler();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Paths &paths = FuzzPaths();
    WriteFuzzFile(paths.input, { reinterpret_cast<const char *>(data), size });

    (void)ReadG4Page(paths.input);
    if (const auto dct = ReadDctPage(paths.input); dct && dct->data.size() != size)
        std::abort(); // a JPEG passed on is the whole file
    const unsigned variant = size ? data[size - 1] : 0; // the last byte picks the settings
    try {
        page p;
        p.Gray = variant & 1;
        p.Load(paths.tif);
        if (!p.HasImage() || std::int64_t { p.GetWidth() } * p.GetHeight() > kMaxBuiltPixels)
            return 0;
        p.BuildGrayImage();
        for (Rotation r = 0; r < 4; ++r) {
            auto dib = p.MakeDisplayBitmap(37 + static_cast<std::int32_t>(variant % 64), -29, r);
            if (!dib)
                std::abort(); // a page with an image always gives a bitmap
        }
        std::int32_t w = 0, h = 0;
        p.ComputeDisplaySize(200, 150, static_cast<std::int32_t>((variant >> 1) % 6), &w, &h);
        if (w > 0 && h > 0 && std::int64_t { w } * h <= kMaxBuiltPixels)
            p.MakeDisplayBitmap(w, -h, static_cast<Rotation>(variant >> 6));
        p.GetFullBitmap();
    } catch (const tiff_except &) {
        // Rejected with a message: the expected outcome for most inputs.
    }
    return 0;
}
