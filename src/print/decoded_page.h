#pragma once
// A page image decoded by the page reader into its full-resolution bitmap (GetFullBitmap: 1 bit
// a pixel for a bilevel TIFF, 8-bit gray for a JPEG), held for one sheet.

#include "page.h"
#include "print_canvas.h"

#include <memory>
#include <string>

class DecodedSheetImage final : public SheetImage {
public:
    /// Reads the page file `path`; throws tiff_except when it cannot be read.
    explicit DecodedSheetImage(const std::string &path);
    /// The same for a page already loaded.
    explicit DecodedSheetImage(std::unique_ptr<page> loaded);
    const PageDib &Bitmap() const { return *m_bitmap; }

private:
    std::unique_ptr<page> m_page;
    const PageDib *m_bitmap = nullptr;
};
