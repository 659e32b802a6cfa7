#pragma once
// Wraps a display bitmap's rows in a QImage without copying, for painting with QPainter, and
// turns the part of a gray bitmap in view into the window's own pixel format for painting.

#include "view_geometry.h"

#include <QImage>
#include <QPointF>
#include <QRegion>

#include <cstddef>
#include <cstdint>

class PageDib;
class QPainter;

/// The image shares `bitmap`'s pixels and is valid only while the bitmap lives unchanged.
/// A gray-palette 8-bit bitmap becomes Format_Grayscale8 (drawn without a colour lookup),
/// another 8-bit one Format_Indexed8 with its colour table, a 1-bit one Format_Mono.
QImage PageImage(const PageDib &bitmap);

/// Writes the part `source` of a gray-palette 8-bit bitmap into the top rows of `buffer` as
/// opaque 32-bit pixels (Format_RGB32, the raster backing store's format); the buffer is made
/// anew only when it is narrower or lower than the part. Drawn onto the window that is a plain
/// copy; drawn as Format_Grayscale8, Qt converts the whole bitmap on its thread pool at every
/// paint. False (buffer untouched) for another bitmap or a source not inside it.
bool VisibleRgb32(const PageDib &bitmap, ViewRect source, QImage &buffer);

/// Paints the part `source` of a gray-palette 8-bit bitmap with its top-left corner at `at`
/// (the painter's coordinates), inside `clip`, by writing the pixels straight into the image the
/// painter paints on: the window's backing store, when it is a 32-bit QImage reached through a
/// translation and a whole device pixel ratio, `at` on a whole device pixel. That is one pass
/// over the pixels, where a converted copy drawn by the painter is two (with ordinary stores:
/// streaming ones, past the cache, measured slower in the page turn). Only pixels inside the
/// painter's system clip (the region being repainted) are written. False, with nothing
/// written, for another device, format, transform or bitmap; the caller then draws the
/// ordinary way.
bool WriteGrayInPlace(QPainter &painter, const PageDib &bitmap, ViewRect source, QPointF at, const QRegion &clip);

/// One row of gray levels as 0xFFgggggg pixels.
void GrayToRgb32(const std::uint8_t *gray, std::size_t count, std::uint32_t *out);
