#include "frame_placement.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
QMargins FrameMargins(const QWidget *w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return { g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom() };
}

QSize ClientSize(const QSize &outer, const QMargins &m)
{
    return { std::max(1, outer.width() - m.left() - m.right()), std::max(1, outer.height() - m.top() - m.bottom()) };
}

constexpr char kNormalMargins[] = "scribNormalFrameMargins";
constexpr char kKeeperName[] = "scribFrameSizeKeeper";
// The outer rectangle asked for, while the window has not yet been shown in its normal state
// (it may open maximized: its normal frame is then still the one placed).
constexpr char kPlacedFrame[] = "scribPlacedFrame";

// Sets the client size again once the window manager has framed the window (its frame size
// is unknown before); it stops correcting a short while after the window is shown. It also
// remembers the frame of the normal state, which a maximized window may not show.
class FrameSizeKeeper : public QObject {
public:
    FrameSizeKeeper(QWidget *window, const QRect &outer, const QMargins &assumed)
        : QObject(window)
        , m_window(window)
        , m_outer(outer)
        , m_assumed(assumed)
    {
        setObjectName(QString::fromLatin1(kKeeperName));
        window->installEventFilter(this);
    }
    void SetOuter(const QRect &outer, const QMargins &assumed)
    {
        m_outer = outer;
        m_assumed = assumed;
        m_correcting = true;
        m_timing = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            Check();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Check()
    {
        if (!m_window || !m_window->isVisible() || m_window->isMaximized() || m_window->isMinimized()
            || m_window->isFullScreen())
            return;
        if (!m_timing) {
            // The window manager frames the window a moment after it is first shown normal.
            m_timing = true;
            QTimer::singleShot(2000, this, [this] {
                m_correcting = false;
                if (m_window)
                    m_window->setProperty(kPlacedFrame, QVariant());
            });
        }
        const QMargins m = FrameMargins(m_window);
        m_window->setProperty(kNormalMargins, QRect(m.left(), m.top(), m.right(), m.bottom()));
        if (m == m_assumed || !m_correcting)
            return;
        m_assumed = m;
        m_window->resize(ClientSize(m_outer.size(), m));
        if (m_window->frameGeometry().topLeft() != m_outer.topLeft())
            m_window->move(m_outer.topLeft());
    }

    QPointer<QWidget> m_window;
    QRect m_outer;
    QMargins m_assumed;
    bool m_timing = false;
    bool m_correcting = true;
};
} // namespace

void PlaceFrame(QWidget *window, const QRect &outer)
{
    const QMargins m = window->isVisible() ? FrameMargins(window) : QMargins();
    window->resize(ClientSize(outer.size(), m));
    // move() places the frame, not the client: the window manager puts the frame's corner here.
    window->move(outer.topLeft());
    if (window->isVisible())
        return;
    window->setProperty(kPlacedFrame, outer);
    auto *keeper = dynamic_cast<FrameSizeKeeper *>(
        window->findChild<QObject *>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly));
    if (keeper)
        keeper->SetOuter(outer, m);
    else
        new FrameSizeKeeper(window, outer, m);
}

QRect NormalFrameRect(const QWidget *window)
{
    const bool normal = !window->isMaximized() && !window->isMinimized() && !window->isFullScreen();
    if (const QVariant placed = window->property(kPlacedFrame); placed.isValid() && !normal)
        return placed.toRect();
    if (normal)
        return window->frameGeometry();
    const QRect n = window->normalGeometry();
    if (!n.isValid())
        return window->frameGeometry();
    QMargins m = FrameMargins(window);
    if (const QVariant known = window->property(kNormalMargins); known.isValid()) {
        const QRect r = known.toRect();
        m = QMargins(r.left(), r.top(), r.width(), r.height());
    }
    // While maximized the frame may be drawn without borders; the normal frame is the client
    // rectangle with the frame the window had when it was framed normally.
    return n.marginsAdded(m);
}
