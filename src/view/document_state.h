#pragma once
// DocumentState: what the document window shows and how, without the widget: the page slot it
// owns, the display bitmap with the rotation and gray setting it was made with, the fit mode,
// the zoom width and the scroll offsets. Every operation that changes the picture takes the
// client size and rebuilds the bitmap only when its size, rotation or gray setting changed.
// Sizes are in device pixels: the window converts its logical client size for the screen.
// The `client` each operation takes is the space inside the frame; the scroll bars the page
// needs there (SetScrollBarExtents) come off it, and Client() is what is left for the page.
// Errors of the page object (tiff_except) pass through to the caller, who reports them.

#include "page_read_ahead.h"
#include "spread_layout.h"
#include "view_geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class page;
class PageDib;

class DocumentState {
public:
    /// `currentPage` is the slot of the page on screen (the program's CurrentPage); the state
    /// creates and deletes the page there.
    explicit DocumentState(std::unique_ptr<page> &currentPage);
    ~DocumentState();
    DocumentState(const DocumentState &) = delete;
    DocumentState &operator=(const DocumentState &) = delete;

    /// Called with true just before a bitmap is made and with false after (wait cursor).
    std::function<void(bool building)> BuildHook;

    /// The path equals the one shown, ignoring letter case.
    bool IsShowing(const std::string &path) const;
    /// Loads the page and makes its bitmap. When loading throws, the page slot holds the
    /// failed (empty) page, but the old bitmap and file name stay.
    ///
    /// Whenever making a bitmap throws (here or in any rebuild), the state is cleared: no
    /// bitmap, no file name, no page.
    void Load(const std::string &path, ViewSize client);
    /// How the page is shown now (what a page read ahead is prepared for).
    ReadAheadView ViewFor(ViewSize client) const;
    /// Shows a page already read (read ahead) for `path`, as Load would after loading it; its
    /// display bitmap is taken when it was made for the window as it is now.
    void Adopt(ReadAheadPage ready, const std::string &path, ViewSize client);
    /// No page: bitmap, file name and page are deleted.
    void Clear();

    void Rebuild(ViewSize client);
    void SetFitMode(std::int32_t mode, ViewSize client);
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    /// One zoom step keeping the bitmap point under `anchor` (a client point; the client's
    /// centre when absent) in place, cut so that no gap opens and a page that now fits is
    /// centred.
    void ZoomIn(ViewSize client, std::optional<ViewSize> anchor = std::nullopt);
    void ZoomOut(ViewSize client, std::optional<ViewSize> anchor = std::nullopt);
    /// The zoom width the next rebuild starts from (a new screen ratio keeps the logical width).
    void SetZoomWidth(std::int32_t width) { m_zoomWidth = width; }
    void RotateLeft(ViewSize client);
    void RotateRight(ViewSize client);
    void RefreshGray(ViewSize client);
    /// After the client was resized: rebuild, then reset the offset of each axis where the
    /// bitmap is now smaller than the client.
    void Resize(ViewSize client);
    /// One drag step of (dx, dy); true when an offset changed.
    bool Pan(std::int32_t dx, std::int32_t dy);
    /// Moves to the offsets given, cut to the bitmap; true when an offset changed.
    bool ScrollTo(std::int32_t x, std::int32_t y);
    /// The bitmap size the page would get in `client` with the present fit mode, zoom and
    /// rotation, without making it (for laying out the scroll bars); 0 x 0 without a page.
    ViewSize WantedSize(ViewSize client) const;

    /// White on black: the bitmap's pixels are inverted in place (no rebuild); every later
    /// bitmap is made inverted until it is switched off.
    void SetInvert(bool invert);
    bool Invert() const { return m_invert; }

    /// The width of the vertical bar and the height of the horizontal one; 0 x 0 (the
    /// default) never shows a bar.
    void SetScrollBarExtents(ViewSize bars) { m_barExtents = bars; }
    ScrollBarNeed ScrollBars() const { return m_bars; }
    /// The page's part of the last client given: without the scroll bars shown.
    ViewSize Client() const { return m_client; }

    bool HasPage() const { return m_page != nullptr; }
    const PageDib *Bitmap() const { return m_bitmap.get(); }
    ViewSize BitmapSize() const;
    const std::string &FileName() const { return m_fileName; }
    std::int32_t FitMode() const { return m_fitMode; }
    std::int32_t Rotation() const { return m_rotation; }
    std::int32_t ZoomWidth() const { return m_zoomWidth; }
    std::int32_t ScrollX() const { return m_scrollX; }
    std::int32_t ScrollY() const { return m_scrollY; }
    bool Gray() const { return m_gray; }
    void SetGray(bool gray) { m_gray = gray; }

    // --- the two-page view (document_state_spread.cpp) ---
    /// Shows the current page with its partner as one spread, the pages `gap` pixels apart, each
    /// fitted to half the client (fit, zoom and rotation apply to the spread); off drops the
    /// partner. Rebuilds for `client` and cuts the offsets to the new bitmap.
    void SetTwoPages(bool on, ViewSize client);
    bool TwoPages() const { return m_twoPages; }
    void SetSpreadGap(std::int32_t gap) { m_gap = gap; }
    /// The page facing the current one, on `side` (an empty path: the current page is alone in
    /// its spread). Taken from `ready` when that holds it, else read now; a page that cannot be
    /// read or drawn is shown as a placeholder, never as an error. Nothing is rebuilt: the next
    /// Load, Adopt or Rebuild shows it.
    void SetPartner(const std::string &path, SpreadSide side, ReadAheadPage ready);
    /// The path equals the partner's, ignoring letter case.
    bool IsPartner(const std::string &path) const;
    const std::string &PartnerName() const { return m_partnerName; }
    SpreadSide PartnerSide() const { return OtherSide(m_currentSide); }
    /// The partner could not be read or drawn (its side shows a placeholder).
    bool PartnerFailed() const { return !m_partnerName.empty() && !m_partnerPage; }
    /// The partner becomes the current page (in the page slot) and the current page its partner;
    /// the spread's bitmap stays as it is.
    void SwapWithPartner(ViewSize client);
    /// Where the pages lie in the bitmap (a single page: the whole bitmap on the right).
    SpreadLayout Layout() const;
    /// The current page's rectangle in the bitmap.
    ViewRect CurrentPageRect() const { return Layout().Of(m_currentSide); }

private:
    std::unique_ptr<page> &m_page;
    std::unique_ptr<PageDib> m_bitmap;
    std::int32_t m_rotation = 0;
    std::int32_t m_builtRotation = 0;
    bool m_gray = true;
    bool m_builtGray = false;
    std::int32_t m_fitMode = 1; // FitWidth
    std::int32_t m_scrollX = 0;
    std::int32_t m_scrollY = 0;
    std::string m_fileName;
    std::int32_t m_zoomWidth = 0;
    ViewSize m_barExtents;
    ScrollBarNeed m_bars;
    ViewSize m_client;
    bool m_invert = false;
    bool m_builtInvert = false;

    bool m_twoPages = false;
    std::int32_t m_gap = 0;
    SpreadSide m_currentSide = SpreadSide::Right;
    std::unique_ptr<page> m_partnerPage; // null while none, or when it failed
    std::string m_partnerName;
    std::uint64_t m_partnerSerial = 0; // counts partner changes, so a new one rebuilds
    std::uint64_t m_builtPartnerSerial = 0;
    SpreadLayout m_builtLayout;
    ReadAheadPage m_readyCurrent; // display bitmaps made ahead, taken by the next spread build
    ReadAheadPage m_readyPartner;

    /// The wait hook around making a bitmap.
    class Busy {
    public:
        explicit Busy(const std::function<void(bool)> &hook);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        const std::function<void(bool)> &m_hook;
    };

    ViewSize UnrotatedFor(ViewSize client) const;
    /// The bitmap size for `client`: the page's, or in the two-page view the spread's.
    ViewSize WantedFor(ViewSize client) const;
    SpreadLayout SpreadLayoutFor(ViewSize client) const;
    void RebuildSpread(ViewSize area);
    void ClearPartner();
    /// Decides the scroll bars the page needs in `area` and returns the client left beside them.
    ViewSize ChooseClient(ViewSize area);
    void ZoomTo(std::int32_t width, ViewSize client, std::optional<ViewSize> anchor);
    void ApplyInvert();
};
