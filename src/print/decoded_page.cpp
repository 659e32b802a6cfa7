#include "decoded_page.h"

DecodedSheetImage::DecodedSheetImage(const std::string &path)
    : m_page(path)
{
    m_bitmap = m_page.GetFullBitmap();
    if (!m_bitmap)
        throw tiff_except("No page image in " + m_page.FileName());
    width = m_bitmap->Width();
    height = m_bitmap->Height();
    xDpi = m_bitmap->XDpi;
    yDpi = m_bitmap->YDpi;
}
