#pragma once
// PrintCanvas: what a print job draws its sheets on. The printout decides what goes where
// (LayOutSheet); a canvas reads page images in the form it can use and puts them on its
// sheets: a painter on a printer (the page decoded into a bitmap), or a PDF file (the page's
// compressed data carried over where it can be).

#include "print_geometry.h"

#include <cstdint>
#include <memory>
#include <string>

/// A page image as a canvas read it: its size and the resolution its file states.
class SheetImage {
public:
    virtual ~SheetImage() = default;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t xDpi = 0;
    std::int32_t yDpi = 0;
};

class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;
    /// The device's resolution and printable area.
    virtual PrintMetrics Metrics() const = 0;
    /// The least distance of the footer line from the sheet's edges, in device pixels (0: the
    /// line goes where the layout puts it).
    virtual std::int32_t FooterInset() const { return 0; }
    /// Whether the device can draw scaled images at all.
    virtual bool CanStretchImages() const { return true; }
    /// Starts the next sheet; the first call starts the document. Throws xmsg when the device
    /// cannot be started or cannot take a new sheet.
    virtual void StartSheet() = 0;
    /// Reads the page image file `path` (the page reader's rules: the JPEG of the same name
    /// when the TIFF cannot be read). Throws tiff_except when it cannot be read.
    virtual std::unique_ptr<SheetImage> ReadImage(const std::string &path) = 0;
    /// Draws `image` and the footer line `footer` (Latin-1) on the current sheet as `sheet` says.
    virtual void DrawSheet(const SheetImage &image, const SheetLayout &sheet, const std::string &footer) = 0;
    /// Ends the document when a sheet was started; false when it could not be finished. After
    /// a cancel (`cancelled`) nothing more is reported.
    virtual bool Finish(bool cancelled) = 0;
};
