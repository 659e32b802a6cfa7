// scrib-tool render as a user runs it: the printed line, the PNG's size and kind, and one-line
// errors for bad pages and bad options.

#include "image_fixtures.h"
#include "tool_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tiffio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

// The arguments are one string, joined without quoting, so a path with a space in it would be
// split. The second argument names the file in the test's folder that is used for the error
// output.
ToolRun Render(const std::string &arguments, const TempDir &dir)
{
    return RunCommand(std::string(SCRIB_TOOL_PATH) + " render " + arguments, (dir / "stderr.txt").string());
}

// The colour type starts at -1 because 0 is a valid PNG value, grayscale. A header that could not
// be read therefore matches none of the expected ones.
struct PngHeader {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = -1;
};

// A PNG starts with an 8-byte signature, followed by the IHDR chunk: 4 bytes of length, 4 of type,
// 13 of data and 4 of checksum, 33 in all. The type is thus at offset 12, the width at 16, the
// height at 20, the bit depth at 24 and the colour type at 25. Shorter or different data returns
// the default header, so nothing is read past the end.
PngHeader ReadPngHeader(const std::filesystem::path &path)
{
    const auto bytes = ReadBytes(path);
    PngHeader h;
    if (bytes.size() < 33 || bytes[1] != 'P' || std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR")
        return h;
    // PNG numbers have the high byte first: 00 00 03 20 is 800. The bytes are widened to unsigned
    // before shifting, as a byte of 0x80 or more shifted by 24 would not fit a signed int.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t { bytes[at] } << 24 | std::uint32_t { bytes[at + 1] } << 16
            | std::uint32_t { bytes[at + 2] } << 8 | bytes[at + 3];
    };
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = bytes[24];
    h.colourType = bytes[25];
    return h;
}

} // namespace

// The line holds width, height and the two resolutions as printed. In png the last two numbers are
// bit depth and colour type, where 0 is grayscale and 3 is a palette.
struct RenderCase {
    const char *options;
    std::string line;
    PngHeader png;
};

// A 300 x 400 page of strokes at 200 dpi: each option changes the size as the document window
// would; the filtered or reduced picture has grays, 1:1 without the filter is black and white.
TEST(RenderTool, WritesTheDocumentWindowsBitmap)
{
    TempDir dir;
    TiffFixture desc
        = BilevelFixture(300, 400, [](std::uint32_t x, std::uint32_t y) { return x % 9 < 2 && y % 20 < 12; });
    desc.compression = COMPRESSION_CCITTFAX4;
    desc.xResolution = desc.yResolution = 200.0f;
    WriteTiff(dir / "p.tif", desc);
    // Without options the width is 800 and the height 400 x 800 / 300 = 1066, cut off. In a 150 x
    // 100 window the height decides: 300 x 100 / 400 = 75. The fit is worked out for the unturned
    // page and the sides are swapped afterwards, so fit height with one quarter turn gives 100 x
    // 75, not a picture 100 high. The resolution stays that of the file whatever the scale.
    const std::vector<RenderCase> cases = {
        { "", "800 1066 200 200\n", { 800, 1066, 8, 0 } },
        { "--client 150x100 --fit window", "75 100 200 200\n", { 75, 100, 8, 0 } },
        { "--client 150x100 --fit height --rotate 1", "100 75 200 200\n", { 100, 75, 8, 0 } },
        { "--fit actual --gray off --rotate 3", "400 300 200 200\n", { 400, 300, 1, 0 } },
        { "--fit zoom --zoom-width 30 --rotate 2", "30 40 200 200\n", { 30, 40, 8, 0 } },
        { "--full", "300 400 200 200\n", { 300, 400, 1, 3 } },
    };
    for (const auto &c : cases) {
        // Without this, a run that wrote nothing could pass on the picture left by the case before
        // it.
        std::filesystem::remove(dir / "out.png");
        const ToolRun r
            = Render((dir / "p.tif").string() + " --out " + (dir / "out.png").string() + " " + c.options, dir);
        EXPECT_EQ(r.exitCode, 0) << c.options << ": " << r.err;
        EXPECT_EQ(r.out, c.line) << c.options;
        const PngHeader h = ReadPngHeader(dir / "out.png");
        EXPECT_EQ(h.width, c.png.width) << c.options;
        EXPECT_EQ(h.height, c.png.height) << c.options;
        EXPECT_EQ(h.bitDepth, c.png.bitDepth) << c.options;
        EXPECT_EQ(h.colourType, c.png.colourType) << c.options;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png.part")) << c.options;
    }
}

TEST(RenderTool, BadPagesAndOptionsGiveOneLineErrors)
{
    TempDir dir;
    // Both files exist and both are junk, so the load gets as far as the JPEG and its error is the
    // one shown; 0x6a 0x75 are the letters "ju". With none.tif there is no JPEG either, and the
    // TIFF's open error is reported.
    WriteBytes(dir / "junk.tif", { 'j', 'u', 'n', 'k' });
    WriteBytes(dir / "junk.jpg", { 'j', 'u', 'n', 'k' });
    WriteTiff(dir / "ok.tif", BilevelFixture({ "X.", ".X" }));
    const std::string out = " --out " + (dir / "out.png").string();
    const std::vector<std::pair<std::string, std::string>> cases = {
        { (dir / "junk.tif").string() + out, "scrib-tool: Not a JPEG file: starts with 0x6a 0x75\n" },
        { (dir / "none.tif").string() + out,
            "scrib-tool: (TIFFOpen) " + (dir / "none.tif").string() + ": No such file or directory\n" },
        { (dir / "ok.tif").string() + out + " --fit sideways",
            "scrib-tool: --fit must be window, width, height, actual or zoom, not sideways\n" },
        { (dir / "ok.tif").string() + out + " --fit zoom", "scrib-tool: --fit zoom needs --zoom-width\n" },
        { (dir / "ok.tif").string() + out + " --client 800", "scrib-tool: --client must be WIDTHxHEIGHT, not 800\n" },
        { (dir / "ok.tif").string() + out + " --gray maybe", "scrib-tool: --gray must be on or off, not maybe\n" },
        { (dir / "ok.tif").string(), "scrib-tool: missing --out\n" },
    };
    for (const auto &[args, err] : cases) {
        const ToolRun r = Render(args, dir);
        // A failure means exit code 1, exactly this text on the error output and no picture left
        // behind. The whole text is compared, so an extra line such as a library warning fails the
        // case.
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_EQ(r.err, err) << args;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << args;
    }
}

// --out cannot be turned against the user: a link planted at the old temporary name is never
// written through, and nothing but a regular file is replaced.
TEST(RenderTool, OutputIsWrittenSafely)
{
    TempDir dir;
    WriteTiff(dir / "ok.tif", BilevelFixture({ "X.", ".X" }));
    const std::string page = (dir / "ok.tif").string();
    const auto victim = dir / "victim.txt";
    WriteBytes(victim, { 'k', 'e', 'e', 'p' });

    const auto out = dir / "out.png";
    // The link points at a file with known contents. Writing through it would change victim.txt,
    // and clearing the name away first would remove the link; the checks below cover both.
    std::filesystem::create_symlink(victim, dir / "out.png.part");
    ToolRun r = Render(page + " --out " + out.string(), dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(victim), (std::vector<std::uint8_t> { 'k', 'e', 'e', 'p' }));
    // With no options the two-pixel page is enlarged to the default width of 800, which proves
    // that a real picture arrived under the final name.
    EXPECT_EQ(ReadPngHeader(out).width, 800u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "out.png.part"));

    // make returns false if the node could not be created, kind is the wording expected in the
    // error, and type is what must still be there after the run.
    struct NodeCase {
        const char *name;
        std::function<bool(const std::filesystem::path &)> make;
        const char *kind;
        std::filesystem::file_type type;
    };
    const NodeCase nodes[] = {
        { "FIFO", [](const std::filesystem::path &p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "a FIFO",
            std::filesystem::file_type::fifo },
        { "folder", [](const std::filesystem::path &p) { return std::filesystem::create_directory(p); }, "a folder",
            std::filesystem::file_type::directory },
        // A copy of /dev/null; making one needs privileges the test may not have.
        { "device",
            [](const std::filesystem::path &p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
            "a device", std::filesystem::file_type::character },
    };
    for (const auto &n : nodes) {
        const auto node = dir / (std::string("node-") + n.name);
        // Creating a device usually needs root, so a node that cannot be made skips its case with
        // the system's reason and does not fail the test.
        if (!n.make(node)) {
            std::printf("(%s case skipped: %s)\n", n.name, std::strerror(errno));
            continue;
        }
        r = Render(page + " --out " + node.string(), dir);
        EXPECT_EQ(r.exitCode, 1) << n.name;
        EXPECT_EQ(
            r.err, "scrib-tool: " + node.string() + ": is " + n.kind + ", not a regular file; it is not replaced\n")
            << n.name;
        // The type is read without following links, so a node replaced by a regular file or by a
        // link would both be noticed.
        EXPECT_EQ(std::filesystem::symlink_status(node).type(), n.type) << n.name;
    }
}
