#pragma once
// DocumentWindow: the pane that shows the current page image. It keeps one display bitmap,
// already scaled and rotated to the window, paints it one to one at the scroll offset and pans
// it when the user drags with the left button. It has no commands of its own: the navigator
// pane calls the operations below for the view commands, and its context menu is a copy of the
// main window's View menu (the same QAction objects, so texts, enabling and check marks come
// from the one command table of the shell). The frame is a sunken panel; the client area is
// its contents rectangle less the scroll bars, which show only while the page exceeds it.
//
// The bitmap is made for the screen's device pixels and painted with that ratio set, so a page
// is as sharp at 200 % as at 100 %; fit and zoom keep their meaning in logical pixels. The view
// takes the focus on click: arrows, Home/End and Space/Shift+Space move over the page, and Space
// at its bottom asks for the next page (NextPageWanted). The wheel and the touchpad scroll both
// ways; Ctrl+wheel zooms about the point under the pointer. A page smaller than the client is
// centred.

#include "page_caption.h"
#ifndef Q_MOC_RUN // moc cannot parse the standard library's <compare> it brings in
#include "hit_overlay.h"
#endif

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QRubberBand;
class QMenuBar;
class QScrollBar;
class DocumentState;
class ReadAheadPair;
struct PaintView;

class DocumentWindow : public QFrame {
    Q_OBJECT
public:
    explicit DocumentWindow(QWidget *parent = nullptr);
    ~DocumentWindow() override;

    /// Shows a page image file (TIFF, or the JPEG of the same name); an empty path clears the
    /// window and deletes CurrentPage. A path equal to the one shown (ignoring letter case)
    /// does nothing. A file that cannot be read is reported in a "Scrib Error" box and the
    /// previous picture stays. True when `path` is shown now (or the window cleared).
    bool SetPage(const QString &path);
    /// Where the next page shown opens (once; then the corner again): at its top-left corner (a
    /// page of another article or issue), at its top (a page turned within the issue) or at its
    /// bottom (reading back), the horizontal offset kept for the last two. Space at the bottom
    /// and Shift+Space at the top choose Top and Bottom themselves.
    enum class PageStart { Corner, Top, Bottom };
    void SetNextPageStart(PageStart start) { m_nextStart = start; }
    /// Reads `path` ahead on a worker thread (the page likely to be shown next), so that a later
    /// SetPage of it needs only its display bitmap. The reading starts once the page shown now
    /// has been painted.
    void ReadAhead(const QString &path);
    /// The path of the page shown, empty when none.
    QString FileName() const;

    // --- the two-page view (document_window_spread.cpp) ---
    /// Facing pages side by side, as one spread: fit, zoom, rotation and scrolling apply to the
    /// spread; the current page is the one SetPage or SetSpread names. Off shows it alone.
    void SetTwoPages(bool on);
    bool TwoPages() const;
    /// Shows `path` as the current page with `partner` facing it (on the left when
    /// `partnerOnLeft`; empty: the page is alone in its spread). Without the two-page view it is
    /// SetPage(path). A partner that cannot be read shows a placeholder; the two pages of the
    /// spread shown, exchanged, only change which one is current. True as for SetPage.
    bool SetSpread(const QString &path, const QString &partner, bool partnerOnLeft);
    /// The path of the partner page shown, empty when none.
    QString PartnerFileName() const;
    /// Reads the partner of the next spread ahead, beside ReadAhead's page.
    void ReadAheadPartner(const QString &path);
    /// The current page's part of the window in logical pixels (where it is painted now; the
    /// whole page rectangle in the single view), for drawing over the page.
    QRectF CurrentPageArea() const;

    /// Fit modes of the page object: 0 FitWindow, 1 FitWidth, 2 FitHeight, 4 ActualSize, 5 Zoom.
    void SetFitMode(int mode);
    int FitMode() const;

    bool CanZoomIn();
    bool CanZoomOut() const;
    /// One zoom step about the client's centre (the point there stays in place).
    void ZoomIn();
    void ZoomOut();

    void RotateLeft();
    void RotateRight();
    int Rotation() const;

    /// CurrentPage exists (enables the rotate commands).
    bool HasPage() const;

    /// The scale-to-gray setting (true at start); RefreshGray() applies it to the page shown.
    void SetGray(bool gray);
    bool Gray() const;
    void RefreshGray();

    /// White on black (the night-reading toggle); applied at once, with no rebuild.
    void SetInvert(bool invert);
    bool Invert() const;

    /// Where the page shown sits (publication, issue, page label, page count), as the page
    /// state knows it; the accessible description says it (the file name while it is unknown).
    void SetPagePlace(const PagePlace &place);
    const PagePlace &Place() const { return m_place; }
    /// The main window's caption for what is shown ("MAG, March 1995, page 45 (120 %) - Scrib").
    QString CaptionText() const;

    /// The displayed width against the image's own, in per cent (100: one device pixel per
    /// image pixel); 0 without a bitmap.
    int ZoomPercent() const;

    /// Uses a copy of `viewMenu` as the context menu: a popup holding the same actions (taken
    /// afresh each time it opens), so its commands go where the View menu's go. The copy's
    /// aboutToShow is forwarded to `viewMenu`'s, so the enable and check rules run exactly as
    /// when the View menu opens. Null (or the View menu's destruction) removes the context menu.
    void SetViewMenu(QMenu *viewMenu);
    /// The submenu of the first menu-bar item whose text is "&View" (ignoring letter case,
    /// texts compared up to 40 characters), or null.
    static QMenu *FindViewMenu(const QMenuBar *menuBar);

    /// Displayed state, for the shell's status and for tests. BitmapSize() is invalid (QSize())
    /// without a bitmap.
    QSize BitmapSize() const;
    QPoint ScrollOffset() const;
    int ZoomWidth() const;
    /// The page's part of the window in logical pixels: the contents rectangle less the scroll
    /// bars shown.
    QRect PageRect() const;
    /// The device pixel ratio the bitmap was made for.
    double Ratio() const { return m_ratio; }
    QScrollBar *HorizontalBar() const { return m_hbar; }

    /// The hit words of a text search to mark on the page shown (cleared whenever another page
    /// is shown). A current hit outside the part of the page in view is scrolled into view, here
    /// and after a rotation or another fit mode.
    void SetHitMarks(HitMarks marks);
    const HitMarks &Marks() const { return m_marks; }
    /// The hit words to mark on the facing page of the spread shown (two-page view only; never
    /// framed as current, never scrolled to). Cleared with the partner; when the facing page
    /// becomes current the two pages' marks change places with them.
    void SetPartnerHitMarks(HitMarks marks);
    const HitMarks &PartnerMarks() const { return m_partnerMarks; }
    /// Where the current page's bitmap is drawn in the window now (for the marks painted over
    /// it); with `partner`, the facing page's part of the spread.
    PagePlacement Placement(bool partner = false) const;
    /// Where mark i of the current (or the facing) page is painted, in window coordinates (tests).
    QRectF MarkRectAt(std::size_t i, bool partner = false) const;
    QScrollBar *VerticalBar() const { return m_vbar; }

signals:
    /// Space at the bottom of the page: the reader goes on to the next page.
    void NextPageWanted();
    /// Shift+Space at the top of the page: back to the previous page (shown from its bottom).
    void PreviousPageWanted();
    /// The page, its zoom or its fit changed (for the caption).
    void ViewChanged();
    /// A Shift+left drag over the current page ended: the rectangle it drew, in pixels of the
    /// unrotated page image (the coordinates of the page-text index), cut to the page.
    void AreaChosen(QRect imageArea);
    /// A click (no drag) on the partner page of the spread: the reader wants it current.
    void PartnerClicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// One arrow or wheel line step, in logical pixels.
    static constexpr int kLineStep = 40;

    /// The space inside the frame in device pixels (the state takes the scroll bars off it).
    QSize ClientSize() const;
    /// Shows, places and sets the scroll bars from the state, then repaints.
    void SyncBars();
    /// The screen's ratio changed (another screen, another scale): rebuild once for it.
    void FollowRatio();
    void ScrollToDevice(int x, int y);
    void ZoomAbout(bool in, QPoint anchor);
    void DescribePage();
    /// Scrolls the current hit mark into view when it is out of it.
    void ShowCurrentHit();
    /// Runs one state change, reporting a page error in a "Scrib Error" box (with the warning
    /// icon for load and build errors, plain for zoom errors).
    bool Guarded(bool warning, const std::function<void()> &change);
    void ReportError(const QString &text, bool warning);
    void EndDrag();
    void StartReadAhead();
    /// Loads `name` as the current page (read ahead when it was) and shows it; false on error.
    bool ShowCurrent(const std::string &name);
    /// What is painted where, for the arithmetic of painting.
    PaintView View() const;
    /// Where the bitmap's origin lies in the window, in logical pixels.
    QPointF BitmapOrigin() const;
    void ClickAt(QPoint point);
    // The Shift+left drag that chooses words (document_window_area.cpp).
    bool ChoosingArea() const;
    void StartChoosingArea(QPoint point);
    void MoveChosenArea(QPoint point, bool buttonDown);
    void EndChoosingArea(QPoint point);

    std::unique_ptr<DocumentState> m_state;
    std::unique_ptr<ReadAheadPair> m_readers;
    QString m_readAheadPath; // to be read once painted
    QString m_partnerReadAheadPath;
    QImage m_paintBuffer; // the part of the page in view, as painted (kept for its memory)
    QPoint m_pressPoint; // where a drag began: a release there is a click
    QPointer<QRubberBand> m_areaBand; // the rectangle of a Shift+drag while it is drawn
    QPointer<QMenu> m_viewMenu;
    std::unique_ptr<QMenu> m_contextMenu;
    QScrollBar *m_hbar;
    QScrollBar *m_vbar;
    double m_ratio = 1.0;
    bool m_syncing = false;
    int m_wheelZoom = 0; // wheel angle not yet spent on a zoom step
    PageStart m_nextStart = PageStart::Corner;
    std::optional<PageStart> m_keyStart; // Space or Shift+Space turning the page
    PagePlace m_place;
    HitMarks m_marks;
    HitMarks m_partnerMarks;
    bool m_inScroll = false;
    bool m_dragging = false;
    QPoint m_lastPoint;
};
