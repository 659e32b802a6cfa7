#pragma once
// The texts that say where the reader is: the main window's caption, the page view's
// accessible description and the status bar's page count. Plain functions of what the page
// state knows (publication, issue, page label, page count) and what the window knows (file
// name, zoom), so each text can be checked on its own.

#include <string>

/// Where the page shown sits, as the page state fills it in; empty fields are unknown.
struct PagePlace {
    std::string publication; ///< short name, e.g. "MAG"
    std::string issue; ///< e.g. "March 1995"
    std::string pageLabel; ///< the printed label, e.g. "45"
    int pageCount = 0; ///< pages of the issue; 0 when unknown
    int pageOrdinal = 0; ///< the page's place in the issue from 1 (labels need not count from 1); 0 when unknown
    friend bool operator==(const PagePlace &, const PagePlace &) = default;
};

/// "MAG, March 1995, page 45 (120 %) - Scrib". Known parts only; without any, the file name
/// stands for them; the zoom shows when it is known (> 0) and something is shown. Nothing
/// shown: "Scrib". Always begins or ends so that a search for "^Scrib" or "- Scrib$" finds it.
std::string CaptionText(const PagePlace &place, const std::string &fileName, int zoomPercent);

/// The page view's accessible description: "MAG, March 1995, page 45", the file name when the
/// place is unknown, "No page" when nothing is shown.
std::string PageDescriptionText(const PagePlace &place, const std::string &fileName);

/// For the status bar: "Page 5 of 120" when the label is the page's place in the issue (or the
/// place is unknown), else the label and the place, "Page 3 (5 of 24)"; "" without a label or a
/// count.
std::string PageOfTotalText(const PagePlace &place);
