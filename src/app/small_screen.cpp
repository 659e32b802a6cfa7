/*
 * Works out sizes and positions without touching a widget. ClampedPaneMinimum limits the pane to
 * the screen; LayOutTabPage settles the bars first, then the room they leave, then the page's
 * place in it.
 */
#include "small_screen.h"

#include <algorithm>

QSize ClampedPaneMinimum(QSize rule, QSize available, QSize frameExtra)
{
    const auto cut = [](int wanted, int room) { return std::max(0, std::min(wanted, room)); };
    return { cut(rule.width(), available.width() - frameExtra.width()),
        cut(rule.height(), available.height() - frameExtra.height()) };
}

PageScrollLayout LayOutTabPage(QRect display, QSize page, bool stretch, int margin, int extent, QPoint offset)
{
    PageScrollLayout out;
    const int needHeight = page.height() + (stretch ? 2 * margin : 0);
    // A bar takes room from the other axis, which may then need its bar too.
    out.vertical = needHeight > display.height();
    // With a display of 300 by 200, a page of 290 by 210 and bars of 17, the vertical bar leaves
    // 283, so the horizontal one is needed too; maxX is 7 and maxY 27.
    out.horizontal = page.width() > display.width() - (out.vertical ? extent : 0);
    if (out.horizontal && !out.vertical)
        out.vertical = needHeight > display.height() - extent;
    out.room = display.adjusted(0, 0, out.vertical ? -extent : 0, out.horizontal ? -extent : 0);
    out.maxX = out.horizontal ? page.width() - out.room.width() : 0;
    out.maxY = out.vertical ? needHeight - out.room.height() : 0;
    // An offset left from a smaller room is pulled back into range, and to 0 without a bar.
    const int dx = std::clamp(offset.x(), 0, out.maxX);
    const int dy = std::clamp(offset.y(), 0, out.maxY);
    const int x = out.horizontal ? out.room.left() - dx : (out.room.width() - page.width()) / 2 + out.room.left();
    if (stretch) {
        const int height = out.vertical ? page.height() : out.room.height() - 2 * margin;
        out.page = QRect(x, out.room.top() + margin - dy, page.width(), height);
    } else {
        const int y = out.vertical ? out.room.top() - dy : (out.room.height() - page.height()) / 2 + out.room.top();
        out.page = QRect(x, y, page.width(), page.height());
    }
    return out;
}
