#include "hit_box_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Picture span [a, b) of the image span [lo, hi) along an axis of `from` image pixels shown
// on `to` bitmap pixels, mirrored when `reversed`.
void MapSpan(double lo, double hi, double from, double to, bool reversed, double &a, double &b)
{
    const double s = from > 0 ? to / from : 0;
    a = lo * s;
    b = hi * s;
    if (reversed) {
        const double ra = to - b;
        b = to - a;
        a = ra;
    }
}

} // namespace

WordBox HitBoxOnBitmap(const WordBox &box, std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t bitmapWidth,
    std::int32_t bitmapHeight, std::int32_t rotation)
{
    rotation = ((rotation % 4) + 4) % 4;
    const double x0 = box.x;
    const double x1 = double(box.x) + box.width;
    const double y0 = box.y;
    const double y1 = double(box.y) + box.height;
    double left = 0, right = 0, top = 0, bottom = 0;
    switch (rotation) {
    case 0:
        MapSpan(x0, x1, imageWidth, bitmapWidth, false, left, right);
        MapSpan(y0, y1, imageHeight, bitmapHeight, false, top, bottom);
        break;
    case 1: // image top on the left: y runs left to right, x bottom to top
        MapSpan(y0, y1, imageHeight, bitmapWidth, false, left, right);
        MapSpan(x0, x1, imageWidth, bitmapHeight, true, top, bottom);
        break;
    case 2:
        MapSpan(x0, x1, imageWidth, bitmapWidth, true, left, right);
        MapSpan(y0, y1, imageHeight, bitmapHeight, true, top, bottom);
        break;
    default: // 3, image top on the right: y runs right to left, x top to bottom
        MapSpan(y0, y1, imageHeight, bitmapWidth, true, left, right);
        MapSpan(x0, x1, imageWidth, bitmapHeight, false, top, bottom);
        break;
    }
    const auto clampTo
        = [](double v, std::int32_t limit) { return static_cast<std::int32_t>(std::clamp(v, 0.0, double(limit))); };
    const std::int32_t l = clampTo(std::floor(left), bitmapWidth);
    const std::int32_t t = clampTo(std::floor(top), bitmapHeight);
    const std::int32_t r = clampTo(std::ceil(right), bitmapWidth);
    const std::int32_t b = clampTo(std::ceil(bottom), bitmapHeight);
    return { l, t, r - l, b - t };
}

WordBox BitmapBoxOnImage(const WordBox &box, std::int32_t imageWidth, std::int32_t imageHeight,
    std::int32_t bitmapWidth, std::int32_t bitmapHeight, std::int32_t rotation)
{
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || imageWidth <= 0 || imageHeight <= 0)
        return {};
    rotation = ((rotation % 4) + 4) % 4;
    const double bx0 = box.x, bx1 = double(box.x) + box.width;
    const double by0 = box.y, by1 = double(box.y) + box.height;
    // The bitmap's axes in image units, measured from the image edge they start at.
    const bool turned = rotation == 1 || rotation == 3;
    const double sx = (turned ? imageHeight : imageWidth) / double(bitmapWidth);
    const double sy = (turned ? imageWidth : imageHeight) / double(bitmapHeight);
    double a0 = bx0 * sx, a1 = bx1 * sx; // along the bitmap's x
    double b0 = by0 * sy, b1 = by1 * sy; // along the bitmap's y
    double left = 0, right = 0, top = 0, bottom = 0;
    switch (rotation) {
    case 0:
        left = a0, right = a1, top = b0, bottom = b1;
        break;
    case 1: // bitmap x is image y; bitmap y runs up the image's x
        top = a0, bottom = a1, left = imageWidth - b1, right = imageWidth - b0;
        break;
    case 2:
        left = imageWidth - a1, right = imageWidth - a0, top = imageHeight - b1, bottom = imageHeight - b0;
        break;
    default: // 3: bitmap x runs up the image's y; bitmap y is image x
        top = imageHeight - a1, bottom = imageHeight - a0, left = b0, right = b1;
        break;
    }
    const auto clampTo
        = [](double v, std::int32_t limit) { return static_cast<std::int32_t>(std::clamp(v, 0.0, double(limit))); };
    const std::int32_t l = clampTo(std::floor(left), imageWidth);
    const std::int32_t t = clampTo(std::floor(top), imageHeight);
    const std::int32_t r = clampTo(std::ceil(right), imageWidth);
    const std::int32_t b = clampTo(std::ceil(bottom), imageHeight);
    return { l, t, r - l, b - t };
}
