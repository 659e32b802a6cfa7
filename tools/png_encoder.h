#pragma once
// PageDib to PNG with libspng. An 8-bit bitmap with the gray ramp as its colour table becomes a
// gray PNG, any other bitmap a palette PNG of its colour table.

#include "page_dib.h"

#include <string>

/// The PNG file's bytes. Throws std::runtime_error with libspng's text on failure.
std::string EncodePng(const PageDib &dib);
