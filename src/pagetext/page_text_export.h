#pragma once
// A page's recognised text given back to the user: plain text (lines in reading order, a blank
// line between blocks) and ALTO 4 (one file per page: TextBlock, TextLine and String elements
// in reading order, positions in pixels of the page image, word confidence as WC, a String's
// alternative readings as ALTERNATIVE).

#include "page_lines.h"

#include <string>
#include <vector>

/// The lines as plain text: the words of a line joined by blanks, each line ended by `newline`,
/// an empty line before every block but the first. Texts are converted from Latin-1 to UTF-8.
std::string PagePlainText(const std::vector<PageLine> &lines, const std::string &newline = "\n");

struct AltoPage {
    std::string imageFile; ///< the page image's file name, as sourceImageInformation
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t ordinal = 1; ///< PHYSICAL_IMG_NR
    std::string label; ///< the printed page label (PRINTED_IMG_NR); empty: none
};

/// The page as an ALTO 4.4 document (UTF-8).
std::string PageAlto(const AltoPage &page, const std::vector<PageLine> &lines);

/// Latin-1 to UTF-8.
std::string Latin1AsUtf8(const std::string &latin1);
