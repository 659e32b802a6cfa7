// The reading input of DocumentWindow: dragging the page, a click on it, the context menu, the
// wheel and the reading keys.

#include "document_window.h"

#include "document_state.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>
#include <optional>

namespace {
// Wheel angle of one notch (eighths of a degree).
constexpr int kWheelNotch = 120;
constexpr int kWheelLines = 3;
} // namespace

void DocumentWindow::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) && m_state->Bitmap()
        && !m_dragging) {
        StartChoosingArea(event->position().toPoint()); // Shift: the words under a rectangle
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_state->Bitmap() && !m_dragging) {
        setCursor(Qt::ClosedHandCursor);
        // Moves without a button are delivered only with tracking on; one of them means the
        // button went up unseen, and ends the drag.
        setMouseTracking(true);
        m_dragging = true;
        m_lastPoint = event->position().toPoint();
        m_pressPoint = m_lastPoint;
        event->accept(); // the drag is this window's, not its parent's
    }
}

void DocumentWindow::mouseMoveEvent(QMouseEvent *event)
{
    QFrame::mouseMoveEvent(event);
    if (ChoosingArea()) {
        event->accept();
        MoveChosenArea(event->position().toPoint(), event->buttons() & Qt::LeftButton);
        return;
    }
    if (!m_dragging || m_inScroll || !m_state->Bitmap())
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        EndDrag();
        return;
    }
    event->accept();
    m_inScroll = true;
    const QPoint point = event->position().toPoint();
    const QPoint delta = point - m_lastPoint;
    const ViewSize device = DeviceSize({ std::abs(delta.x()), std::abs(delta.y()) }, m_ratio);
    if (m_state->Pan(delta.x() < 0 ? -device.width : device.width, delta.y() < 0 ? -device.height : device.height)) {
        SyncBars();
        repaint();
    }
    m_lastPoint = point;
    m_inScroll = false;
}

void DocumentWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && ChoosingArea()) {
        event->accept();
        EndChoosingArea(event->position().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton && m_dragging) {
        EndDrag();
        event->accept();
        if ((event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            ClickAt(m_pressPoint);
    }
}

void DocumentWindow::EndDrag()
{
    if (!m_dragging)
        return;
    unsetCursor();
    setMouseTracking(false);
    m_dragging = false;
}

void DocumentWindow::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_viewMenu || !m_contextMenu) {
        QFrame::contextMenuEvent(event);
        return;
    }
    // Copied when shown, so actions the shell adds to the View menu later are there too.
    m_contextMenu->clear();
    m_contextMenu->addActions(m_viewMenu->actions());
    m_contextMenu->exec(event->globalPos());
}

void DocumentWindow::wheelEvent(QWheelEvent *event)
{
    if (!m_state->Bitmap()) {
        QFrame::wheelEvent(event);
        return;
    }
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        // Whole notches zoom; a touchpad's small steps add up to one.
        m_wheelZoom += event->angleDelta().y();
        const QPoint at = event->position().toPoint();
        for (; m_wheelZoom >= kWheelNotch; m_wheelZoom -= kWheelNotch)
            ZoomAbout(true, at);
        for (; m_wheelZoom <= -kWheelNotch; m_wheelZoom += kWheelNotch)
            ZoomAbout(false, at);
        return;
    }
    // A touchpad reports pixels; a wheel notches of three lines.
    QPoint delta = event->pixelDelta();
    if (delta.isNull())
        delta = event->angleDelta() * (kWheelLines * kLineStep) / kWheelNotch;
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0); // Shift+wheel scrolls sideways
    const ViewSize device = DeviceSize({ std::abs(delta.x()), std::abs(delta.y()) }, m_ratio);
    ScrollToDevice(m_state->ScrollX() - (delta.x() < 0 ? -device.width : device.width),
        m_state->ScrollY() - (delta.y() < 0 ? -device.height : device.height));
}

void DocumentWindow::keyPressEvent(QKeyEvent *event)
{
    std::optional<ScrollKey> key;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            key = ScrollKey::LineUp;
            break;
        case Qt::Key_Down:
            key = ScrollKey::LineDown;
            break;
        case Qt::Key_Left:
            key = ScrollKey::LineLeft;
            break;
        case Qt::Key_Right:
            key = ScrollKey::LineRight;
            break;
        case Qt::Key_Space:
            key = ScrollKey::PageDown;
            break;
        case Qt::Key_Home:
            key = ScrollKey::Home;
            break;
        case Qt::Key_End:
            key = ScrollKey::End;
            break;
        default:
            break;
        }
    } else if (mods == Qt::ShiftModifier && event->key() == Qt::Key_Space) {
        key = ScrollKey::PageUp;
    }
    if (!key || !m_state->Bitmap()) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    const KeyScroll to = ScrollForKey(*key, m_state->BitmapSize(), m_state->Client(), m_state->ScrollX(),
        m_state->ScrollY(), DeviceExtent(kLineStep, m_ratio));
    if (to.pastEnd || to.beforeStart) {
        // The shell turns the page while the signal runs; the new page starts at its top (or,
        // going back, at its bottom).
        m_keyStart = to.pastEnd ? PageStart::Top : PageStart::Bottom;
        if (to.pastEnd)
            emit NextPageWanted();
        else
            emit PreviousPageWanted();
        m_keyStart.reset();
        return;
    }
    ScrollToDevice(to.scrollX, to.scrollY);
}
