#pragma once
// Where a word box of the page image lands on the display bitmap: the bitmap is the image
// scaled to the fit mode's size and turned by the rotation exactly as page::Resample samples
// it, so marks drawn over the bitmap cover their words at every fit, zoom and rotation.

#include "page_text.h"

#include <cstdint>

/// `box` in pixels of an `imageWidth` x `imageHeight` image, mapped onto a display bitmap of
/// `bitmapWidth` x `bitmapHeight` (the rotated size: a quarter turn exchanges the sides)
/// turned by `rotation` quarter turns counter-clockwise (1: the page's top edge on the left).
/// The result covers every bitmap pixel the box's pixels are sampled into, cut to the bitmap.
WordBox HitBoxOnBitmap(const WordBox &box, std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t bitmapWidth,
    std::int32_t bitmapHeight, std::int32_t rotation);

/// The other way: a rectangle of the display bitmap (as HitBoxOnBitmap's) back in pixels of the
/// unrotated image, cut to the image. A rectangle the user draws over the page finds the words
/// under it this way.
WordBox BitmapBoxOnImage(const WordBox &box, std::int32_t imageWidth, std::int32_t imageHeight,
    std::int32_t bitmapWidth, std::int32_t bitmapHeight, std::int32_t rotation);
