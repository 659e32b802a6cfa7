/*
 * Opens one page through the TIFF or the JPEG reader and derives bitmaps from it on demand. Load
 * leaves at most one reader set, and the later methods choose their path by testing m_tiff first.
 * The gray image, the halftone map and the two smoothed reduction sources are built at first use
 * and kept until ReleaseGrayImage drops them together. The reduction methods lend pointers into
 * these caches, so a result must not be used after a release or another Load.
 */
#include "page.h"

#include "bilevel_halve.h"
#include "descreen.h"
#include "jpegc.h"
#include "page_file_source.h"
#include "regular_file.h"
#include "scale_to_gray.h"
#include "tiffc.h"

#include <cmath>
#include <cstring>
#include <limits>

std::unique_ptr<page> CurrentPage;

namespace {

void TakeTiffResolution(const tiffc &tiff, PageDib &dib)
{
    const std::uint16_t unit = tiff.GetResolutionUnit();
    dib.XDpi = TiffDpi(tiff.GetXResolution(), unit);
    dib.YDpi = TiffDpi(tiff.GetYResolution(), unit);
}

// The TIFF is bilevel: one bit a pixel. Anything else is refused before a bitmap is made.
void RequireBilevel(const tiffc &tiff)
{
    if (tiff.GetBitsPerSample() != 1 || tiff.GetSamplesPerPixel() != 1)
        throw tiff_except("Only bilevel TIFFs supported");
}

BilevelImage BilevelOf(const tiffc &tiff)
{
    BilevelImage image;
    image.width = tiff.GetImageWidth();
    image.height = tiff.GetImageLength();
    image.bits = tiff.GetScanLine(0);
    image.pitch = tiff.ScanlineSize();
    // Photometric 0 is WhiteIsZero in TIFF: a 0 bit is white.
    image.whiteIsZero = tiff.GetPhotometric() == 0;
    return image;
}

} // namespace

std::string PageJpegName(const std::string &name)
{
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    // The count removed is capped at the length of the file's own name: for "/p/ab", base is 3 and
    // the size 5, so min(3, 2) = 2 characters go and the result is "/p/jpg".
    return name.substr(0, name.size() - std::min<std::size_t>(3, name.size() - base)) + "jpg";
}

page::page() = default;

page::page(const std::string &name)
{
    Load(name);
}

page::~page() = default;

void page::Clear()
{
    m_fullBitmap.reset();
    m_jpeg.reset();
    m_tiff.reset();
    m_fileName.clear();
    ReleaseGrayImage();
}

void page::Load(const std::string &name)
{
    Clear();
    m_fileName = name;
    try {
        m_tiff = std::make_unique<tiffc>();
        m_tiff->Open(name);
        if (!name.empty())
            m_tiff->ReadImage();
        return;
    } catch (const tiff_except &tiffError) {
        m_tiff.reset(); // whatever the cause, the JPEG of the same name is tried
        // ... when there is one: otherwise the TIFF's own error tells what is wrong with the
        // page (a truncated or foreign file), not that some other file is missing.
        const std::string jpeg = PageJpegName(name);
        // An answer from the disc image lookup, yes or no, decides; the plain path test counts
        // only when the lookup gives none.
        if (!PageFileInDiscImageExists(jpeg).value_or(PathExists(jpeg)))
            throw;
    }
    try {
        m_jpeg = std::make_unique<jpegc>();
        m_jpeg->Open(PageJpegName(name));
    } catch (const tiff_except &) {
        // HasImage takes a non-null m_jpeg as an image, so a reader whose Open failed must not
        // stay.
        m_jpeg.reset();
        throw;
    }
}

bool page::HasImage() const
{
    // A JPEG page keeps its image after decoding: ReadImage closes the decoder, but the jpegc
    // object still holds the size and resolution.
    return (m_tiff && m_tiff->IsOpen()) || m_jpeg;
}

bool page::IsJpeg() const
{
    return m_jpeg != nullptr;
}

std::int32_t page::GetWidth() const
{
    if (m_tiff)
        return static_cast<std::int32_t>(m_tiff->GetImageWidth());
    return m_jpeg ? m_jpeg->GetWidth() : 0;
}

std::int32_t page::GetHeight() const
{
    if (m_tiff)
        return static_cast<std::int32_t>(m_tiff->GetImageLength());
    return m_jpeg ? m_jpeg->GetHeight() : 0;
}

void page::BuildGrayImage()
{
    if (m_grayImage)
        return;
    if (!HasImage())
        throw tiff_except("No page image loaded");
    if (m_tiff)
        RequireBilevel(*m_tiff); // before the full-size bitmap is allocated
    auto dib = std::make_unique<PageDib>(
        static_cast<std::uint32_t>(GetWidth()), static_cast<std::uint32_t>(GetHeight()), 256);
    dib->SetGrayPalette();
    if (m_tiff)
        BuildFromTiff(*dib);
    else
        BuildFromJpeg(*dib);
    m_grayImage = std::move(dib); // only a completely filled image is kept
}

void page::BuildFromTiff(PageDib &dib)
{
    TakeTiffResolution(*m_tiff, dib);
    const BilevelImage image = BilevelOf(*m_tiff);
    if (Gray)
        ScaleToGray(image, dib.Bits(), dib.RowPitch());
    else
        ExpandBilevel(image, dib.Bits(), dib.RowPitch());
}

void page::BuildFromJpeg(PageDib &dib)
{
    dib.XDpi = m_jpeg->XDpi;
    dib.YDpi = m_jpeg->YDpi;
    // This works once per Load, because ReadImage gives up the decoder and the file; after
    // ReleaseGrayImage a second build of a JPEG page throws. The row pitch meets the reader's
    // stride >= width rule, being the width rounded up to a multiple of 4: 1001 pixels give 1004
    // bytes.
    m_jpeg->ReadImage(std::span<std::uint8_t>(dib.Bits(), dib.SizeBytes()), dib.RowPitch());
}

void page::ReleaseGrayImage()
{
    m_grayImage.reset();
    m_halftones.reset();
    m_halved.reset();
    m_descreenedGray.reset();
}

void page::TakeResolution(PageDib &dib) const
{
    if (m_tiff && m_tiff->IsOpen()) {
        TakeTiffResolution(*m_tiff, dib);
    } else if (m_grayImage) {
        dib.XDpi = m_grayImage->XDpi;
        dib.YDpi = m_grayImage->YDpi;
    } else if (m_jpeg) {
        dib.XDpi = m_jpeg->XDpi;
        dib.YDpi = m_jpeg->YDpi;
    }
}

std::int32_t page::PageDpi() const
{
    PageDib probe(1, 1, 2);
    TakeResolution(probe);
    return probe.XDpi;
}

// A TIFF is searched in its own bits, which lets HalvedPage work without the full-size gray image.
// A JPEG has to be decoded first.
const HalftoneMap &page::Halftones()
{
    if (!m_halftones) {
        if (m_tiff) {
            RequireBilevel(*m_tiff);
            m_halftones = FindHalftones(BilevelOf(*m_tiff));
        } else {
            BuildGrayImage();
            m_halftones = FindHalftones(
                m_grayImage->Bits(), m_grayImage->Width(), m_grayImage->Height(), m_grayImage->RowPitch());
        }
    }
    return *m_halftones;
}

page::ReductionSource page::HalvedPage()
{
    RequireBilevel(*m_tiff);
    const BilevelImage image = BilevelOf(*m_tiff);
    // Rounded up so that an odd last column or row keeps a place: 2551 x 3301 becomes 1276 x 1651.
    // Widening before the + 1 keeps the sum from wrapping at 32 bits.
    const std::size_t width = (std::size_t { image.width } + 1) / 2, height = (std::size_t { image.height } + 1) / 2;
    if (!m_halved) {
        m_halved = std::make_unique_for_overwrite<std::uint8_t[]>(width * height);
        HalveBilevel(image, m_halved.get(), width);
        DescreenHalved(image, Halftones(), DescreenSigma(PageDpi()), m_halved.get(), width);
    }
    return { m_halved.get(), width, height, width };
}

page::ReductionSource page::GrayForReduction()
{
    BuildGrayImage();
    const PageDib &gray = *m_grayImage;
    const HalftoneMap &map = Halftones();
    // Without halftones the gray image itself is lent, with its padded pitch; the smoothed copy
    // below is packed, its pitch equal to its width. Callers must use the pitch returned.
    if (!map.Any())
        return { gray.Bits(), gray.Width(), gray.Height(), gray.RowPitch() };
    if (!m_descreenedGray) {
        m_descreenedGray = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t { gray.Width() } * gray.Height());
        Descreen(gray.Bits(), gray.Width(), gray.Height(), gray.RowPitch(), map, DescreenSigma(PageDpi()),
            m_descreenedGray.get(), gray.Width());
    }
    return { m_descreenedGray.get(), gray.Width(), gray.Height(), gray.Width() };
}

const PageDib *page::GetFullBitmap()
{
    if (!HasImage())
        return nullptr;
    // The bitmap from the previous call is freed before the new one is built, so its pointer is
    // dead even if this call throws.
    m_fullBitmap.reset();
    if (m_tiff && m_tiff->GetBitsPerSample() == 1 && m_tiff->GetSamplesPerPixel() == 1) {
        const std::uint32_t width = m_tiff->GetImageWidth();
        const std::uint32_t height = m_tiff->GetImageLength();
        auto dib = std::make_unique<PageDib>(width, height, 2);
        TakeTiffResolution(*m_tiff, *dib);
        // The file's bits are used unchanged; the colour table says which value is white.
        if (m_tiff->GetPhotometric() != 0) {
            dib->SetColor(0, 0, 0, 0);
            dib->SetColor(1, 255, 255, 255);
        } else {
            dib->SetColor(0, 255, 255, 255);
            dib->SetColor(1, 0, 0, 0);
        }
        // TIFF rows end on a byte, bitmap rows on a multiple of 4 bytes: at 1001 pixels, 126 bytes
        // are copied and the last 2 of the 128 are zeroed.
        const std::size_t copy = std::min<std::size_t>(m_tiff->ScanlineSize(), dib->RowPitch());
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t *out = dib->ScanLine(y);
            std::memcpy(out, m_tiff->GetScanLine(y), copy);
            std::memset(out + copy, 0, dib->RowPitch() - copy);
        }
        m_fullBitmap = std::move(dib);
    } else {
        // A TIFF that is not bilevel also comes here and is refused by BuildGrayImage. The copy
        // made for a JPEG page is independent of the gray image, so ReleaseGrayImage leaves it
        // valid.
        BuildGrayImage();
        m_fullBitmap = std::make_unique<PageDib>(*m_grayImage);
    }
    return m_fullBitmap.get();
}
