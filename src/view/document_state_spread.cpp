// The two-page view of DocumentState: the partner page, the spread's layout and its bitmap.

#include "document_state.h"

#include "page.h"
#include "spread_bitmap.h"
#include "tiff_except.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// An empty name equals nothing, not even another empty one, so IsPartner is false while there is
// no partner. Letters are compared byte by byte as unsigned char, because tolower is undefined for
// negative values.
bool SameName(const std::string &a, const std::string &b)
{
    return !a.empty() && std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// A bitmap made ahead for this page, when it is what the spread needs now.
std::unique_ptr<PageDib> ReadyBitmap(ReadAheadPage &ready, ViewRect slot, bool gray, std::int32_t rotation)
{
    // Whatever the outcome, the bitmap leaves `ready` here and `ready` is emptied, so a bitmap
    // made ahead is offered to one build and then gone. The view is copied out before the reset.
    std::unique_ptr<PageDib> bitmap = std::move(ready.bitmap);
    const ReadAheadView view = ready.view;
    ready = {};
    // The size must match exactly: for a slot of 600 x 800, a bitmap of 600 x 801 is dropped and
    // the caller draws the page afresh.
    if (!bitmap || view.gray != gray || view.rotation != rotation
        || static_cast<std::int32_t>(bitmap->Width()) != slot.width
        || static_cast<std::int32_t>(bitmap->Height()) != slot.height)
        return nullptr;
    return bitmap;
}

} // namespace

void DocumentState::SetTwoPages(bool on, ViewSize client)
{
    if (on == m_twoPages)
        return;
    m_twoPages = on;
    if (!on)
        ClearPartner();
    // A single page's bitmap must not survive the change: m_builtLayout may still describe an
    // earlier spread, and RebuildSpread could then take the wrong bitmap for a current one.
    m_bitmap.reset();
    Resize(client);
}

// Raising the serial makes the next RebuildSpread compose again even when the layout comes out the
// same, as with two partners of equal size.
void DocumentState::ClearPartner()
{
    m_partnerPage.reset();
    m_partnerName.clear();
    m_readyPartner = {};
    m_readyCurrent = {};
    ++m_partnerSerial;
}

void DocumentState::SetPartner(const std::string &path, SpreadSide side, ReadAheadPage ready)
{
    // Set before the early return, so the side is taken over even when the partner itself stays.
    m_currentSide = OtherSide(side);
    // A partner that failed before has a name but no page, so asking for it again gets past this
    // test and reads it once more.
    if ((path.empty() && m_partnerName.empty()) || (SameName(path, m_partnerName) && m_partnerPage))
        return;
    ClearPartner();
    if (path.empty())
        return;
    // The name is stored before reading: a name without a page is how PartnerFailed and the layout
    // recognise a failed partner.
    m_partnerName = path;
    if (ready.loaded && ready.loaded->HasImage()) {
        m_partnerPage = std::move(ready.loaded);
        // The page has been moved out already; what remains is its bitmap and view, kept for the
        // next RebuildSpread.
        m_readyPartner = std::move(ready);
        return;
    }
    auto partner = std::make_unique<page>();
    try {
        partner->Load(path);
    } catch (const tiff_except &) {
        return; // shown as a placeholder: the spread stays readable
    }
    if (partner->HasImage())
        m_partnerPage = std::move(partner);
}

bool DocumentState::IsPartner(const std::string &path) const
{
    return SameName(path, m_partnerName);
}

void DocumentState::SwapWithPartner(ViewSize client)
{
    // Without a loaded partner the swap would leave the program's page slot null.
    if (m_partnerName.empty() || !m_partnerPage)
        return;
    // m_page refers to the program's slot, so this changes the current page for the whole program.
    // Page, name and side have to change together; the serial stays, as the picture does.
    std::swap(m_page, m_partnerPage);
    std::swap(m_fileName, m_partnerName);
    m_currentSide = OtherSide(m_currentSide);
    // Both pages keep their sizes, so the spread's bitmap stays: only the zoom width (the
    // current page's) is taken afresh.
    Rebuild(client);
}

SpreadLayout DocumentState::Layout() const
{
    if (m_twoPages && m_bitmap)
        return m_builtLayout;
    // A single page fills the side m_currentSide names, so CurrentPageRect finds it there; the
    // other side stays empty.
    const ViewSize size = BitmapSize();
    SpreadLayout single;
    single.extent = size;
    (m_currentSide == SpreadSide::Left ? single.left : single.right) = { 0, 0, size.width, size.height };
    return single;
}

SpreadLayout DocumentState::SpreadLayoutFor(ViewSize client) const
{
    const ViewSize pageClient = SpreadPageClient(client, m_gap);
    const ViewSize current = RotatedSize(UnrotatedFor(pageClient), m_rotation);
    ViewSize partner;
    if (m_partnerPage) {
        // The partner is measured with the current page's zoom width, so both pages zoom together.
        m_partnerPage->ZoomWidth = m_zoomWidth;
        ViewSize unrotated;
        m_partnerPage->ComputeDisplaySize(
            pageClient.width, pageClient.height, m_fitMode, &unrotated.width, &unrotated.height);
        partner = RotatedSize(unrotated, m_rotation);
    } else if (!m_partnerName.empty()) {
        partner = current; // the placeholder takes the current page's size
    }
    const bool currentLeft = m_currentSide == SpreadSide::Left;
    return LayOutSpread(currentLeft ? current : partner, currentLeft ? partner : current, m_gap, m_rotation);
}

ViewSize DocumentState::WantedFor(ViewSize client) const
{
    if (m_twoPages)
        return SpreadLayoutFor(client).extent;
    return RotatedSize(UnrotatedFor(client), m_rotation);
}

void DocumentState::RebuildSpread(ViewSize area)
{
    if (!m_page || !m_page->HasImage()) {
        m_client = area;
        m_bars = {};
        return;
    }
    const ViewSize client = ChooseClient(area);
    const SpreadLayout layout = SpreadLayoutFor(client);
    // The zoom width is that of the current page alone and before rotation, not that of the
    // spread.
    m_zoomWidth = UnrotatedFor(SpreadPageClient(client, m_gap)).width;
    if (layout.extent.width <= 0 || layout.extent.height <= 0) {
        m_bitmap.reset();
        return;
    }
    if (m_bitmap && m_builtGray == m_gray && m_builtRotation == m_rotation && m_builtLayout == layout
        && m_builtPartnerSerial == m_partnerSerial)
        return;
    m_bitmap.reset();
    const Busy busy(BuildHook);
    const ViewRect currentSlot = layout.Of(m_currentSide);
    const ViewRect partnerSlot = layout.Of(OtherSide(m_currentSide));
    m_page->Gray = m_gray;
    m_builtGray = m_gray;
    m_builtRotation = m_rotation;
    std::unique_ptr<PageDib> current = ReadyBitmap(m_readyCurrent, currentSlot, m_gray, m_rotation);
    try {
        if (!current)
            current = m_page->MakeDisplayBitmap(currentSlot.width, -currentSlot.height, m_rotation);
    } catch (...) {
        // As for a single page: a page that cannot be drawn is dropped.
        Clear();
        throw;
    }
    std::unique_ptr<PageDib> partner;
    if (m_partnerPage) {
        partner = ReadyBitmap(m_readyPartner, partnerSlot, m_gray, m_rotation);
        try {
            m_partnerPage->Gray = m_gray;
            if (!partner)
                partner = m_partnerPage->MakeDisplayBitmap(partnerSlot.width, -partnerSlot.height, m_rotation);
        } catch (const tiff_except &) {
            // The name stays, so PartnerFailed becomes true. Other exceptions than tiff_except
            // pass through to the caller.
            m_partnerPage.reset(); // its side shows the placeholder from now on
        }
    }
    const SpreadSlot currentSide { current.get(), false };
    // The flag tells a partner without a bitmap, which gets a placeholder, from no partner at all.
    const SpreadSlot partnerSide { partner.get(), !m_partnerName.empty() };
    const bool currentLeft = m_currentSide == SpreadSide::Left;
    m_bitmap = ComposeSpread(layout, currentLeft ? currentSide : partnerSide, currentLeft ? partnerSide : currentSide);
    m_builtLayout = layout;
    m_builtPartnerSerial = m_partnerSerial;
    m_builtInvert = false;
    ApplyInvert();
}
