#pragma once
// The display bitmap of a spread: the two pages' display bitmaps copied into one 8-bit gray
// picture at the places LayOutSpread gives, so painting, scrolling and inverting work on the
// spread as on a single page. A side whose page cannot be shown gets a placeholder (a light
// gray field with a frame and its diagonals). No Qt.

#include "spread_layout.h"

#include <memory>

class PageDib;

/// What one side of the spread shows: a page's display bitmap (sized as its rectangle in the
/// layout), a placeholder, or nothing.
struct SpreadSlot {
    const PageDib *bitmap = nullptr;
    bool placeholder = false;
};

/// Gray value of the space between and around the pages (white, like paper).
inline constexpr std::uint8_t kSpreadFill = 255;
/// Gray values of a placeholder's field and of its frame and diagonals.
inline constexpr std::uint8_t kPlaceholderField = 224;
inline constexpr std::uint8_t kPlaceholderLine = 128;

/// The spread's picture, `layout.extent` in size, gray palette; null for an empty layout.
/// Throws tiff_except when the size is beyond the bitmap limit. A bitmap that is not 8 bits or
/// not the size of its rectangle is drawn as a placeholder.
std::unique_ptr<PageDib> ComposeSpread(const SpreadLayout &layout, SpreadSlot left, SpreadSlot right);
