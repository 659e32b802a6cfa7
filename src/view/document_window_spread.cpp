// The two-page view of DocumentWindow: showing a spread, reading its partner ahead, and a click
// on the partner page.

#include "document_window.h"

#include "document_state.h"
#include "page.h"
#include "paint_areas.h"
#include "read_ahead_pair.h"

#include <QFile>

namespace {
ViewSize ToView(QSize size)
{
    return { size.width(), size.height() };
}
} // namespace

void DocumentWindow::SetTwoPages(bool on)
{
    // Returning early keeps a repeated call from rebuilding the view and emitting ViewChanged for
    // nothing.
    if (on == m_state->TwoPages())
        return;
    Guarded(true, [&] { m_state->SetTwoPages(on, ToView(ClientSize())); });
    if (!on)
        m_partnerMarks = {};
    DescribePage();
    SyncBars();
    emit ViewChanged();
}

bool DocumentWindow::TwoPages() const
{
    return m_state->TwoPages();
}

QString DocumentWindow::PartnerFileName() const
{
    // The state keeps names as encoded bytes, so this reverses the encodeName call in SetSpread.
    return QFile::decodeName(QByteArray::fromStdString(m_state->PartnerName()));
}

bool DocumentWindow::SetSpread(const QString &path, const QString &partner, bool partnerOnLeft)
{
    // In the one-page view, or with no page to show, the partner arguments are ignored.
    if (!m_state->TwoPages() || path.isEmpty())
        return SetPage(path);
    const std::string name = QFile::encodeName(path).toStdString();
    const std::string partnerName = QFile::encodeName(partner).toStdString();
    const SpreadSide side = partnerOnLeft ? SpreadSide::Left : SpreadSide::Right;
    // An empty partner matches only when the state holds no partner name either.
    if (m_state->IsShowing(name) && m_state->PartnerSide() == side
        && (partner.isEmpty() ? m_state->PartnerName().empty() : m_state->IsPartner(partnerName)))
        return true;
    // Example: A is shown with partner B, and the call asks for B with partner A. A partner that
    // failed to load cannot become current this way and takes the full path below.
    if (m_state->IsPartner(name) && m_state->IsShowing(partnerName) && !m_state->PartnerFailed()) {
        // The same spread, the other page current: nothing to read or draw.
        Guarded(true, [&] { m_state->SwapWithPartner(ToView(ClientSize())); });
        std::swap(m_marks, m_partnerMarks); // each page keeps its own; the facing page's unframed
        m_partnerMarks.current.reset();
        DescribePage();
        SyncBars();
        emit ViewChanged();
        return true;
    }
    if (!partner.isEmpty() && !m_state->IsShowing(name)) {
        // Both pages are read at once, each on its reader, unless one was read ahead already.
        const ViewSize client = m_state->Bitmap() ? m_state->Client() : ToView(ClientSize());
        const ReadAheadView view = m_state->ViewFor(client);
        m_readers->ReadSpread(name, partnerName, view);
    }
    // The partner is set before Rebuild or ShowCurrent runs, because both draw the spread from the
    // state. With no partner, an empty page and an empty name clear the old one.
    m_state->SetPartner(
        partnerName, side, partner.isEmpty() ? ReadAheadPage {} : m_readers->Take(partnerName, m_state->Gray()));
    // The old marks belonged to the former partner's words.
    m_partnerMarks = {};
    if (m_state->IsShowing(name)) {
        // Only the partner changed.
        Guarded(true, [&] { m_state->Rebuild(ToView(ClientSize())); });
        SyncBars();
        emit ViewChanged();
        return true;
    }
    return ShowCurrent(name);
}

void DocumentWindow::ReadAheadPartner(const QString &path)
{
    if (path.isEmpty())
        return;
    // While the window is visible the path is only stored here; a hidden window starts the read at
    // once.
    m_partnerReadAheadPath = path;
    if (!isVisible())
        StartReadAhead();
}

PaintView DocumentWindow::View() const
{
    PaintView view { PageRect(), m_state->Bitmap() != nullptr, m_state->BitmapSize(), m_state->Client(),
        m_state->ScrollX(), m_state->ScrollY(), m_ratio, std::nullopt };
    // In the one-page view spread stays nullopt.
    if (m_state->TwoPages())
        view.spread = m_state->Layout();
    return view;
}

QPointF DocumentWindow::BitmapOrigin() const
{
    return BitmapOriginIn(View());
}

QRectF DocumentWindow::CurrentPageArea() const
{
    if (!m_state->Bitmap())
        return {};
    const ViewRect r = m_state->CurrentPageRect();
    const QPointF at = BitmapOrigin();
    // The state counts in device pixels and the window in logical ones: at a ratio of 1.5, a page
    // 300 wide in the bitmap covers 200 in the window.
    return { at.x() + r.x / m_ratio, at.y() + r.y / m_ratio, r.width / m_ratio, r.height / m_ratio };
}

void DocumentWindow::ClickAt(QPoint point)
{
    if (!m_state->TwoPages() || !m_state->Bitmap() || m_state->PartnerName().empty() || m_state->PartnerFailed())
        return;
    // This is the opposite conversion to CurrentPageArea: at a ratio of 1.5, a click 100 logical
    // pixels right of the origin falls on bitmap column 150.
    const QPointF at = (QPointF(point) - BitmapOrigin()) * m_ratio;
    const std::optional<SpreadSide> side
        = SideAt(m_state->Layout(), static_cast<std::int32_t>(at.x()), static_cast<std::int32_t>(at.y()));
    // A click on the current page's side emits nothing.
    if (side == m_state->PartnerSide())
        emit PartnerClicked();
}
