#pragma once
// PageDib to PNG with libspng, losslessly. An 8-bit bitmap with the gray ramp as its colour
// table becomes a gray PNG: 1 bit a pixel when every pixel is black or white, else 8 bits. Any
// other bitmap becomes a palette PNG of its colour table at its own depth.

#include "page_dib.h"

#include <string>

/// The PNG file's bytes. Throws std::runtime_error with libspng's text on failure.
std::string EncodePng(const PageDib &dib);
