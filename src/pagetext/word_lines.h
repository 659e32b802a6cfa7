#pragma once
// The words of a page put back into lines of text from their boxes, for copying a page's text or
// the words inside a rectangle. A word joins a line when it sits level with one of the line's
// words (their boxes overlap by half the lower one's height) and close beside it (a gap no
// wider than the taller one is high, so the gutter between two columns keeps them apart); the
// words of a line read left to right. A word stored right after another, level with it and to
// its right, continues that word's line across the wide spaces of justified text (up to three
// word heights). Lines keep the order in which their
// first words are stored, which is the recogniser's reading order of the page's blocks.

#include "page_text.h"

#include <cstddef>
#include <string>
#include <vector>

/// The lines of `words`: indexes into `words`, each line left to right, lines in reading order.
std::vector<std::vector<std::size_t>> WordLines(const std::vector<PageWord> &words);

/// The words whose box has its centre inside `area` (page pixels), in their stored order.
std::vector<PageWord> WordsInside(const std::vector<PageWord> &words, const WordBox &area);

/// The text of `words` in reading order: the words of a line separated by one blank, each line
/// ended by a line feed; empty without words.
std::string TextInReadingOrder(const std::vector<PageWord> &words);
