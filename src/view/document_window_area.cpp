// The Shift+left drag of DocumentWindow: a rectangle over the current page, handed on in pixels
// of the page image so the shell can copy the words under it. A plain drag still pans.

#include "document_window.h"

#include "document_state.h"
#include "hit_box_geometry.h"

#include "page.h"

#include <QRubberBand>

#include <algorithm>
#include <cmath>

bool DocumentWindow::ChoosingArea() const
{
    return !m_areaBand.isNull();
}

void DocumentWindow::StartChoosingArea(QPoint point)
{
    m_pressPoint = point;
    m_areaBand = new QRubberBand(QRubberBand::Rectangle, this);
    m_areaBand->setGeometry(QRect(point, QSize()));
    m_areaBand->show();
    setMouseTracking(true); // a move without the button means it went up unseen
    setCursor(Qt::CrossCursor);
}

void DocumentWindow::MoveChosenArea(QPoint point, bool buttonDown)
{
    if (!buttonDown) {
        EndChoosingArea(point);
        return;
    }
    m_areaBand->setGeometry(QRect(m_pressPoint, point).normalized());
}

void DocumentWindow::EndChoosingArea(QPoint point)
{
    const QRect drawn = QRect(m_pressPoint, point).normalized();
    delete m_areaBand.data();
    setMouseTracking(false);
    unsetCursor();
    if (!m_state->Bitmap() || !CurrentPage || drawn.width() < 2 || drawn.height() < 2)
        return;
    // Window -> the current page's part of the bitmap (device pixels) -> the image.
    const PagePlacement at = Placement();
    const double left = (drawn.left() - at.left) * m_ratio;
    const double top = (drawn.top() - at.top) * m_ratio;
    const WordBox onBitmap { static_cast<std::int32_t>(std::floor(left)), static_cast<std::int32_t>(std::floor(top)),
        static_cast<std::int32_t>(std::ceil(drawn.width() * m_ratio)),
        static_cast<std::int32_t>(std::ceil(drawn.height() * m_ratio)) };
    // Cut to the page (a drag may run beyond it, or onto the facing page of a spread).
    const std::int32_t x0 = std::clamp(onBitmap.x, 0, at.bitmap.width);
    const std::int32_t y0 = std::clamp(onBitmap.y, 0, at.bitmap.height);
    const std::int32_t x1 = std::clamp(onBitmap.x + onBitmap.width, 0, at.bitmap.width);
    const std::int32_t y1 = std::clamp(onBitmap.y + onBitmap.height, 0, at.bitmap.height);
    if (x1 <= x0 || y1 <= y0)
        return;
    std::int32_t imageWidth = 0, imageHeight = 0;
    try {
        imageWidth = CurrentPage->GetWidth();
        imageHeight = CurrentPage->GetHeight();
    } catch (const tiff_except &) {
        return;
    }
    const WordBox image = BitmapBoxOnImage(
        { x0, y0, x1 - x0, y1 - y0 }, imageWidth, imageHeight, at.bitmap.width, at.bitmap.height, at.rotation);
    emit AreaChosen(QRect(image.x, image.y, image.width, image.height));
}
