/*
 * Keeps the loaded page, the display bitmap made from it, and the view settings and scroll
 * position that go with them. Loading, zooming, rotating and resizing change the settings and then
 * go through Rebuild, which settles the scroll bars and client size first and makes a new bitmap
 * only when the present one no longer matches. Scrolling and panning move only the position,
 * within that bitmap and client. In two-page mode Rebuild hands the work to RebuildSpread.
 */
#include "document_state.h"

#include "page.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    // The characters are compared as unsigned char because std::tolower is undefined for negative
    // values other than EOF. Strings of different length are unequal.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

// The page pointer is held by reference: it must outlive this object, and Load, Adopt and Clear
// replace or empty the caller's own pointer.
DocumentState::DocumentState(std::unique_ptr<page> &currentPage)
    : m_page(currentPage)
{
}

DocumentState::~DocumentState() = default;

// Calls the hook with true now and with false on leaving the scope, also when an exception ends
// the build.
DocumentState::Busy::Busy(const std::function<void(bool)> &hook)
    : m_hook(hook)
{
    if (m_hook)
        m_hook(true);
}

DocumentState::Busy::~Busy()
{
    if (m_hook)
        m_hook(false);
}

bool DocumentState::IsShowing(const std::string &path) const
{
    return !m_fileName.empty() && SameIgnoringCase(path, m_fileName);
}

void DocumentState::Load(const std::string &path, ViewSize client)
{
    if (!m_page)
        m_page = std::make_unique<page>();
    m_page->Load(path);
    // Without this, Rebuild could keep the previous file's bitmap when size, gray setting and
    // rotation happen to be equal. The name is set last, so a load or build that throws never
    // records the new path.
    m_bitmap.reset();
    Rebuild(client);
    m_fileName = path;
}

// The settings a bitmap made ahead must have been built with. Adopt compares them for equality, so
// a setting that affects the bitmap belongs here; inversion does not, being applied afterwards.
ReadAheadView DocumentState::ViewFor(ViewSize client) const
{
    const ViewSize c = m_twoPages ? SpreadPageClient(client, m_gap) : client;
    return { m_gray, c.width, c.height, m_fitMode, m_zoomWidth, m_rotation };
}

void DocumentState::Adopt(ReadAheadPage ready, const std::string &path, ViewSize area)
{
    m_page = std::move(ready.loaded);
    m_bitmap.reset();
    if (m_twoPages) {
        m_readyCurrent = std::move(ready);
        RebuildSpread(area);
        m_fileName = path;
        return;
    }
    // The page's part of the area beside the scroll bars this page needs; the bitmap made ahead
    // is taken when it was made for exactly that.
    const ViewSize client = m_page && m_page->HasImage() ? ChooseClient(area) : area;
    const bool bitmapFits = ready.bitmap && ready.view == ViewFor(client);
    if (bitmapFits && m_page->HasImage()) {
        // Made ahead for the window as it is: what Rebuild would make.
        m_page->Gray = m_gray;
        m_page->ZoomWidth = m_zoomWidth;
        ViewSize unrotated;
        m_page->ComputeDisplaySize(client.width, client.height, m_fitMode, &unrotated.width, &unrotated.height);
        // Takes over the width actually computed, as Rebuild does, so that the next zoom step
        // starts from what is on screen.
        m_zoomWidth = unrotated.width;
        m_bitmap = std::move(ready.bitmap);
        m_builtGray = m_gray;
        m_builtRotation = m_rotation;
        m_builtInvert = false;
        ApplyInvert();
    } else {
        Rebuild(area);
    }
    m_fileName = path;
}

// Zoom, rotation, fit mode and scroll position are left as they are for the next page.
void DocumentState::Clear()
{
    m_bitmap.reset();
    m_fileName.clear();
    m_page.reset();
    ClearPartner();
}

ViewSize DocumentState::BitmapSize() const
{
    if (!m_bitmap)
        return {};
    return { static_cast<std::int32_t>(m_bitmap->Width()), static_cast<std::int32_t>(m_bitmap->Height()) };
}

void DocumentState::Rebuild(ViewSize area)
{
    if (m_twoPages) {
        RebuildSpread(area);
        return;
    }
    if (!m_page || !m_page->HasImage()) {
        m_client = area;
        m_bars = {};
        return;
    }
    const ViewSize client = ChooseClient(area);
    const ViewSize unrotated = UnrotatedFor(client);
    m_zoomWidth = unrotated.width;
    const ViewSize wanted = RotatedSize(unrotated, m_rotation);
    if (wanted.width <= 0 || wanted.height <= 0) {
        // A collapsed window has nothing to show; the bitmap is made when it has a size again.
        m_bitmap.reset();
        return;
    }
    // Inversion is not compared, because ApplyInvert flips an existing bitmap in place.
    if (m_bitmap && m_builtGray == m_gray && m_builtRotation == m_rotation && BitmapSize() == wanted)
        return;
    m_bitmap.reset();

    // Placed after the early returns, so the hook runs only when a bitmap is really made.
    const Busy busy(BuildHook);

    m_page->Gray = m_gray;
    m_builtGray = m_gray;
    m_builtRotation = m_rotation;
    try {
        m_bitmap = m_page->MakeDisplayBitmap(wanted.width, -wanted.height, m_rotation);
        m_builtInvert = false;
        ApplyInvert();
    } catch (...) {
        // A page that loads but cannot be drawn (a TIFF of more than one bit per sample) would
        // fail again on every resize; it is dropped, as if it had never loaded.
        Clear();
        throw;
    }
}

// The bitmap's size can depend on the client and the client on the bars, so the need is tested
// through a callback for candidate clients. In an 800 x 600 area with bars 17 thick, a vertical
// bar alone leaves 783 x 600. The result is also stored in m_client and m_bars, which scrolling
// relies on.
ViewSize DocumentState::ChooseClient(ViewSize area)
{
    m_bars = NeededScrollBars(area, m_barExtents, [this](ViewSize c) {
        const ViewSize b = WantedFor(c);
        return ScrollBarNeed { b.width > c.width, b.height > c.height };
    });
    m_client = { area.width - (m_bars.vertical ? m_barExtents.width : 0),
        area.height - (m_bars.horizontal ? m_barExtents.height : 0) };
    return m_client;
}

// Needs a loaded page. Although const, it writes the zoom width into the page, since
// ComputeDisplaySize works from the page's settings.
ViewSize DocumentState::UnrotatedFor(ViewSize client) const
{
    m_page->ZoomWidth = m_zoomWidth;
    ViewSize unrotated;
    m_page->ComputeDisplaySize(client.width, client.height, m_fitMode, &unrotated.width, &unrotated.height);
    return unrotated;
}

ViewSize DocumentState::WantedSize(ViewSize client) const
{
    if (!m_page || !m_page->HasImage())
        return {};
    return WantedFor(client);
}

void DocumentState::SetInvert(bool invert)
{
    m_invert = invert;
    ApplyInvert();
}

// m_builtInvert tells how the bytes stand now, so repeated calls do not flip them back. A gray
// value of 32 becomes 223, and a second flip restores 32.
void DocumentState::ApplyInvert()
{
    if (!m_bitmap || m_builtInvert == m_invert)
        return;
    // Every bitmap of the window is 8-bit gray (or 1-bit): flipping the bytes inverts it.
    std::uint8_t *bits = m_bitmap->Bits();
    const std::size_t bytes = m_bitmap->RowPitch() * m_bitmap->Height();
    std::transform(bits, bits + bytes, bits, [](std::uint8_t v) { return static_cast<std::uint8_t>(~v); });
    m_builtInvert = m_invert;
}

void DocumentState::SetFitMode(std::int32_t mode, ViewSize client)
{
    // Choosing the current fit mode again does nothing, but Zoom must go on even when already set,
    // because ZoomTo changes the width without changing the mode. Zoom also keeps the scroll
    // position, which ZoomTo then works out anew.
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
    // Zooming in ends at the page's own pixel width: a page 2480 wide can grow from 1240 but not
    // from 2480.
    return m_bitmap && m_page && m_page->GetWidth() > m_zoomWidth;
}

bool DocumentState::CanZoomOut() const
{
    return m_bitmap && m_page && CanZoomOutWidth(m_zoomWidth);
}

void DocumentState::ZoomIn(ViewSize client, std::optional<ViewSize> anchor)
{
    if (!CanZoomIn())
        return;
    ZoomTo(ZoomedInWidth(m_zoomWidth, m_page->GetWidth()), client, anchor);
}

void DocumentState::ZoomOut(ViewSize client, std::optional<ViewSize> anchor)
{
    if (!CanZoomOut())
        return;
    ZoomTo(ZoomedOutWidth(m_zoomWidth), client, anchor);
}

void DocumentState::ZoomTo(std::int32_t width, ViewSize client, std::optional<ViewSize> anchor)
{
    // The old sizes must be read before SetFitMode, which replaces the bitmap and may change
    // m_client as bars come or go. Without an anchor the middle of the client is used, (400, 300)
    // for 800 x 600.
    const ViewSize before = BitmapSize();
    const ViewSize oldClient = m_client;
    const ViewSize at = anchor.value_or(ViewSize { oldClient.width / 2, oldClient.height / 2 });
    m_zoomWidth = width;
    SetFitMode(Zoom, client);
    const ViewSize after = BitmapSize();
    m_scrollX
        = ScrollAfterZoom({ before.width, oldClient.width }, { after.width, m_client.width }, m_scrollX, at.width);
    m_scrollY
        = ScrollAfterZoom({ before.height, oldClient.height }, { after.height, m_client.height }, m_scrollY, at.height);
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

// The gray images of pages other than JPEG are released before Rebuild, for the partner page as
// well.
void DocumentState::RefreshGray(ViewSize client)
{
    if (!m_page)
        return;
    if (!m_page->IsJpeg())
        m_page->ReleaseGrayImage();
    if (m_partnerPage && !m_partnerPage->IsJpeg())
        m_partnerPage->ReleaseGrayImage();
    Rebuild(client);
}

void DocumentState::Resize(ViewSize client)
{
    Rebuild(client);
    if (!m_bitmap)
        return;
    // Cut to the bitmap, which resets an axis where it is now smaller, and closes the gap a
    // larger client would open after the bitmap's end.
    const ViewSize bitmap = BitmapSize();
    // Must follow Rebuild, which sets the new bitmap and client. With a bitmap 1000 wide scrolled
    // to 400, a client growing from 600 to 700 brings the position back to 300.
    m_scrollX = ClampScroll(bitmap.width, m_client.width, m_scrollX);
    m_scrollY = ClampScroll(bitmap.height, m_client.height, m_scrollY);
}

bool DocumentState::ScrollTo(std::int32_t x, std::int32_t y)
{
    if (!m_bitmap)
        return false;
    const ViewSize client = m_client;
    const ViewSize bitmap = BitmapSize();
    x = ClampScroll(bitmap.width, client.width, x);
    y = ClampScroll(bitmap.height, client.height, y);
    // The comparison is made after clamping, so a request beyond the end returns false when the
    // view is already there.
    if (x == m_scrollX && y == m_scrollY)
        return false;
    m_scrollX = x;
    m_scrollY = y;
    return true;
}

bool DocumentState::Pan(std::int32_t dx, std::int32_t dy)
{
    if (!m_bitmap)
        return false;
    const ViewSize client = m_client;
    const ViewSize bitmap = BitmapSize();
    const std::int32_t stepX = PanStep(bitmap.width, client.width, m_scrollX, dx);
    const std::int32_t stepY = PanStep(bitmap.height, client.height, m_scrollY, dy);
    if (stepX == 0 && stepY == 0)
        return false;
    // The steps are subtracted because the content follows the movement: at position 100 a step of
    // 30 gives 70, showing more of the left side.
    m_scrollX -= stepX;
    m_scrollY -= stepY;
    return true;
}
