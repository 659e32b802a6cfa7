/*
 * Loads a page file, keeps the loaded page alive beside its bitmap, and copies the bitmap's size
 * and resolution into the sheet image.
 */
#include "decoded_page.h"

DecodedSheetImage::DecodedSheetImage(const std::string &path)
    : DecodedSheetImage(std::make_unique<page>(path))
{
}

DecodedSheetImage::DecodedSheetImage(std::unique_ptr<page> loaded)
    : m_page(std::move(loaded))
{
    m_bitmap = m_page->GetFullBitmap();
    if (!m_bitmap)
        throw tiff_except("No page image in " + m_page->FileName());
    width = m_bitmap->Width();
    height = m_bitmap->Height();
    xDpi = m_bitmap->XDpi;
    yDpi = m_bitmap->YDpi;
}
