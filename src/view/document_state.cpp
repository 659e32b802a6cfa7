#include "document_state.h"

#include "page.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

DocumentState::DocumentState(std::unique_ptr<page> &currentPage)
    : m_page(currentPage)
{
}

DocumentState::~DocumentState() = default;

bool DocumentState::IsShowing(const std::string &path) const
{
    return !m_fileName.empty() && SameIgnoringCase(path, m_fileName);
}

void DocumentState::Load(const std::string &path, ViewSize client)
{
    if (!m_page)
        m_page = std::make_unique<page>();
    m_page->Load(path);
    m_bitmap.reset();
    Rebuild(client);
    m_fileName = path;
}

ReadAheadView DocumentState::ViewFor(ViewSize client) const
{
    return { m_gray, client.width, client.height, m_fitMode, m_zoomWidth, m_rotation };
}

void DocumentState::Adopt(ReadAheadPage ready, const std::string &path, ViewSize client)
{
    const bool bitmapFits = ready.bitmap && ready.view == ViewFor(client);
    m_page = std::move(ready.loaded);
    m_bitmap.reset();
    if (bitmapFits && m_page->HasImage()) {
        // Made ahead for the window as it is: what Rebuild would make.
        m_page->Gray = m_gray;
        m_page->ZoomWidth = m_zoomWidth;
        ViewSize unrotated;
        m_page->ComputeDisplaySize(client.width, client.height, m_fitMode, &unrotated.width, &unrotated.height);
        m_zoomWidth = unrotated.width;
        m_bitmap = std::move(ready.bitmap);
        m_builtGray = m_gray;
        m_builtRotation = m_rotation;
    } else {
        Rebuild(client);
    }
    m_fileName = path;
}

void DocumentState::Clear()
{
    m_bitmap.reset();
    m_fileName.clear();
    m_page.reset();
}

ViewSize DocumentState::BitmapSize() const
{
    if (!m_bitmap)
        return {};
    return { static_cast<std::int32_t>(m_bitmap->Width()), static_cast<std::int32_t>(m_bitmap->Height()) };
}

void DocumentState::Rebuild(ViewSize client)
{
    if (!m_page || !m_page->HasImage())
        return;
    m_page->ZoomWidth = m_zoomWidth;
    ViewSize unrotated;
    m_page->ComputeDisplaySize(client.width, client.height, m_fitMode, &unrotated.width, &unrotated.height);
    m_zoomWidth = unrotated.width;
    const ViewSize wanted = RotatedSize(unrotated, m_rotation);
    if (wanted.width <= 0 || wanted.height <= 0) {
        // A collapsed window has nothing to show; the bitmap is made when it has a size again.
        m_bitmap.reset();
        return;
    }
    if (m_bitmap && m_builtGray == m_gray && m_builtRotation == m_rotation && BitmapSize() == wanted)
        return;
    m_bitmap.reset();

    struct Busy {
        const std::function<void(bool)> &hook;
        explicit Busy(const std::function<void(bool)> &h)
            : hook(h)
        {
            if (hook)
                hook(true);
        }
        ~Busy()
        {
            if (hook)
                hook(false);
        }
    } busy(BuildHook);

    m_page->Gray = m_gray;
    m_builtGray = m_gray;
    m_builtRotation = m_rotation;
    try {
        m_bitmap = m_page->MakeDisplayBitmap(wanted.width, -wanted.height, m_rotation);
    } catch (...) {
        // A page that loads but cannot be drawn (a TIFF of more than one bit per sample) would
        // fail again on every resize; it is dropped, as if it had never loaded.
        Clear();
        throw;
    }
}

void DocumentState::SetFitMode(std::int32_t mode, ViewSize client)
{
    if (mode != Zoom) {
        if (mode == m_fitMode)
            return;
        m_scrollX = m_scrollY = 0;
    }
    m_fitMode = mode;
    Rebuild(client);
}

bool DocumentState::CanZoomIn() const
{
    return m_bitmap && m_page && m_page->GetWidth() > m_zoomWidth;
}

bool DocumentState::CanZoomOut() const
{
    return m_bitmap && m_page && CanZoomOutWidth(m_zoomWidth);
}

void DocumentState::ZoomIn(ViewSize client)
{
    if (!CanZoomIn())
        return;
    m_zoomWidth = ZoomedInWidth(m_zoomWidth, m_page->GetWidth());
    SetFitMode(Zoom, client);
}

void DocumentState::ZoomOut(ViewSize client)
{
    if (!CanZoomOut())
        return;
    m_zoomWidth = ZoomedOutWidth(m_zoomWidth);
    SetFitMode(Zoom, client);
}

void DocumentState::RotateLeft(ViewSize client)
{
    if (!m_page)
        return;
    m_rotation = RotatedLeft(m_rotation);
    m_scrollX = m_scrollY = 0;
    Rebuild(client);
}

void DocumentState::RotateRight(ViewSize client)
{
    if (!m_page)
        return;
    m_rotation = RotatedRight(m_rotation);
    m_scrollX = m_scrollY = 0;
    Rebuild(client);
}

void DocumentState::RefreshGray(ViewSize client)
{
    if (!m_page)
        return;
    if (!m_page->IsJpeg())
        m_page->ReleaseGrayImage();
    Rebuild(client);
}

void DocumentState::Resize(ViewSize client)
{
    Rebuild(client);
    if (!m_bitmap)
        return;
    const ViewSize bitmap = BitmapSize();
    m_scrollX = ScrollAfterResize(bitmap.width, client.width, m_scrollX);
    m_scrollY = ScrollAfterResize(bitmap.height, client.height, m_scrollY);
}

bool DocumentState::Pan(std::int32_t dx, std::int32_t dy, ViewSize client)
{
    if (!m_bitmap)
        return false;
    const ViewSize bitmap = BitmapSize();
    const std::int32_t stepX = PanStep(bitmap.width, client.width, m_scrollX, dx);
    const std::int32_t stepY = PanStep(bitmap.height, client.height, m_scrollY, dy);
    if (stepX == 0 && stepY == 0)
        return false;
    m_scrollX -= stepX;
    m_scrollY -= stepY;
    return true;
}
