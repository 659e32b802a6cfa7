// The PNG encoder's settings side by side: decodes PNG files (scrib-tool render's output, 8-bit
// or 1-bit gray) and encodes each again with libspng under every row-filter choice, deflate
// strategy and level measured for tools/png_encoder.cpp, printing the bytes and the best of
// REPS encoding times.
//
//   scrib_png_settings [--reps N] FILE.png...

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Context = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// Turns a nonzero libspng return code into an exception that names the failed step, so a sequence
// of calls needs no test after each one.
void Check(int error, const char *what)
{
    if (error != 0)
        throw std::runtime_error(std::string(what) + ": " + spng_strerror(error));
}

// The header stays with the rows because Encode writes it again unchanged, so its size and bit
// depth must describe exactly these bytes.
struct Image {
    spng_ihdr ihdr {};
    std::vector<unsigned char> rows; // as the PNG stores them, without filter bytes
};

Image Load(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open has its fail bit set without end of file, so it is reported here by
    // name before libspng is given an empty buffer.
    if (!in && !in.eof())
        throw std::runtime_error(path + ": cannot be read");
    Context ctx(spng_ctx_new(0), &spng_ctx_free);
    Image image;
    // libspng reads from this memory without taking a copy, so bytes has to live until the decode
    // is done.
    Check(spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()), "buffer");
    Check(spng_get_ihdr(ctx.get(), &image.ihdr), "header");
    if (image.ihdr.color_type != SPNG_COLOR_TYPE_GRAYSCALE)
        throw std::runtime_error(path + ": not a gray PNG");
    std::size_t size = 0;
    // The raw format keeps the stored bit depth and rounds each row up to whole bytes: 2550 pixels
    // take 319 bytes at 1 bit and 2550 bytes at 8 bits.
    Check(spng_decoded_image_size(ctx.get(), SPNG_FMT_RAW, &size), "size");
    image.rows.resize(size);
    Check(spng_decode_image(ctx.get(), image.rows.data(), size, SPNG_FMT_RAW, 0), "decode");
    return image;
}

struct Setting {
    const char *filters;
    int filterChoice;
    const char *strategyName;
    int strategy;
    int level;
};

// Returns only the size of the PNG and drops its bytes. Each call makes its own context, so
// nothing carries over from one setting to the next, and main's timing includes that set-up.
std::size_t Encode(const Image &image, const Setting &s)
{
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    spng_ctx *c = ctx.get();
    Check(spng_set_option(c, SPNG_ENCODE_TO_BUFFER, 1), "buffer");
    Check(spng_set_option(c, SPNG_IMG_COMPRESSION_LEVEL, s.level), "level");
    Check(spng_set_option(c, SPNG_IMG_COMPRESSION_STRATEGY, s.strategy), "strategy");
    Check(spng_set_option(c, SPNG_FILTER_CHOICE, s.filterChoice), "filters");
    spng_ihdr ihdr = image.ihdr;
    Check(spng_set_ihdr(c, &ihdr), "header");
    // Finalizing also writes the end chunk, so the buffer fetched below is a complete PNG and its
    // size is that of a whole file.
    Check(spng_encode_image(c, image.rows.data(), image.rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), "encode");
    std::size_t size = 0;
    int error = 0;
    // The caller owns this buffer, which libspng's default allocator takes from malloc, hence free
    // as the deleter.
    std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(c, &size, &error), &std::free);
    Check(error, "output");
    return size;
}

// Gives 55 settings: for each of the 5 filter choices, one run-length entry plus 5 levels under
// each of 2 strategies.
std::vector<Setting> Settings()
{
    struct Filter {
        const char *name;
        int choice;
    };
    const Filter filters[] = {
        { "none", SPNG_FILTER_CHOICE_NONE },
        { "up", SPNG_FILTER_CHOICE_UP },
        { "paeth", SPNG_FILTER_CHOICE_PAETH },
        { "none|up", SPNG_FILTER_CHOICE_NONE | SPNG_FILTER_CHOICE_UP },
        { "adaptive", SPNG_FILTER_CHOICE_ALL },
    };
    std::vector<Setting> out;
    for (const auto &f : filters) {
        // Z_RLE matches only at distance one, so the search effort that a level sets does not
        // matter and one level is enough.
        out.push_back({ f.name, f.choice, "rle", Z_RLE, 1 });
        for (int level : { 1, 4, 5, 6, 9 }) {
            out.push_back({ f.name, f.choice, "default", Z_DEFAULT_STRATEGY, level });
            out.push_back({ f.name, f.choice, "filtered", Z_FILTERED, level });
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    int reps = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A count of 0 or one that is not a number becomes 1, so each setting is encoded at least
        // once and best gets a real time.
        if (arg == "--reps" && i + 1 < argc)
            reps = std::max(1, std::atoi(argv[++i]));
        else
            files.push_back(arg);
    }
    if (files.empty()) {
        std::fputs("usage: scrib_png_settings [--reps N] FILE.png...\n", stderr);
        return 2;
    }
    try {
        for (const auto &file : files) {
            const Image image = Load(file);
            std::printf(
                "%s: %u x %u, %d-bit gray\n", file.c_str(), image.ihdr.width, image.ihdr.height, image.ihdr.bit_depth);
            for (const Setting &s : Settings()) {
                double best = 1e300;
                std::size_t size = 0;
                for (int r = 0; r < reps; ++r) {
                    const auto start = std::chrono::steady_clock::now();
                    size = Encode(image, s);
                    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                    // Other load on the machine can only lengthen a run, so the shortest time is
                    // the closest to the encoder's own cost.
                    best = std::min(best, took.count());
                }
                std::printf(
                    "  %-8s %-8s level %d  %9zu bytes  %7.1f ms\n", s.filters, s.strategyName, s.level, size, best);
            }
        }
    } catch (const std::exception &e) {
        // The first file that fails ends the run; results already printed for earlier files stay.
        std::fprintf(stderr, "scrib_png_settings: %s\n", e.what());
        return 1;
    }
    return 0;
}
