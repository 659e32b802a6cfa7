// Disc images read in place against the same disc as a folder (run by hand; figures in
// docs/performance.md, section Disc images):
//   FirstDisplay/folder, FirstDisplay/image, FirstDisplay/udf_image: load a page and make its
//     800-wide display bitmap, from the disc folder and from the same disc as an ISO 9660 image
//     (xorriso) and as a UDF-only image (genisoimage, its ISO 9660 descriptors taken out);
//   DriveList/50, DriveList/udf/50: list the drives of a disc folder base holding 50 images
//     (ISO 9660, UDF) and read every label.
//
//   disc_image_bench DISC_FOLDER [benchmark flags]    (e.g. build/bin/discs/RCM_1995)

#include "disc_image_writer.h"
#include "page.h"
#include "system_volumes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
fs::path g_folder;
fs::path g_work;
std::string g_page; // relative to the disc root

// `image` is the image file in the work folder, or empty for the disc folder itself.
void FirstDisplay(benchmark::State &state, const char *image)
{
    const std::string root = *image ? (g_work / image).string() : g_folder.string();
    const std::string name = root + "/" + g_page;
    for (auto _ : state) {
        page p(name);
        p.BuildGrayImage();
        auto bitmap = p.MakeDisplayBitmap(800, -static_cast<std::int32_t>(800 * p.GetHeight() / p.GetWidth()), 0);
        benchmark::DoNotOptimize(bitmap);
    }
}

void DriveList(benchmark::State &state, const char *base)
{
    VolumeSources sources;
    sources.mountInfoPath = QString::fromStdString((g_work / "no-mounts").string());
    sources.discFolderBases = { QString::fromStdString((g_work / base).string()) };
    const SystemVolumes volumes(sources);
    for (auto _ : state) {
        int labelled = 0;
        for (const QString &root : volumes.CdRomRoots())
            labelled += volumes.VolumeLabel(root).has_value();
        if (labelled != state.range(0))
            state.SkipWithError("not every image gave its label");
    }
}
} // namespace

BENCHMARK_CAPTURE(FirstDisplay, folder, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstDisplay, image, "disc.iso")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstDisplay, udf_image, "disc-udf.iso")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DriveList, iso, "images")->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DriveList, udf, "udf-images")->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: disc_image_bench DISC_FOLDER [benchmark flags]\n");
        return 1;
    }
    g_folder = fs::absolute(argv[1]);
    for (const auto &entry : fs::recursive_directory_iterator(g_folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".TIF") {
            g_page = fs::relative(entry.path(), g_folder).string();
            break;
        }
    }
    g_work = fs::temp_directory_path() / "scrib-disc-image-bench";
    fs::remove_all(g_work);
    fs::create_directories(g_work / "images");
    fs::create_directories(g_work / "udf-images");
    const std::string label = g_folder.filename().string();
    WriteDiscImage(g_folder.string(), label, (g_work / "disc.iso").string());
    WriteUdfDiscImage(g_folder.string(), label, (g_work / "disc-udf.iso").string(), UdfImage::UdfOnly);
    // Links, not copies: each is still opened and read by its own name.
    for (int i = 0; i < 50; ++i) {
        const std::string name = "DISC_" + std::to_string(i) + ".iso";
        fs::create_hard_link(g_work / "disc.iso", g_work / "images" / name);
        fs::create_hard_link(g_work / "disc-udf.iso", g_work / "udf-images" / name);
    }
    std::printf("page %s\n", g_page.c_str());
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(g_work);
    return 0;
}
