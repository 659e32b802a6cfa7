// Page imaging benchmarks on a text-dense 2550 x 3300 page, as a Group 4 TIFF and as a
// grayscale JPEG: decoding, the gray image with and without scale-to-gray, display bitmaps,
// and the whole first display; libtiff's and libjpeg's decode alone as the floor.
//
//   scrib_imaging_bench [--page FILE.TIF] [benchmark options]   run the benchmarks (on FILE.TIF,
//                                                  e.g. a sample-archive page, instead of the
//                                                  generated TIFF)
//   scrib_imaging_bench --write-pages DIR        write page.tif and jpage.jpg into DIR and exit

#include "page.h"
#include "text_page.h"
#include "tiff_warning_handler.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <jpeglib.h>

namespace {

long MinorFaults()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

struct Pages {
    std::string tif;
    std::string jpg;
    std::string jpgAsTif; // a name whose TIFF does not exist, so Load falls back to the JPEG
};

std::string outsidePage; // --page

const Pages &TestPages()
{
    static const Pages pages = [] {
        const auto dir = std::filesystem::temp_directory_path() / "scrib-imaging-bench";
        std::filesystem::create_directories(dir);
        const TextPage text = MakeTextPage();
        Pages p { (dir / "page.tif").string(), (dir / "jpage.jpg").string(), (dir / "jpage.tif").string() };
        WriteG4Tiff(text, p.tif);
        WriteGrayJpeg(text, p.jpg);
        std::fprintf(stderr, "page: %u x %u, %.1f%% black; G4 %ju bytes, JPEG %ju bytes\n", text.width, text.height,
            100 * text.blackShare, std::uintmax_t(std::filesystem::file_size(p.tif)),
            std::uintmax_t(std::filesystem::file_size(p.jpg)));
        if (!outsidePage.empty()) {
            p.tif = outsidePage;
            std::fprintf(stderr, "TIFF benchmarks on %s (%ju bytes)\n", p.tif.c_str(),
                std::uintmax_t(std::filesystem::file_size(p.tif)));
        }
        return p;
    }();
    return pages;
}

const std::string &PageFile(bool jpeg)
{
    return jpeg ? TestPages().jpgAsTif : TestPages().tif;
}

// The floor: libtiff opening the file and decoding its strips, nothing else.
void BM_LibtiffDecodeAlone(benchmark::State &state)
{
    const std::string &path = TestPages().tif;
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        TIFF *tif = TIFFOpen(path.c_str(), "r");
        const tmsize_t strip = TIFFStripSize(tif);
        const std::uint32_t strips = TIFFNumberOfStrips(tif);
        buffer.resize(static_cast<std::size_t>(strip) * strips);
        for (std::uint32_t s = 0; s < strips; ++s)
            TIFFReadEncodedStrip(tif, s, buffer.data() + s * static_cast<std::size_t>(strip), strip);
        TIFFClose(tif);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_LibtiffDecodeAlone)->Unit(benchmark::kMillisecond);

void BM_LibjpegDecodeAlone(benchmark::State &state)
{
    const std::string &path = TestPages().jpg;
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        std::FILE *f = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct cinfo {};
        jpeg_error_mgr err {};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, f);
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        buffer.resize(std::size_t { cinfo.output_width } * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = buffer.data() + std::size_t { cinfo.output_scanline } * cinfo.output_width;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_LibjpegDecodeAlone)->Unit(benchmark::kMillisecond);

// page::Load: the TIFF is decoded here; a JPEG only has its header read.
void BM_Load(benchmark::State &state)
{
    const std::string &path = PageFile(state.range(0) != 0);
    for (auto _ : state) {
        page p;
        p.Load(path);
        benchmark::DoNotOptimize(p.HasImage());
    }
}
BENCHMARK(BM_Load)->ArgName("jpeg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// BuildGrayImage alone (the file loaded once). A JPEG decodes once per load, so its case
// loads again outside the timing.
void BM_BuildGrayImage(benchmark::State &state)
{
    const bool jpeg = state.range(0) != 0;
    page p;
    p.Gray = state.range(1) != 0;
    p.Load(PageFile(jpeg));
    for (auto _ : state) {
        if (jpeg) {
            state.PauseTiming();
            p.Load(PageFile(true));
            state.ResumeTiming();
        }
        p.BuildGrayImage();
        benchmark::DoNotOptimize(p.GrayImage());
        state.PauseTiming();
        p.ReleaseGrayImage();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildGrayImage)
    ->ArgNames({ "jpeg", "gray" })
    ->Args({ 0, 1 })
    ->Args({ 0, 0 })
    ->Args({ 1, 1 })
    ->Unit(benchmark::kMillisecond);

// A re-render: the gray image is kept, only the bitmap is made, for a client width and a
// rotation as the document window asks in fit-width mode.
void BM_MakeDisplayBitmap(benchmark::State &state)
{
    const bool jpeg = state.range(0) != 0;
    const auto clientW = static_cast<std::int32_t>(state.range(1));
    const auto rotation = static_cast<Rotation>(state.range(2));
    page p;
    p.Gray = true;
    p.Load(PageFile(jpeg));
    p.BuildGrayImage();
    std::int32_t w = 0, h = 0;
    p.ComputeDisplaySize(clientW, clientW * 3 / 4, FitWidth, &w, &h);
    if (rotation % 2)
        std::swap(w, h);
    for (auto _ : state) {
        auto dib = p.MakeDisplayBitmap(w, -h, rotation);
        benchmark::DoNotOptimize(dib->Bits());
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_MakeDisplayBitmap)
    ->ArgNames({ "jpeg", "client", "rot" })
    ->Args({ 0, 800, 0 })
    ->Args({ 0, 1600, 0 })
    ->Args({ 0, 800, 1 })
    ->Args({ 0, 1600, 1 })
    ->Args({ 0, 1600, 2 })
    ->Args({ 1, 800, 0 })
    ->Args({ 1, 1600, 0 })
    ->Args({ 1, 1600, 1 })
    ->Unit(benchmark::kMillisecond);

// The whole first display: Load, gray image (scale to gray on), the 800-wide fit-width bitmap.
void BM_FirstDisplay(benchmark::State &state)
{
    const std::string &path = PageFile(state.range(0) != 0);
    const long faults = MinorFaults();
    for (auto _ : state) {
        page p;
        p.Gray = true;
        p.Load(path);
        std::int32_t w = 0, h = 0;
        p.ComputeDisplaySize(800, 600, FitWidth, &w, &h);
        auto dib = p.MakeDisplayBitmap(w, -h, 0);
        benchmark::DoNotOptimize(dib->Bits());
    }
    state.counters["faults"] = benchmark::Counter(double(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstDisplay)->ArgName("jpeg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    InstallSilentTiffWarningHandler();
    if (argc == 3 && std::strcmp(argv[1], "--write-pages") == 0) {
        const TextPage text = MakeTextPage();
        std::filesystem::create_directories(argv[2]);
        WriteG4Tiff(text, (std::filesystem::path(argv[2]) / "page.tif").string());
        WriteGrayJpeg(text, (std::filesystem::path(argv[2]) / "jpage.jpg").string());
        std::printf("%.1f%% black\n", 100 * text.blackShare);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--page") == 0) {
        outsidePage = argv[2];
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    benchmark::Initialize(&argc, argv);
    TestPages();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
