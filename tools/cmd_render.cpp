// scrib-tool render: what the document window shows for a page image file at a client size,
// written as a PNG.

#include "arg_parser.h"
#include "commands.h"
#include "page.h"
#include "tiff_warning_handler.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A PNG of the bitmap, with uncompressed ("stored") deflate blocks: no compression library is
// needed and writing costs next to nothing; the files are about the bitmap's size.
class PngWriter {
public:
    static std::vector<std::uint8_t> Encode(const PageDib &dib)
    {
        PngWriter png;
        png.m_out = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        const bool grayRamp = dib.BitsPerPixel() == 8 && IsGrayRamp(dib);
        std::vector<std::uint8_t> header;
        Put32(header, dib.Width());
        Put32(header, dib.Height());
        header.push_back(static_cast<std::uint8_t>(dib.BitsPerPixel()));
        header.push_back(grayRamp ? 0 : 3); // gray, or palette
        header.insert(header.end(), { 0, 0, 0 });
        png.Chunk("IHDR", header);
        if (!grayRamp) {
            std::vector<std::uint8_t> palette;
            for (std::uint32_t c : dib.ColorTable())
                palette.insert(palette.end(),
                    { static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                        static_cast<std::uint8_t>(c) });
            png.Chunk("PLTE", palette);
        }
        png.Chunk("IDAT", ZlibStored(dib));
        png.Chunk("IEND", {});
        return std::move(png.m_out);
    }

private:
    static bool IsGrayRamp(const PageDib &dib)
    {
        const auto table = dib.ColorTable();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] != (0xFF000000u | static_cast<std::uint32_t>(i * 0x010101u)))
                return false;
        return true;
    }

    static void Put32(std::vector<std::uint8_t> &v, std::uint32_t x)
    {
        v.insert(v.end(),
            { static_cast<std::uint8_t>(x >> 24), static_cast<std::uint8_t>(x >> 16), static_cast<std::uint8_t>(x >> 8),
                static_cast<std::uint8_t>(x) });
    }

    static const std::array<std::uint32_t, 256> &CrcTable()
    {
        static const std::array<std::uint32_t, 256> table = [] {
            std::array<std::uint32_t, 256> t {};
            for (std::uint32_t n = 0; n < 256; ++n) {
                std::uint32_t c = n;
                for (int k = 0; k < 8; ++k)
                    c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();
        return table;
    }

    void Chunk(const char *type, const std::vector<std::uint8_t> &data)
    {
        Put32(m_out, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = m_out.size();
        m_out.insert(m_out.end(), type, type + 4);
        m_out.insert(m_out.end(), data.begin(), data.end());
        std::uint32_t crc = 0xFFFFFFFFu;
        const auto &table = CrcTable();
        for (std::size_t i = start; i < m_out.size(); ++i)
            crc = table[(crc ^ m_out[i]) & 0xFF] ^ (crc >> 8);
        Put32(m_out, crc ^ 0xFFFFFFFFu);
    }

    // The image rows, each behind filter byte 0, in a zlib stream of stored blocks.
    static std::vector<std::uint8_t> ZlibStored(const PageDib &dib)
    {
        const std::size_t rowBytes = (static_cast<std::size_t>(dib.Width()) * dib.BitsPerPixel() + 7) / 8;
        std::vector<std::uint8_t> raw;
        raw.reserve((rowBytes + 1) * dib.Height());
        for (std::uint32_t y = 0; y < dib.Height(); ++y) {
            raw.push_back(0);
            raw.insert(raw.end(), dib.ScanLine(y), dib.ScanLine(y) + rowBytes);
        }
        std::vector<std::uint8_t> z = { 0x78, 0x01 };
        z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
        std::size_t pos = 0;
        do {
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
            z.push_back(pos + n == raw.size() ? 1 : 0);
            z.insert(z.end(),
                { static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(~n),
                    static_cast<std::uint8_t>(~n >> 8) });
            z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
            pos += n;
        } while (pos < raw.size());
        std::uint32_t a = 1, b = 0;
        for (std::size_t i = 0; i < raw.size();) {
            // 5552 bytes keep the sums below 2^32 between reductions.
            const std::size_t end = std::min(raw.size(), i + 5552);
            for (; i < end; ++i) {
                a += raw[i];
                b += a;
            }
            a %= 65521;
            b %= 65521;
        }
        Put32(z, (b << 16) | a);
        return z;
    }

    std::vector<std::uint8_t> m_out;
};

// Written beside the target and renamed over it, so a failed run leaves no half file.
void WriteFileAtomically(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error(temp + ": " + std::strerror(errno));
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error(temp + ": write failed");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error(path + ": " + ec.message());
    }
}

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
    p.Value("out").Value("client").Value("fit").Value("zoom-width").Value("rotate").Value("gray").Flag("full");
    p.Positionals(1, 1);
    p.Parse(args);
    if (p.HelpRequested()) {
        std::fputs(p.Usage().c_str(), stdout);
        return 0;
    }
    const std::string file = p.Positional()[0];
    const std::string out = p.Require("out");
    std::int32_t clientW = 800, clientH = 600;
    if (auto client = p.Get("client"))
        ParseClient(*client, clientW, clientH);
    const std::int32_t mode = FitModeNamed(p.Get("fit").value_or("width"));
    const auto rotation = static_cast<Rotation>(p.GetInt("rotate", 0, 3).value_or(0));
    const std::string gray = p.Get("gray").value_or("on");
    if (gray != "on" && gray != "off")
        throw ArgError("--gray must be on or off, not " + gray);
    const auto zoomWidth = p.GetInt("zoom-width", 1, 65535);
    if (mode == Zoom && !zoomWidth)
        throw ArgError("--fit zoom needs --zoom-width");

    InstallSilentTiffWarningHandler();
    page pg;
    pg.Gray = gray == "on";
    pg.ZoomWidth = static_cast<std::int32_t>(zoomWidth.value_or(0));
    pg.Load(file);

    const PageDib *bitmap = nullptr;
    std::unique_ptr<PageDib> display;
    if (p.Has("full")) {
        bitmap = pg.GetFullBitmap();
    } else {
        // As the document window rebuilds: the client size is not exchanged for a turned page;
        // the picture's two sides are.
        std::int32_t w = 0, h = 0;
        pg.ComputeDisplaySize(clientW, clientH, mode, &w, &h);
        if (rotation == 1 || rotation == 3)
            std::swap(w, h);
        if (w <= 0 || h <= 0)
            throw std::runtime_error(
                "the picture is empty at this size (" + std::to_string(w) + " x " + std::to_string(h) + ")");
        display = pg.MakeDisplayBitmap(w, -h, rotation);
        bitmap = display.get();
    }
    if (!bitmap)
        throw std::runtime_error(file + ": no page image");
    WriteFileAtomically(out, PngWriter::Encode(*bitmap));
    // The page's resolution travels with its full bitmap and its gray image.
    const PageDib *resolution = display ? pg.GrayImage() : bitmap;
    std::printf("%u %u %d %d\n", bitmap->Width(), bitmap->Height(), resolution->XDpi, resolution->YDpi);
    return 0;
}
