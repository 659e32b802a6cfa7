// The two-page view of DocumentWindow: showing a spread, reading its partner ahead, and a click
// on the partner page.

#include "document_window.h"

#include "document_state.h"
#include "page.h"
#include "page_read_ahead.h"

#include <QFile>

namespace {
ViewSize ToView(QSize size)
{
    return { size.width(), size.height() };
}
} // namespace

// A change of mode rebuilds through the state inside Guarded, so a page error ends in a message
// box. Guarded's result is not checked: the description, bars and signal that follow are brought
// up to date either way.
void DocumentWindow::SetTwoPages(bool on)
{
    if (on == m_state->TwoPages())
        return;
    Guarded(true, [&] { m_state->SetTwoPages(on, ToView(ClientSize())); });
    // Without the two-page view there is no facing page, so its marks must not survive until the
    // view is turned on again.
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
    // The state keeps names as encoded byte strings, made with QFile::encodeName in SetSpread;
    // decodeName is the way back.
    return QFile::decodeName(QByteArray::fromStdString(m_state->PartnerName()));
}

void DocumentWindow::SetSpread(const QString &path, const QString &partner, bool partnerOnLeft)
{
    // An empty path has to reach SetPage, which clears the window; in the single view the partner
    // and its side are ignored.
    if (!m_state->TwoPages() || path.isEmpty()) {
        SetPage(path);
        return;
    }
    const std::string name = QFile::encodeName(path).toStdString();
    const std::string partnerName = QFile::encodeName(partner).toStdString();
    const SpreadSide side = partnerOnLeft ? SpreadSide::Left : SpreadSide::Right;
    if (m_state->IsShowing(name) && m_state->PartnerSide() == side
        && (partner.isEmpty() ? m_state->PartnerName().empty() : m_state->IsPartner(partnerName)))
        return;
    // A partner that failed to load cannot simply become current, so that case goes on to the full
    // load below.
    if (m_state->IsPartner(name) && m_state->IsShowing(partnerName) && !m_state->PartnerFailed()) {
        // The same spread, the other page current: nothing to read or draw.
        Guarded(true, [&] { m_state->SwapWithPartner(ToView(ClientSize())); });
        std::swap(m_marks, m_partnerMarks); // each page keeps its own; the facing page's unframed
        m_partnerMarks.current.reset();
        DescribePage();
        SyncBars();
        emit ViewChanged();
        return;
    }
    if (!partner.isEmpty() && !m_state->IsShowing(name)) {
        // Both pages are read at once, each on its reader, unless one was read ahead already.
        const ViewSize client = m_state->Bitmap() ? m_state->Client() : ToView(ClientSize());
        // With a bitmap the state's own client size is used, otherwise the space inside the frame.
        const ReadAheadView view = m_state->ViewFor(client);
        const int current = Asked(name);
        const int other = Asked(partnerName);
        // A page not yet asked for goes to the reader the other page does not occupy. If the
        // partner is already on reader 0, the current page goes to reader 1; otherwise it takes
        // reader 0 and the partner gets reader 1.
        if (current < 0)
            Ask(other == 0 ? 1 : 0, name, view);
        if (other < 0)
            Ask(Asked(name) == 0 ? 1 : 0, partnerName, view);
    }
    // The partner enters the state first, so that Rebuild or ShowCurrent below works with the new
    // spread.
    m_state->SetPartner(partnerName, side, partner.isEmpty() ? ReadAheadPage {} : TakeReady(partnerName));
    m_partnerMarks = {};
    if (m_state->IsShowing(name)) {
        // Only the partner changed.
        Guarded(true, [&] { m_state->Rebuild(ToView(ClientSize())); });
        SyncBars();
        emit ViewChanged();
        return;
    }
    ShowCurrent(name);
}

void DocumentWindow::ReadAheadPartner(const QString &path)
{
    if (path.isEmpty())
        return;
    m_partnerReadAheadPath = path;
    // A hidden window gets no paint to start the reading, so it starts here.
    if (!isVisible())
        StartReadAhead();
}

// Both readers are tried, because a page read ahead as a partner may be wanted as the current
// page, and the reverse.
ReadAheadPage DocumentWindow::TakeReady(const std::string &name)
{
    PageReadAhead *readers[] = { m_readAhead.get(), m_partnerReadAhead.get() };
    for (int i = 0; i < 2; ++i) {
        if (!readers[i])
            continue;
        ReadAheadPage ready = readers[i]->Take(name, m_state->Gray());
        // The request is forgotten even when nothing was loaded, so Asked no longer reports it as
        // under way.
        if (m_asked[i] == name)
            m_asked[i].clear();
        if (ready.loaded)
            return ready;
    }
    return {};
}

void DocumentWindow::Ask(int reader, const std::string &path, const ReadAheadView &view)
{
    std::unique_ptr<PageReadAhead> &slot = reader == 0 ? m_readAhead : m_partnerReadAhead;
    if (!slot)
        slot = std::make_unique<PageReadAhead>();
    slot->Start(path, view);
    m_asked[reader] = path;
}

int DocumentWindow::Asked(const std::string &path) const
{
    for (int i = 0; i < 2; ++i) {
        if (m_asked[i] == path)
            return i;
    }
    return -1;
}

QPointF DocumentWindow::BitmapOrigin() const
{
    const QRect client = PageRect();
    const ViewSize bitmap = m_state->BitmapSize();
    const ViewSize device = m_state->Client();
    // Scroll and centring are in device pixels, the window in logical ones: at ratio 1.5,
    // scrolling by 300 moves the origin 200 to the left.
    return QPointF(client.topLeft())
        + QPointF((CentredOrigin(bitmap.width, device.width) - m_state->ScrollX()) / m_ratio,
            (CentredOrigin(bitmap.height, device.height) - m_state->ScrollY()) / m_ratio);
}

QRectF DocumentWindow::CurrentPageArea() const
{
    if (!m_state->Bitmap())
        return {};
    const ViewRect r = m_state->CurrentPageRect();
    const QPointF at = BitmapOrigin();
    return { at.x() + r.x / m_ratio, at.y() + r.y / m_ratio, r.width / m_ratio, r.height / m_ratio };
}

void DocumentWindow::ClickAt(QPoint point)
{
    if (!m_state->TwoPages() || !m_state->Bitmap() || m_state->PartnerName().empty() || m_state->PartnerFailed())
        return;
    // The reverse of BitmapOrigin's mapping: with the origin at x 20 and ratio 1.5, a click at x
    // 120 falls on bitmap pixel 150.
    const QPointF at = (QPointF(point) - BitmapOrigin()) * m_ratio;
    const std::optional<SpreadSide> side
        = SideAt(m_state->Layout(), static_cast<std::int32_t>(at.x()), static_cast<std::int32_t>(at.y()));
    if (side == m_state->PartnerSide())
        emit PartnerClicked();
}
