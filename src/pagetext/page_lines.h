#pragma once
// The lines of a page's text in reading order, each with its box and whether it starts a block,
// for the text given back to the user (plain text, ALTO, the viewer's copy). Pages indexed in
// format version 2 keep the lines the recogniser found; version 1 pages have their lines rebuilt
// from the word boxes.

#include "page_text.h"

#include <cstdint>
#include <vector>

class PageTextIndex;

struct PageLine {
    WordBox box; ///< the union of its words' boxes
    bool blockStart = false; ///< the first line of a block
    std::vector<PageWord> words; ///< left to right, as read
};

/// Sets lineStart and blockStart of words in reading order from their boxes: a word starts a
/// line when it lies beside no part of the line so far or lies left of the word before it; a
/// line starts a block when it lies above the line before it (the next column) or below it by
/// more than a line's height.
void MarkLinesFromBoxes(std::vector<PageWord> &words);

/// The words grouped into lines by their lineStart marks (the first word starts a line and a
/// block whatever its marks say).
std::vector<PageLine> LinesOf(std::vector<PageWord> words);

/// The lines of page `page` (< PageCount()) in reading order: as recognised for a version 2
/// index, rebuilt from the word boxes for version 1. Throws dbxmsg for a damaged word block.
std::vector<PageLine> PageLines(const PageTextIndex &index, std::uint32_t page);
