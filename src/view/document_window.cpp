/*
 * Ties Qt widget events and the view commands to a DocumentState, which holds the display bitmap,
 * its scroll offsets and the fit, and paints the page from it. A typical command runs its state
 * change inside Guarded with the size from ClientSize, then calls SyncBars, which sets the scroll
 * bars from the state and schedules a repaint, and then emits ViewChanged. The state counts in
 * device pixels and Qt's geometry in logical ones, so m_ratio has to be current before either is
 * converted. Read-ahead paths wait in members until a paint ends or, in a hidden window, start at
 * once; ShowCurrent later takes the finished page from the readers.
 */
#include "document_window.h"

#include "document_state.h"
#include "hit_box_geometry.h"
#include "no_page_hint.h"
#include "page_image.h"
#include "page_scroll_bar.h"
#include "page_view_accessible.h"
#include "paint_areas.h"
#include "prompt.h"
#include "read_ahead_pair.h"

#include "page.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include <optional>

namespace {

// The wait cursor while a page loads or a bitmap is made; put back however the block ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Override cursors are a stack: a copy would pop twice for one push.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

ViewSize ToViewSize(QSize size)
{
    return { size.width(), size.height() };
}

// Rows of the page converted for the window at a time (160 KB at 1280 pixels wide).
constexpr std::int32_t kPaintStrip = 32;
// Between the two pages of a spread, in logical pixels.
constexpr int kSpreadGap = 8;

} // namespace

DocumentWindow::DocumentWindow(QWidget *parent)
    : QFrame(parent)
    , m_state(std::make_unique<DocumentState>(CurrentPage))
    , m_readers(std::make_unique<ReadAheadPair>())
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // paintEvent fills the background around the page itself, not under it as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    InstallPageViewAccessible();
    setAccessibleName(QStringLiteral("Page view"));
    // Both bars are children of this widget, so Qt deletes them and the raw pointers own nothing.
    m_hbar = new PageScrollBar(Qt::Horizontal, this);
    m_vbar = new PageScrollBar(Qt::Vertical, this);
    m_hbar->setAccessibleName(QStringLiteral("Horizontal scroll bar"));
    m_vbar->setAccessibleName(QStringLiteral("Vertical scroll bar"));
    for (QScrollBar *bar : { m_hbar, m_vbar }) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus); // the keys go to the page
        // Setting a bar from code emits valueChanged as well. Only a change made while SyncBars is
        // not running is passed on as a scroll.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!m_syncing)
                ScrollToDevice(m_hbar->value(), m_vbar->value());
        });
    }
    // Must come before the spread gap below, which is converted to device pixels with it.
    m_ratio = devicePixelRatioF();
    m_state->SetSpreadGap(DeviceExtent(kSpreadGap, m_ratio));
    DescribePage();
    // Each call with true pushes a cursor and each call with false pops one, so the calls have to
    // come in pairs.
    m_state->BuildHook = [](bool building) {
        if (building)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
}

// Defined here because the header only forward-declares DocumentState and ReadAheadPair, and
// unique_ptr needs the complete types to delete them.
DocumentWindow::~DocumentWindow() = default;

QSize DocumentWindow::ClientSize() const
{
    const ViewSize device = DeviceSize(ToViewSize(contentsRect().size()), m_ratio);
    return { device.width, device.height };
}

// A vertical bar costs width and a horizontal one height: contents of 800 x 600 with a 16 pixel
// extent and only the vertical bar needed leave 784 x 600.
QRect DocumentWindow::PageRect() const
{
    const ScrollBarNeed bars = m_state->ScrollBars();
    QRect rect = contentsRect();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (bars.vertical)
        rect.setWidth(rect.width() - extent);
    if (bars.horizontal)
        rect.setHeight(rect.height() - extent);
    return rect;
}

void DocumentWindow::SyncBars()
{
    // Blocks the valueChanged handler while the bars are half set. Otherwise a new range that cuts
    // the old value would scroll the state to that value before the real offset is written.
    m_syncing = true;
    const ScrollBarNeed need = m_state->ScrollBars();
    const QRect area = contentsRect();
    const QRect page = PageRect();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const ViewSize bitmap = m_state->BitmapSize();
    const ViewSize client = m_state->Client();
    const int line = DeviceExtent(kLineStep, m_ratio);
    // The rectangle is in logical pixels; b (bitmap), c (client) and at (offset) are in device
    // pixels, and so are the bar's values. The callers add 1 to right() and bottom() because QRect
    // returns the last pixel inside.
    const auto set = [&](QScrollBar *bar, bool shown, QRect where, std::int32_t b, std::int32_t c, std::int32_t at) {
        bar->setVisible(shown);
        if (!shown)
            return;
        bar->setGeometry(where);
        // The range goes first: setValue cuts its argument to the range in force, so an offset
        // valid for a larger new bitmap would be lost against the old range.
        bar->setRange(0, MaxScroll(b, c));
        bar->setPageStep(std::max(c, 1));
        bar->setSingleStep(line);
        bar->setValue(at);
    };
    set(m_hbar, need.horizontal && m_state->Bitmap(), QRect(area.left(), page.bottom() + 1, page.width(), extent),
        bitmap.width, client.width, m_state->ScrollX());
    set(m_vbar, need.vertical && m_state->Bitmap(), QRect(page.right() + 1, area.top(), extent, page.height()),
        bitmap.height, client.height, m_state->ScrollY());
    m_syncing = false;
    update();
}

// Rebuilds the view for a new device pixel ratio and returns at once when the ratio is the same,
// so event() may call it for several event types.
void DocumentWindow::FollowRatio()
{
    const double ratio = devicePixelRatioF();
    if (ratio == m_ratio)
        return;
    // Offsets scale with the bitmap, so the same part of the page stays in view.
    const double scale = ratio / m_ratio;
    // Read before the rebuild, while the offsets still belong to the old bitmap: going from ratio
    // 1 to 1.5, an offset of 200 becomes 300.
    const auto sx = static_cast<std::int32_t>(std::lround(m_state->ScrollX() * scale));
    const auto sy = static_cast<std::int32_t>(std::lround(m_state->ScrollY() * scale));
    // Set before the calls below, since ClientSize and the conversions read it.
    m_ratio = ratio;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_state->SetScrollBarExtents(DeviceSize({ extent, extent }, m_ratio));
    m_state->SetSpreadGap(DeviceExtent(kSpreadGap, m_ratio));
    // ZoomWidth is in device pixels, so it is multiplied by the change of ratio, not by the new
    // ratio: 800 at ratio 1 becomes 1000 at 1.25, still 800 logical pixels.
    if (m_state->HasPage() && m_state->FitMode() == Zoom && m_state->ZoomWidth() > 0) {
        // Zoom keeps its logical width: the device width follows the ratio.
        Guarded(false, [&] { m_state->SetZoomWidth(DeviceExtent(m_state->ZoomWidth(), scale)); });
    }
    Guarded(true, [&] { m_state->Resize(ToViewSize(ClientSize())); });
    // Comes after Resize, because the scaled offsets refer to the bitmap made for the new ratio.
    m_state->ScrollTo(sx, sy);
    SyncBars();
}

bool DocumentWindow::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    // A move to a screen of another scale (or a change of the scale) changes the ratio.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        || event->type() == QEvent::DevicePixelRatioChange
#endif
    )
        FollowRatio();
    return handled;
}

// Called when the user moves a bar. SyncBars then writes both bars back under m_syncing, so the
// handler does not call here again.
void DocumentWindow::ScrollToDevice(int x, int y)
{
    if (m_state->ScrollTo(x, y))
        SyncBars();
}

// Catches tiff_except only; another exception passes through to the caller. The view commands
// ignore the result and go on to SyncBars, so after a failure the bars still follow whatever the
// state holds.
bool DocumentWindow::Guarded(bool warning, const std::function<void()> &change)
{
    try {
        change();
        return true;
    } catch (const tiff_except &e) {
        ReportError(QString::fromStdString(e.what()), warning);
        update();
        return false;
    }
}

bool DocumentWindow::SetPage(const QString &path)
{
    if (path.isEmpty()) {
        m_state->Clear();
        m_marks = {};
        m_partnerMarks = {};
        EndDrag();
        m_state->Resize(ToViewSize(ClientSize()));
        DescribePage();
        SyncBars();
        emit ViewChanged();
        return true;
    }
    const std::string name = QFile::encodeName(path).toStdString();
    // Returns without ViewChanged and without using up m_nextStart, which stays set for the next
    // page that is really loaded.
    if (m_state->IsShowing(name))
        return true;
    // The partner belongs to the old spread, so it is dropped before the new page is loaded; this
    // page then stands alone.
    if (m_state->TwoPages())
        m_state->SetPartner({}, SpreadSide::Left, {});
    m_partnerMarks = {};
    return ShowCurrent(name);
}

bool DocumentWindow::ShowCurrent(const std::string &name)
{
    // The error is kept until the inner block has ended, so the wait cursor is gone before the
    // message box opens.
    std::optional<QString> error;
    {
        WaitCursor wait;
        try {
            // A page that was read ahead is adopted without reading the file again; without one,
            // Load reads it here, under the wait cursor.
            ReadAheadPage ready = m_readers->Take(name, m_state->Gray());
            if (ready.loaded)
                m_state->Adopt(std::move(ready), name, ToViewSize(ClientSize()));
            else
                m_state->Load(name, ToViewSize(ClientSize()));
        } catch (const tiff_except &e) {
            error = QString::fromStdString(e.what());
        }
    }
    // After a failed load the previous picture stays, and so do its marks.
    if (!error) {
        m_marks = {}; // they belong to the pages shown before
        m_partnerMarks = {};
    }
    // A start chosen by a key wins over the one set by SetNextPageStart. The latter is reset even
    // when loading failed, so it cannot affect a later page.
    const PageStart start = m_keyStart.value_or(m_nextStart);
    m_nextStart = PageStart::Corner;
    if (error)
        ReportError(*error, true);
    else if (start == PageStart::Corner)
        m_state->ScrollTo(0, 0);
    else // the offsets are cut to the new page
        m_state->ScrollTo(m_state->ScrollX(),
            start == PageStart::Top ? 0 : MaxScroll(m_state->BitmapSize().height, m_state->Client().height));
    DescribePage();
    SyncBars();
    emit ViewChanged();
    return !error;
}

// Only notes the path; a later call replaces one not yet started. An empty path is ignored and
// does not cancel an earlier request.
void DocumentWindow::ReadAhead(const QString &path)
{
    if (path.isEmpty())
        return;
    // Read once the page shown now is painted, so the reading does not slow the painting; a
    // window that is not shown paints nothing and starts at once.
    m_readAheadPath = path;
    if (!isVisible())
        StartReadAhead();
}

// Runs at the end of every paintEvent, so it has to return cheaply when nothing is waiting.
void DocumentWindow::StartReadAhead()
{
    if (m_readAheadPath.isEmpty() && m_partnerReadAheadPath.isEmpty())
        return;
    // Made for the page's part of the window as it is now (beside the scroll bars shown).
    const ViewSize client = m_state->Bitmap() ? m_state->Client() : ToViewSize(ClientSize());
    const ReadAheadView view = m_state->ViewFor(client);
    // Both pages go to the readers in one call, and either name may be empty.
    m_readers->ReadNext(QFile::encodeName(m_readAheadPath).toStdString(),
        QFile::encodeName(m_partnerReadAheadPath).toStdString(), view);
    // Cleared so that the next repaint does not start the same reading again.
    m_readAheadPath.clear();
    m_partnerReadAheadPath.clear();
}

QString DocumentWindow::FileName() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_state->FileName()));
}

void DocumentWindow::SetFitMode(int mode)
{
    // Choosing the mode already in force leaves the scroll position alone; only a different mode
    // brings the current hit back into view.
    const int before = m_state->FitMode();
    Guarded(true, [&] { m_state->SetFitMode(mode, ToViewSize(ClientSize())); });
    if (mode != before)
        ShowCurrentHit(); // the offsets start again: the current hit stays in view
    SyncBars();
    emit ViewChanged();
}

int DocumentWindow::FitMode() const
{
    return m_state->FitMode();
}

// Not const, unlike CanZoomOut, and guarded: if the state throws while finding out, the error is
// reported and the answer is false.
bool DocumentWindow::CanZoomIn()
{
    bool can = false;
    Guarded(false, [&] { can = m_state->CanZoomIn(); });
    return can;
}

bool DocumentWindow::CanZoomOut() const
{
    return m_state->CanZoomOut();
}

void DocumentWindow::ZoomIn()
{
    Guarded(false, [&] { m_state->ZoomIn(ToViewSize(ClientSize())); });
    SyncBars();
    emit ViewChanged();
}

void DocumentWindow::ZoomOut()
{
    Guarded(false, [&] { m_state->ZoomOut(ToViewSize(ClientSize())); });
    SyncBars();
    emit ViewChanged();
}

// The anchor is in window coordinates; it is made relative to the page area and then converted to
// device pixels. With the area at (2, 2) and ratio 1.5, (110, 60) becomes (108, 58) and then (162,
// 87). A point on the frame above or left of the area counts as 0.
void DocumentWindow::ZoomAbout(bool in, QPoint anchor)
{
    const QPoint at = anchor - PageRect().topLeft();
    const ViewSize device = DeviceSize({ std::max(at.x(), 0), std::max(at.y(), 0) }, m_ratio);
    // At the limit of the zoom nothing is synchronised and no ViewChanged is sent.
    if (in ? !CanZoomIn() : !CanZoomOut())
        return;
    Guarded(false, [&] {
        if (in)
            m_state->ZoomIn(ToViewSize(ClientSize()), device);
        else
            m_state->ZoomOut(ToViewSize(ClientSize()), device);
    });
    SyncBars();
    emit ViewChanged();
}

void DocumentWindow::RotateLeft()
{
    Guarded(true, [&] { m_state->RotateLeft(ToViewSize(ClientSize())); });
    ShowCurrentHit(); // the offsets start again: the current hit stays in view
    SyncBars();
    emit ViewChanged();
}

void DocumentWindow::RotateRight()
{
    Guarded(true, [&] { m_state->RotateRight(ToViewSize(ClientSize())); });
    ShowCurrentHit(); // the offsets start again: the current hit stays in view
    SyncBars();
    emit ViewChanged();
}

int DocumentWindow::Rotation() const
{
    return m_state->Rotation();
}

bool DocumentWindow::HasPage() const
{
    return m_state->HasPage();
}

// Size and offsets do not change, so a repaint is enough and the bars need no update.
void DocumentWindow::SetInvert(bool invert)
{
    m_state->SetInvert(invert);
    update();
}

bool DocumentWindow::Invert() const
{
    return m_state->Invert();
}

void DocumentWindow::SetPagePlace(const PagePlace &place)
{
    m_place = place;
    DescribePage();
}

// With no file shown an empty place is described, so the m_place of an earlier page is not read
// out. Without a page, the first line of the hint is appended.
void DocumentWindow::DescribePage()
{
    const std::string file
        = m_state->FileName().empty() ? std::string() : QFileInfo(FileName()).fileName().toStdString();
    QString text
        = QString::fromStdString(PageDescriptionText(m_state->FileName().empty() ? PagePlace {} : m_place, file));
    if (!m_state->HasPage())
        text += QStringLiteral(". ") + NoPageHintText().section(QLatin1Char('\n'), 0, 0);
    // Setting the description tells assistive technology that it changed, so an unchanged text is
    // not set again.
    if (accessibleDescription() != text)
        setAccessibleDescription(text);
}

QString DocumentWindow::CaptionText() const
{
    // The leading :: is needed: inside this class the plain name finds the member, not the free
    // function.
    if (m_state->FileName().empty())
        return QString::fromStdString(::CaptionText({}, {}, 0));
    return QString::fromStdString(
        ::CaptionText(m_place, QFileInfo(FileName()).fileName().toStdString(), ZoomPercent()));
}

// Device pixels shown against image pixels: a zoom width of 1275 for an image 2550 wide gives 50.
// The checks also keep the division from a zero width.
int DocumentWindow::ZoomPercent() const
{
    if (!m_state->Bitmap() || !CurrentPage || CurrentPage->GetWidth() <= 0)
        return 0;
    return static_cast<int>(std::lround(100.0 * m_state->ZoomWidth() / CurrentPage->GetWidth()));
}

void DocumentWindow::SetGray(bool gray)
{
    m_state->SetGray(gray);
}

bool DocumentWindow::Gray() const
{
    return m_state->Gray();
}

void DocumentWindow::RefreshGray()
{
    Guarded(true, [&] { m_state->RefreshGray(ToViewSize(ClientSize())); });
    SyncBars();
    emit ViewChanged();
}

QSize DocumentWindow::BitmapSize() const
{
    if (!m_state->Bitmap())
        return {};
    const ViewSize size = m_state->BitmapSize();
    return { size.width, size.height };
}

QPoint DocumentWindow::ScrollOffset() const
{
    return { m_state->ScrollX(), m_state->ScrollY() };
}

int DocumentWindow::ZoomWidth() const
{
    return m_state->ZoomWidth();
}

void DocumentWindow::SetHitMarks(HitMarks marks)
{
    m_marks = std::move(marks);
    ShowCurrentHit();
    SyncBars();
}

// Turns the current hit's box from image pixels into the scaled, rotated bitmap and scrolls the
// state to it. It changes only the offsets, so callers follow it with SyncBars. An index past the
// last box is ignored.
void DocumentWindow::ShowCurrentHit()
{
    if (!m_marks.current || *m_marks.current >= m_marks.boxes.size() || !m_state->Bitmap())
        return;
    const ViewSize bitmap = m_state->BitmapSize();
    // The marks are the current page's: in a spread, its part of the bitmap.
    const ViewRect page = m_state->CurrentPageRect();
    WordBox target = HitBoxOnBitmap(m_marks.boxes[*m_marks.current], m_marks.imageWidth, m_marks.imageHeight,
        page.width, page.height, m_state->Rotation());
    // The box is relative to its own page, the scroll offsets to the whole spread: a box at x 300
    // on a page that begins at 1008 lies at 1308.
    target.x += page.x;
    target.y += page.y;
    const ScrollOffsets to
        = ScrollToShow(target, bitmap, m_state->Client(), { m_state->ScrollX(), m_state->ScrollY() });
    m_state->ScrollTo(to.x, to.y);
}

void DocumentWindow::SetPartnerHitMarks(HitMarks marks)
{
    // Without a partner page an empty set is stored, whatever was passed in.
    m_partnerMarks = m_state->TwoPages() && !m_state->PartnerName().empty() ? std::move(marks) : HitMarks {};
    m_partnerMarks.current.reset(); // the current hit is always on the current page
    update();
}

// The bitmap's origin, less the scroll offset, plus the page's place in the spread, is computed in
// device pixels and divided by the ratio once. With the area's left edge at 2, an origin 100
// device pixels in and ratio 2, the page starts at 52. The page size stays in device pixels and
// the ratio is passed along with it.
PagePlacement DocumentWindow::Placement(bool partner) const
{
    const QRect client = PageRect();
    const ViewSize bitmap = m_state->BitmapSize();
    const ViewSize deviceClient = m_state->Client();
    // The page's part of the bitmap (all of it but in a spread).
    const ViewRect page = partner ? m_state->Layout().Of(m_state->PartnerSide()) : m_state->CurrentPageRect();
    return { client.left() + (CentredOrigin(bitmap.width, deviceClient.width) - m_state->ScrollX() + page.x) / m_ratio,
        client.top() + (CentredOrigin(bitmap.height, deviceClient.height) - m_state->ScrollY() + page.y) / m_ratio,
        { page.width, page.height }, m_state->Rotation(), m_ratio };
}

QRectF DocumentWindow::MarkRectAt(std::size_t i, bool partner) const
{
    const HitMarks &marks = partner ? m_partnerMarks : m_marks;
    if (i >= marks.boxes.size() || !m_state->Bitmap())
        return {};
    const MarkRect m = MarkRectInWindow(marks.boxes[i], marks, Placement(partner));
    return { m.x, m.y, m.width, m.height };
}

void DocumentWindow::SetViewMenu(QMenu *viewMenu)
{
    // Deleting the old copy also drops its aboutToShow connection, so the previous View menu is no
    // longer asked to update.
    m_contextMenu.reset();
    m_viewMenu = viewMenu;
    if (!viewMenu)
        return;
    // Owned by the unique_ptr although it has a parent: members are destroyed before the QWidget
    // base deletes its children, and the menu leaves its parent when it goes.
    m_contextMenu = std::make_unique<QMenu>(this);
    // The shell updates enabling and check marks when its View menu is about to show; the copy
    // asks for the same update.
    connect(m_contextMenu.get(), &QMenu::aboutToShow, viewMenu, &QMenu::aboutToShow);
}

QMenu *DocumentWindow::FindViewMenu(const QMenuBar *menuBar)
{
    if (!menuBar)
        return nullptr;
    for (QAction *action : menuBar->actions()) {
        // The whole text is compared, mnemonic ampersand included, so "&Viewer" does not match.
        // Items without a submenu are skipped.
        if (action->menu() && action->text().left(40).compare(QLatin1String("&View"), Qt::CaseInsensitive) == 0)
            return action->menu();
    }
    return nullptr;
}

void DocumentWindow::ReportError(const QString &text, bool warning)
{
    ShowMessage(
        QStringLiteral("Scrib Error"), text, PromptButtons::Ok, warning ? PromptIcon::Warning : PromptIcon::None, this);
}

void DocumentWindow::paintEvent(QPaintEvent *event)
{
    // Its destructor runs on every way out, the early return included. Being declared first it is
    // destroyed last, after the painters below have finished.
    struct AfterPainting {
        DocumentWindow *window;
        ~AfterPainting() { window->StartReadAhead(); }
    } afterPainting { this };
    const PageDib *bitmap = m_state->Bitmap();
    const PaintAreas areas = AreasToPaint(View());
    const ViewRect &source = areas.source;
    const QPointF &at = areas.at;
    {
        // The window paints opaque: the background goes only where no page does.
        QPainter background(this);
        // The block closes this painter before QFrame::paintEvent opens its own, as a widget takes
        // one active painter at a time. The frame is drawn afterwards so that the background
        // cannot cover it.
        const QBrush brush = palette().brush(backgroundRole());
        for (const QRect &rect : event->region().subtracted(areas.covered))
            background.fillRect(rect, brush);
    }
    QFrame::paintEvent(event);
    if (!m_state->HasPage()) {
        QPainter hint(this);
        PaintNoPageHint(hint, PageRect(), palette());
    }
    // Everything below dereferences bitmap, which may be null, so the source must have zero width
    // whenever there is no bitmap.
    if (source.width == 0)
        return;
    QPainter painter(this);
    painter.setClipRegion(areas.pages);
    // Three ways to draw, tried in order: writing gray pixels straight to the window, converting
    // 8-bit pages strip by strip, and drawing an image of the whole bitmap.
    bool drawn = WriteGrayInPlace(painter, *bitmap, source, at, event->region() & areas.pages);
    if (!drawn && bitmap->BitsPerPixel() == 8) {
        // In strips that stay in the cache between being made and being copied to the window.
        drawn = true;
        // A source 100 rows high gives strips at 0, 32, 64 and 96, the last with 4 rows. A failed
        // conversion ends the loop, and the fallback then draws the complete area over any strips
        // already painted.
        for (std::int32_t y = 0; drawn && y < source.height; y += kPaintStrip) {
            const ViewRect strip { source.x, source.y + y, source.width, std::min(kPaintStrip, source.height - y) };
            drawn = VisibleRgb32(*bitmap, strip, m_paintBuffer);
            if (drawn) {
                m_paintBuffer.setDevicePixelRatio(m_ratio);
                // The target is in logical pixels, the source rectangle in the buffer's own: at
                // ratio 2 the strip at row 32 is drawn 16 below the first.
                painter.drawImage(at + QPointF(0, y / m_ratio), m_paintBuffer, QRectF(0, 0, strip.width, strip.height));
            }
        }
    }
    if (!drawn) {
        QImage image = PageImage(*bitmap);
        image.setDevicePixelRatio(m_ratio);
        painter.drawImage(at, image, QRectF(source.x, source.y, source.width, source.height));
    }
    // The marks are painted after the page so that they lie on top of it, whichever way it was
    // drawn.
    PaintHitMarks(painter, m_marks, Placement(), m_state->Invert());
    if (m_state->TwoPages() && !m_state->PartnerFailed() && m_state->Layout().Of(m_state->PartnerSide()).width > 0)
        PaintHitMarks(painter, m_partnerMarks, Placement(true), m_state->Invert());
}

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Taken before the state is resized, to be compared with the new figure at the end.
    const int zoom = ZoomPercent();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Set before Resize, which has to work out the page's area with the current bar sizes.
    m_state->SetScrollBarExtents(DeviceSize({ extent, extent }, m_ratio));
    Guarded(true, [&] { m_state->Resize(ToViewSize(ClientSize())); });
    SyncBars();
    if (ZoomPercent() != zoom)
        emit ViewChanged(); // a fit mode follows the window: the caption's figure with it
}
