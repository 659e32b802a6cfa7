#pragma once
// Placement of top-level windows by their frame: the stored rectangles ("MainWin", "ResultWin")
// are the window's outer rectangle, title bar and borders included, as the Windows window
// rectangle was. The frame is moved to the stored position (Qt then asks the window manager to
// put the frame's top-left corner there) and the client gets the stored size less the frame;
// the frame's size is known only once the window manager has framed the window, so the client
// size is set again then. Without a window manager (offscreen) frame and client are one.

#include <QRect>

class QWidget;

/// Gives top-level `window` the outer rectangle `outer` (before or after it is shown).
void PlaceFrame(QWidget *window, const QRect &outer);
/// The outer rectangle of the window's normal (restored) state, also while it is maximized or
/// minimized; the creation rectangle for a window never shown.
QRect NormalFrameRect(const QWidget *window);
