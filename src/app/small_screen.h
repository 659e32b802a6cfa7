#pragma once
// The navigator on a screen smaller than its pages: the pane's minimum size, which is the
// tallest and widest tab page with the tab strip and the document window's share but never more
// than the screen leaves the pane, and the scroll bars a tab page then needs in the room it gets.
// Plain arithmetic in logical pixels.

#include <QRect>
#include <QSize>

/// The pane's minimum: `rule` (widest page + 100, tallest page + tab strip) cut, along each
/// axis, to the screen's available size less what the frame adds around the pane (title bar,
/// borders, menu bar, toolbar, status bar). Never negative.
QSize ClampedPaneMinimum(QSize rule, QSize available, QSize frameExtra);

/// Where a tab page goes in the display rectangle `display` when it needs `page` (a stretched
/// page: at least its measured height plus `margin` above and below), with scroll bars of
/// `extent` pixels where it does not fit, scrolled by `offset`.
struct PageScrollLayout {
    bool horizontal = false;
    bool vertical = false;
    QRect room; ///< the display rectangle less the bars shown
    QRect page; ///< the page's geometry in the host
    int maxX = 0; ///< the largest scroll offsets
    int maxY = 0;
};
PageScrollLayout LayOutTabPage(QRect display, QSize page, bool stretch, int margin, int extent, QPoint offset);
