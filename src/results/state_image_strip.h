#pragma once
// The six state images of the results list (a disc, a faded disc, both with a tick, a tick
// alone, nothing), drawn by the program as a horizontal strip of square images in each of the
// four sizes 10, 13, 16 and 20 pixels. The background is transparent.

#include <QPixmap>

/// The strip of `size` (10, 13, 16 or 20; other sizes are drawn as asked): six images of
/// size x size side by side, image n (1-6) at x = (n - 1) * size.
QPixmap StateImageStrip(int size);
/// Image `index` (1-6) of the strip of `size`; a null pixmap outside 1-6.
QPixmap StateImagePixmap(int size, int index);
