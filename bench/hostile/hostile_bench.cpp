// How long hostile input keeps the window's thread: a 10000 x 10000 progressive JPEG whose
// refinement scan (every block walked, no data) is repeated to 94 scans, loaded and decoded as
// the viewer shows a page; and a master file whose columns section is 5 MiB of empty lines,
// opened and its column table built as the search form does at start-up.
//
//   scrib_hostile_bench [benchmark options]

#include "catalogue.h"
#include "database_directory.h"
#include "master_writer.h"
#include "page.h"
#include "tiff_except.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

fs::path Dir()
{
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "scrib-hostile-bench";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void WriteFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A gray 10000 x 10000 page of 64-pixel squares in the usual progression (6 scans).
std::string ProgressiveJpeg()
{
    constexpr int kSide = 10000;
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = kSide;
    c.image_height = kSide;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 75, TRUE);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            row[static_cast<std::size_t>(x)] = ((x / 64 + y / 64) & 1) ? 255 : 0;
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char *>(out), size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// The file with its fourth scan (an AC refinement scan) repeated in place until there are 94
// scans.
std::string RepeatedScans(const std::string &jpeg)
{
    std::vector<std::pair<std::size_t, std::size_t>> scans;
    std::size_t i = 2;
    while (i + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[i + 1]) != 0xD9) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        const std::size_t length = static_cast<std::size_t>(
            static_cast<unsigned char>(jpeg[i + 2]) << 8 | static_cast<unsigned char>(jpeg[i + 3]));
        std::size_t next = i + 2 + length;
        if (marker == 0xDA) {
            // Entropy-coded data runs to the next marker that is not a stuffed byte or a restart.
            while (next + 1 < jpeg.size()) {
                const auto b = static_cast<unsigned char>(jpeg[next + 1]);
                if (static_cast<unsigned char>(jpeg[next]) == 0xFF && b != 0 && (b < 0xD0 || b > 0xD7))
                    break;
                ++next;
            }
            scans.emplace_back(i, next);
        }
        i = next;
    }
    const auto [from, to] = scans.at(3);
    std::string out = jpeg.substr(0, to);
    for (std::size_t n = scans.size(); n < 94; ++n)
        out += jpeg.substr(from, to - from);
    return out + jpeg.substr(to);
}

void BM_RepeatedRefinementScans(benchmark::State &state)
{
    const fs::path path = Dir() / "repeated.jpg";
    if (!fs::exists(path))
        WriteFile(path, RepeatedScans(ProgressiveJpeg()));
    std::string error;
    for (auto _ : state) {
        page p;
        try {
            p.Load(path.string()); // no TIFF of that name: the JPEG is read
            p.BuildGrayImage();
        } catch (const tiff_except &e) {
            error = e.what();
        }
    }
    state.SetLabel(error.empty() ? "decoded" : error);
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(BM_RepeatedRefinementScans)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmptyColumnLines(benchmark::State &state)
{
    const fs::path db = Dir() / "columns-db";
    fs::create_directories(db);
    MasterSpec spec;
    spec.shortName = "MAG";
    spec.title = "Magazine";
    std::string bytes = BuildMasterFile(spec);
    const auto at = static_cast<std::int32_t>(bytes.size());
    constexpr std::int32_t kLines = 5 * 1024 * 1024;
    AppendInt32(bytes, kLines);
    bytes.append(static_cast<std::size_t>(kLines), '\n');
    std::string offset;
    AppendInt32(offset, at);
    bytes.replace(20, 4, offset); // the columns offset
    WriteFile(db / "MAG.DAT", bytes);
    std::size_t columns = 0;
    for (auto _ : state) {
        Catalogue::Instance().Clear();
        OpenCatalogue(db.string());
        columns = 0;
        Publication *owner = nullptr;
        for (auto *c = Catalogue::Instance().FirstColumn(&owner); c; c = Catalogue::Instance().NextColumn(&owner))
            ++columns;
    }
    state.counters["columns"] = static_cast<double>(columns);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EmptyColumnLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
