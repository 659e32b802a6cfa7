/*
 * Turns a page file into a struct holding its still-compressed bytes, or into none when the page
 * has to be decoded instead. Both readers go the same way: the format reader opens the file, the
 * header fields are tested, and the data is fetched once they pass. A refusal and a tiff_except
 * both end as none, so a caller cannot tell them apart.
 */
#include "compressed_page.h"

#include "image_limits.h"
#include "jpegc.h"
#include "page_file_source.h"
#include "regular_file.h"
#include "tiffc.h"

#include <sys/stat.h>
#include <unistd.h>

std::optional<G4Page> ReadG4Page(const std::string &name)
{
    try {
        tiffc tiff;
        tiff.Open(name);
        constexpr std::uint16_t kWhiteIsZero = 0;
        constexpr std::uint16_t kBlackIsZero = 1;
        const std::uint16_t photometric = tiff.GetPhotometric();
        const std::uint64_t width = tiff.GetImageWidth();
        const std::uint64_t height = tiff.GetImageLength();
        // The product is reached only after each side has passed kMaxDimension, and it is taken in
        // 64 bits.
        if (tiff.GetBitsPerSample() != 1 || tiff.GetSamplesPerPixel() != 1
            || (photometric != kWhiteIsZero && photometric != kBlackIsZero) || width == 0 || height == 0
            || width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels)
            return std::nullopt;
        std::optional<std::vector<std::uint8_t>> data = tiff.ReadG4Strip();
        if (!data)
            return std::nullopt;
        G4Page page;
        page.width = static_cast<std::uint32_t>(width);
        page.height = static_cast<std::uint32_t>(height);
        const std::uint16_t unit = tiff.GetResolutionUnit();
        page.xDpi = TiffDpi(tiff.GetXResolution(), unit);
        page.yDpi = TiffDpi(tiff.GetYResolution(), unit);
        // The bits are passed on uninverted, so whoever draws them must honour this flag:
        // photometric 1 sets it, 0 leaves it false.
        page.blackIsZero = photometric == kBlackIsZero;
        page.data = std::move(*data);
        return page;
    } catch (const tiff_except &) {
        return std::nullopt;
    }
}

namespace {

// The bytes of a page file, on a file system or inside a disc image; none when it cannot be
// read whole or is larger than `maxBytes`.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string &name, std::uint64_t maxBytes)
{
    if (auto inImage = ReadPageFileInDiscImage(name)) {
        // A result here settles the matter: if it carries no bytes, none is returned and the name
        // is not tried on the file system.
        if (inImage->bytes && inImage->bytes->size() > maxBytes)
            return std::nullopt;
        return std::move(inImage->bytes);
    }
    std::string reason;
    const int fd = OpenRegularFile(name, reason);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    struct stat st { };
    // The size is tested before the buffer is allocated, so maxBytes also bounds the memory used.
    // An empty file gives none.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) <= maxBytes) {
        std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < data.size()) {
            // One pread may return less than asked, so each pass continues at offset done. An
            // error or an early end of file stops the loop.
            const ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // A partly filled buffer is dropped, never returned as a shorter file.
        if (done == data.size())
            bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::optional<DctPage> ReadDctPage(const std::string &name)
{
    try {
        jpegc jpeg(name);
        if (!jpeg.IsBaselineGray())
            return std::nullopt;
        // A JPEG larger than its pixels uncompressed (and a header) holds something else: such a
        // file is decoded, which reads only what the image needs.
        const std::uint64_t maxBytes = std::uint64_t(jpeg.GetWidth()) * std::uint64_t(jpeg.GetHeight()) + (1u << 20);
        // For 1000 x 2000 pixels the bound is 2000000 + 1048576 = 3048576 bytes.
        std::optional<std::vector<std::uint8_t>> data = ReadWholeFile(name, maxBytes);
        if (!data)
            return std::nullopt;
        DctPage page;
        page.width = static_cast<std::uint32_t>(jpeg.GetWidth());
        page.height = static_cast<std::uint32_t>(jpeg.GetHeight());
        page.xDpi = jpeg.XDpi;
        page.yDpi = jpeg.YDpi;
        page.data = std::move(*data);
        return page;
    } catch (const tiff_except &) {
        return std::nullopt;
    }
}
