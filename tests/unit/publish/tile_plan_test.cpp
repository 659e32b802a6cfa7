// The level-0 image service of a page: its plan against what a level-0 client computes, and
// the files the pyramid writes for it.

#include "area_reduce.h"
#include "image_pyramid.h"
#include "json_value.h"
#include "site_model.h"
#include "tile_plan.h"

#include <spng.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Checks image tile plans and the files written from them, then two text helpers for base URLs and
// JSON. The parameterised test takes a page size, a tile edge and the expected scale factors, and
// measures the plan by its own arithmetic. The pyramid test hands a plan to the writer, collects
// what the callback receives in a map, and decodes those bytes to compare them with the source
// pixels. The last tests run tables of inputs against expected text or refusal.
struct PlanCase {
    ImageSize full;
    std::uint32_t tile;
    std::vector<std::uint32_t> factors;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlanCase; without it a failing case is printed as raw bytes.
void PrintTo(const PlanCase &c, std::ostream *out)
{
    *out << c.full.width << "x" << c.full.height << " tile " << c.tile;
}

class TilePlanTest : public ::testing::TestWithParam<PlanCase> { };

TEST_P(TilePlanTest, LevelsTilesAndSizesAreWhatAClientAsksFor)
{
    const PlanCase c = GetParam();
    const TilePlan plan = PlanTiles(c.full, c.tile, "jpg");
    EXPECT_EQ(plan.scaleFactors, c.factors);
    const ImageSize top = LevelSize(c.full, plan.scaleFactors.back());
    EXPECT_TRUE(top.width <= c.tile && top.height <= c.tile);

    // Every level is covered once by its tiles, each cut to the image and named by region and size.
    std::map<std::uint32_t, std::uint64_t> area;
    // insert() returns false in second for a path already present, so two tiles that would land in
    // the same file fail the test.
    std::set<std::string> paths;
    for (const TileFile &t : plan.tiles) {
        EXPECT_TRUE(paths.insert(t.path).second) << t.path;
        EXPECT_LE(t.x + t.w, c.full.width);
        EXPECT_LE(t.y + t.h, c.full.height);
        // Sizes round up, so a partly filled last pixel is kept: 513 pixels at factor 2 give (513
        // + 1) / 2 = 257, not 256.
        EXPECT_EQ(t.size.width, (t.w + t.scaleFactor - 1) / t.scaleFactor);
        EXPECT_LE(t.size.width, c.tile);
        EXPECT_LE(t.size.height, c.tile);
        EXPECT_EQ(t.path,
            std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.w) + "," + std::to_string(t.h)
                + "/" + std::to_string(t.size.width) + "," + std::to_string(t.size.height) + "/0/default.jpg");
        // Regions are in full-image pixels, so every level has to add up to the same total: 2550 x
        // 3300 gives 8,415,000 at each of its four factors. The braces widen t.w first, which
        // makes the product 64-bit.
        area[t.scaleFactor] += std::uint64_t { t.w } * t.h;
    }
    // For a level without tiles operator[] yields 0, so the comparison fails for that factor.
    for (const std::uint32_t f : plan.scaleFactors)
        EXPECT_EQ(area[f], std::uint64_t { c.full.width } * c.full.height) << "scale factor " << f;

    // The sizes: a thumbnail about 150 wide, every level's whole image (a client fetches the
    // one-tile level that way), the full size last; never as many as the levels or one fewer,
    // which a client would take for its levels.
    EXPECT_EQ(plan.sizes.front().width, std::min(kThumbnailWidth, c.full.width));
    EXPECT_EQ(plan.sizes.back(), c.full);
    for (const std::uint32_t f : plan.scaleFactors) {
        const ImageSize level = LevelSize(c.full, f);
        bool offered = false;
        for (const SizeFile &s : plan.sizeFiles)
            offered |= s.size == level
                && s.path
                    == "full/" + std::to_string(level.width) + "," + std::to_string(level.height) + "/0/default.jpg";
        EXPECT_TRUE(offered) << "level " << f;
    }
    // A narrower page is exempt: 120 x 90 has one level, and its smallest size is already the full
    // width.
    if (c.full.width > kThumbnailWidth) {
        EXPECT_NE(plan.sizes.size(), plan.scaleFactors.size());
        EXPECT_NE(plan.sizes.size() + 1, plan.scaleFactors.size());
    }
    // The full image is wanted under two names: by its numbers at factor 1 in the loop above, and
    // as "max" here.
    EXPECT_EQ(plan.sizeFiles.back().path, "full/max/0/default.jpg");
}

INSTANTIATE_TEST_SUITE_P(Pages, TilePlanTest,
    ::testing::Values(PlanCase { { 2550, 3300 }, 512, { 1, 2, 4, 8 } }, PlanCase { { 2550, 3300 }, 1024, { 1, 2, 4 } },
        PlanCase { { 512, 512 }, 512, { 1 } }, PlanCase { { 513, 100 }, 512, { 1, 2 } },
        PlanCase { { 120, 90 }, 512, { 1 } }, PlanCase { { 5001, 77 }, 1024, { 1, 2, 4, 8 } }),
    [](const ::testing::TestParamInfo<PlanCase> &c) {
        // GoogleTest needs unique names of letters, digits and underscores. 2550x3300 occurs
        // twice, so the tile edge is included: 2550x3300_tile512 and 2550x3300_tile1024.
        return std::to_string(c.param.full.width) + "x" + std::to_string(c.param.full.height) + "_tile"
            + std::to_string(c.param.tile);
    });

TEST(TilePlan, RefusesAnEmptyPage)
{
    EXPECT_THROW(PlanTiles({ 0, 10 }, 512, "jpg"), std::invalid_argument);
    EXPECT_THROW(PlanTiles({ 10, 10 }, 0, "jpg"), std::invalid_argument);
}

// Returns one gray byte per pixel with rows packed end to end, so pixel (x, y) is at y * width +
// x. The bytes behind png must outlive the call, as the decoder reads from them directly.
std::vector<std::uint8_t> DecodePng(std::string_view png, std::uint32_t &width, std::uint32_t &height)
{
    spng_ctx *ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr {};
    spng_get_ihdr(ctx, &ihdr);
    width = ihdr.width;
    height = ihdr.height;
    std::size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_G8, &size);
    std::vector<std::uint8_t> out(size);
    const int rc = spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_G8, 0);
    spng_ctx_free(ctx);
    EXPECT_EQ(rc, 0) << spng_strerror(rc);
    return out;
}

TEST(ImagePyramid, WritesEveryFileOfThePlanReducedByArea)
{
    // Fine vertical lines, which one-pixel-in-n sampling would turn all black or all white.
    const std::size_t w = 1100, h = 700;
    std::vector<std::uint8_t> image(w * h);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            image[y * w + x] = (x % 2 == 0) ? 0 : 255;
    const TilePlan plan = PlanTiles({ w, h }, 512, "png");
    std::map<std::string, std::string> files;
    WritePyramid({ image.data(), w, h, w }, plan, TileFormat::Png, 0,
        [&](const std::string &path, std::string_view bytes, const std::string *sameAs) {
            // The map keeps its own copy of the bytes, so they can be decoded after the callback
            // has returned. A path delivered twice fails.
            EXPECT_TRUE(files.emplace(path, bytes).second) << path;
            if (sameAs) {
                // at() throws for an unknown path, so a file must be delivered before any other
                // that names it as its equal.
                EXPECT_EQ(files.at(*sameAs), bytes) << path;
            }
        });

    std::set<std::string> expected;
    for (const TileFile &t : plan.tiles)
        expected.insert(t.path);
    for (const SizeFile &s : plan.sizeFiles)
        expected.insert(s.path);
    // Collected before the decoding loop, whose files[t.path] would add an entry for a missing
    // path. Comparing whole sets catches missing and extra files alike.
    std::set<std::string> written;
    for (const auto &f : files)
        written.insert(f.first);
    EXPECT_EQ(written, expected);

    for (const TileFile &t : plan.tiles) {
        std::uint32_t tw = 0, th = 0;
        const auto pixels = DecodePng(files[t.path], tw, th);
        EXPECT_EQ(ImageSize({ tw, th }), t.size) << t.path;
        if (t.scaleFactor == 2 && t.x == 0 && t.y == 0) {
            const ImageSize level = LevelSize(plan.full, 2);
            // The expected pixels come from reducing the whole page. The two buffers differ in row
            // length: the level is 550 wide, the tile at most 512, hence level.width in one index
            // and tw in the other.
            const auto reduced = ReduceByArea(image, w, h, w, level.width, level.height);
            for (std::uint32_t y = 0; y < th; ++y)
                for (std::uint32_t x = 0; x < tw; ++x)
                    ASSERT_EQ(pixels[y * tw + x], reduced[y * level.width + x]) << x << "," << y;
            // Each reduced pixel averages one black and one white column: (0 + 255) / 2 = 127.5.
            EXPECT_NEAR(pixels[0], 128, 2); // the lines become gray, not lost
        }
    }
    std::uint32_t fw = 0, fh = 0;
    EXPECT_EQ(DecodePng(files["full/max/0/default.png"], fw, fh), image);
}

TEST(SiteLayout, BaseUrlRule)
{
    struct Case {
        const char *url;
        const char *base; // null: refused
    };
    const Case cases[] = { { "http://127.0.0.1:8000", "http://127.0.0.1:8000/" },
        { "https://example.org/archive/", "https://example.org/archive/" },
        { "https://example.org/a", "https://example.org/a/" }, { "/archive/", nullptr }, { "archive", nullptr },
        { "ftp://example.org/", nullptr }, { "http:///path", nullptr }, { "https://example.org/a b", nullptr },
        { "https://example.org/?q=1", nullptr } };
    for (const Case &c : cases) {
        // The GoogleTest macros guard against a dangling else, so these branches work without
        // braces.
        if (c.base)
            EXPECT_EQ(SiteLayout(c.url).Base(), c.base) << c.url;
        else
            EXPECT_THROW(SiteLayout { c.url }, std::invalid_argument) << c.url;
    }
}

TEST(JsonValue, EscapesWhatJsonAndAScriptElementNeed)
{
    // "</" becomes "<\/" so that the text cannot end a script element early, and JSON reads both
    // the same. A slash elsewhere, as in "a/b", stays, and UTF-8 bytes pass through unchanged.
    const std::pair<const char *, const char *> cases[]
        = { { "plain", "\"plain\"" }, { "quote \" and \\", "\"quote \\\" and \\\\\"" },
              { "line\nend\ttab", "\"line\\nend\\ttab\"" }, { "\x01", "\"\\u0001\"" },
              { "</script>", "\"<\\/script>\"" }, { "a/b", "\"a/b\"" }, { "Caf\xC3\xA9", "\"Caf\xC3\xA9\"" } };
    for (const auto &[text, json] : cases)
        EXPECT_EQ(JsonQuoted(text), json) << text;
    // Setting a key again replaces its value but keeps its first position, so "b" still precedes
    // "a".
    JsonValue v = JsonValue::MakeObject().Set("b", 1).Set("a", JsonValue::Array { true, nullptr, "x" }).Set("b", 2);
    EXPECT_EQ(v.Text(), "{\"b\":2,\"a\":[true,null,\"x\"]}");
}

} // namespace
