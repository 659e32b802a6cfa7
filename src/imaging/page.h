#pragma once
// page: one page image file and everything derived from it: the open reader (TIFF, or the
// grayscale JPEG of the same name), the 8-bit full-resolution gray image, display bitmaps of
// any size in four orientations, and the full-resolution bitmap for the printer.
//
// A page is used from one thread at a time. Every failure is thrown as tiff_except.

#include "halftone_map.h"
#include "page_dib.h"
#include "tiff_except.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class tiffc;
class jpegc;

/// Fit modes of ComputeDisplaySize (the values are shared with the document window).
enum FitMode : std::int32_t {
    FitWindow = 0,
    FitWidth = 1,
    FitHeight = 2,
    ActualSize = 4,
    Zoom = 5,
};

/// Rotations in quarter turns counter-clockwise: 0 upright, 1 a quarter turn counter-clockwise
/// (the page's top edge on the left), 2 half turn, 3 a quarter turn clockwise.
using Rotation = std::int32_t;

class page {
public:
    /// An empty page: no reader, no bitmaps, no name.
    page();
    /// An empty page, then Load(name).
    explicit page(const std::string &name);
    page(const page &) = delete;
    page &operator=(const page &) = delete;
    ~page();

    /// Build the gray image through the scale-to-gray filter. Set before any bitmap is built.
    bool Gray = false;
    /// Displayed width, in pixels, of the unrotated page in Zoom mode.
    std::int32_t ZoomWidth = 0;

    /// Opens a page image file: the TIFF file, or when that cannot be read, the file of the
    /// same name whose last three characters are replaced by "jpg" (within the file name, never
    /// the folder). A TIFF is decoded at once (as 1 bit per pixel); a JPEG is decoded by
    /// BuildGrayImage. Throws the TIFF reader's tiff_except when there is no such JPEG file and
    /// the JPEG reader's when it cannot be read either; the page is then empty. Anything that
    /// is not a regular file is refused without being waited on.
    void Load(const std::string &name);

    /// A TIFF file is open, or a JPEG reader exists.
    bool HasImage() const;
    /// True when the page came from the JPEG file (its gray image cannot be made again).
    bool IsJpeg() const;
    /// Image size in pixels; 0 when empty.
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    /// The name given to Load.
    const std::string &FileName() const { return m_fileName; }

    /// Makes the 8-bit gray image (256 gray colours, image size, with the page's resolution)
    /// unless it exists. Only a completely filled image is kept.
    void BuildGrayImage();
    /// Drops the gray image and what reductions keep (the halved page, the smoothed pictures).
    void ReleaseGrayImage();
    /// The gray image, or null before BuildGrayImage.
    const PageDib *GrayImage() const { return m_grayImage.get(); }

    /// The unrotated picture size for a fit mode and a client size; either output may be null.
    void ComputeDisplaySize(
        std::int32_t clientW, std::int32_t clientH, std::int32_t mode, std::int32_t *outW, std::int32_t *outH) const;

    /// Scales the page into an 8-bit buffer of |outH| rows of `stride` bytes, turned by
    /// `rotation`: at 1:1 and larger the gray image (built first when needed), nearest
    /// neighbour; smaller, reduced by area (a bilevel page with scale to gray, reduced at least
    /// twofold both ways, from its bits halved instead of the gray image), halftone pictures
    /// smoothed first (descreen.h). outH > 0: output row d is
    /// stored at buffer + d x stride; outH < 0: at buffer + (|outH| - 1 - d) x stride (a
    /// bottom-up buffer). Returns buffer.data(). Throws tiff_except when the buffer is too
    /// small for the size asked.
    std::uint8_t *Resample(
        std::int32_t outW, std::int32_t outH, std::size_t stride, std::span<std::uint8_t> buffer, Rotation rotation);

    /// The display bitmap of width x |height| (8 bits, gray palette, the page's resolution),
    /// or null when the page has no image. Called with a negative height, as the document
    /// window does, the picture is upright on screen, turned as the rotation says; a positive
    /// height gives it upside down, as a bottom-up bitmap filled top-down would be.
    std::unique_ptr<PageDib> MakeDisplayBitmap(std::int32_t width, std::int32_t height, Rotation rotation);

    /// The full-resolution bitmap for printing, owned by the page and replaced by each call, or
    /// null when the page has no image. A bilevel TIFF gives a 1-bit bitmap holding the file's
    /// bits unchanged (colour table white, black for WhiteIsZero; black, white otherwise);
    /// anything else a copy of the gray image.
    const PageDib *GetFullBitmap();

private:
    void Clear();
    void BuildFromTiff(PageDib &dib);
    void BuildFromJpeg(PageDib &dib);
    void TakeResolution(PageDib &dib) const;
    std::int32_t PageDpi() const;
    const HalftoneMap &Halftones();
    // What a reduction starts from: the halved page or the gray image, pictures smoothed.
    struct ReductionSource {
        const std::uint8_t *pixels = nullptr;
        std::size_t width = 0, height = 0, pitch = 0;
    };
    ReductionSource HalvedPage();
    ReductionSource GrayForReduction();

    std::unique_ptr<tiffc> m_tiff;
    std::unique_ptr<jpegc> m_jpeg;
    std::unique_ptr<PageDib> m_fullBitmap;
    std::unique_ptr<PageDib> m_grayImage;
    std::optional<HalftoneMap> m_halftones;
    std::unique_ptr<std::uint8_t[]> m_halved; // (width + 1) / 2 x (height + 1) / 2, pictures smoothed
    std::unique_ptr<std::uint8_t[]> m_descreenedGray; // only for a page with pictures
    std::string m_fileName;
};

/// The JPEG file tried for page file `name`: the last three characters of the file's own name
/// replaced by "jpg" (all of a shorter name); the folders above it are never touched.
std::string PageJpegName(const std::string &name);

/// The page shown in the document window, or null. The document window creates and deletes
/// it; printing replaces it around a print job; the program deletes it at exit.
extern std::unique_ptr<page> CurrentPage;
