// scrib-tool render: what the document window shows for a page image file at a client size,
// written as a PNG.

#include "arg_parser.h"
#include "atomic_file.h"
#include "commands.h"
#include "page.h"
#include "png_encoder.h"
#include "tiff_warning_handler.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Maps the option's word to the mode number that ComputeDisplaySize takes. The comparison is
// exact, and an unknown word throws, so no default mode hides a typing error.
std::int32_t FitModeNamed(const std::string &name)
{
    if (name == "window")
        return FitWindow;
    if (name == "width")
        return FitWidth;
    if (name == "height")
        return FitHeight;
    if (name == "actual")
        return ActualSize;
    if (name == "zoom")
        return Zoom;
    throw ArgError("--fit must be window, width, height, actual or zoom, not " + name);
}

// Splits at the first x: "800x600" gives width 800 and height 600. Each side must lie between 1
// and 65535, so neither can be zero or negative. When this throws on the height, width has already
// been set.
void ParseClient(const std::string &text, std::int32_t &width, std::int32_t &height)
{
    const auto x = text.find('x');
    if (x == std::string::npos)
        throw ArgError("--client must be WIDTHxHEIGHT, not " + text);
    width = static_cast<std::int32_t>(ParseIntArg(text.substr(0, x), 1, 65535, "--client width"));
    height = static_cast<std::int32_t>(ParseIntArg(text.substr(x + 1), 1, 65535, "--client height"));
}

} // namespace

int RunRender(CommandArgs args)
{
    ArgParser p(
        "Usage: scrib-tool render PAGEFILE --out OUT.png [--client WxH] [--fit window|width|height|actual|zoom]\n"
        "                          [--zoom-width N] [--rotate 0-3] [--gray on|off] [--full]\n"
        "Writes the bitmap the document window shows for that client size (defaults: 800x600, width,\n"
        "rotation 0, gray on), upright as on screen; --full writes the printer's full-resolution bitmap.\n"
        "PAGEFILE is the TIFF name; the JPEG of the same name ending in jpg is used when the TIFF cannot\n"
        "be read. Prints one line: WIDTH HEIGHT XDPI YDPI (the bitmap's size, the page's resolution).\n");
    p.Path("out").Value("client").Value("fit").Value("zoom-width").Value("rotate").Value("gray").Flag("full");
    p.PositionalPaths(1, 1, "PAGEFILE");
    if (p.ParseOrPrintHelp(args))
        return 0;
    const std::string file = p.Positional()[0];
    const std::string out = p.Require("out");
    std::int32_t clientW = 800, clientH = 600;
    if (auto client = p.Get("client"))
        ParseClient(*client, clientW, clientH);
    const std::int32_t mode = FitModeNamed(p.Get("fit").value_or("width"));
    // The range 0 to 3 is checked before the cast, so no other number becomes a Rotation.
    const auto rotation = static_cast<Rotation>(p.GetInt("rotate", 0, 3).value_or(0));
    const std::string gray = p.Get("gray").value_or("on");
    if (gray != "on" && gray != "off")
        throw ArgError("--gray must be on or off, not " + gray);
    const auto zoomWidth = p.GetInt("zoom-width", 1, 65535);
    // --zoom-width is needed only by the zoom mode. With other modes it may be left out, and
    // ZoomWidth is then 0.
    if (mode == Zoom && !zoomWidth)
        throw ArgError("--fit zoom needs --zoom-width");

    InstallSilentTiffWarningHandler();
    page pg;
    pg.Gray = gray == "on";
    pg.ZoomWidth = static_cast<std::int32_t>(zoomWidth.value_or(0));
    pg.Load(file);

    // bitmap only borrows: it points into pg with --full, and otherwise at the bitmap that display
    // owns. Both are declared outside the branches because the bitmap is still read when the PNG
    // is encoded and the line printed.
    const PageDib *bitmap = nullptr;
    std::unique_ptr<PageDib> display;
    if (p.Has("full")) {
        bitmap = pg.GetFullBitmap();
    } else {
        // As the document window rebuilds: the client size is not exchanged for a turned page;
        // the picture's two sides are.
        std::int32_t w = 0, h = 0;
        pg.ComputeDisplaySize(clientW, clientH, mode, &w, &h);
        // The size was computed for the unturned picture. Rotations 1 and 3 are quarter turns,
        // which exchange its sides: 600 x 800 becomes 800 x 600, even if that no longer fits the
        // client area.
        if (rotation == 1 || rotation == 3)
            std::swap(w, h);
        // Must come before the call below, which passes the height negated: only a positive h
        // gives the negative value meant there.
        if (w <= 0 || h <= 0)
            throw std::runtime_error(
                "the picture is empty at this size (" + std::to_string(w) + " x " + std::to_string(h) + ")");
        display = pg.MakeDisplayBitmap(w, -h, rotation);
        bitmap = display.get();
    }
    // Covers both branches: neither a page without a full bitmap nor a failed display bitmap gets
    // as far as the encoder, which takes a reference.
    if (!bitmap)
        throw std::runtime_error(file + ": no page image");
    WriteFileAtomically(out, EncodePng(*bitmap));
    // The page's resolution travels with its full bitmap and its display bitmap.
    std::printf("%u %u %d %d\n", bitmap->Width(), bitmap->Height(), bitmap->XDpi, bitmap->YDpi);
    return 0;
}
