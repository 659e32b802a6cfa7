#include "page_caption.h"

namespace {

std::string Where(const PagePlace &place, const std::string &fileName)
{
    std::string text;
    const auto add = [&text](const std::string &part) {
        if (part.empty())
            return;
        if (!text.empty())
            text += ", ";
        text += part;
    };
    add(place.publication);
    add(place.issue);
    if (!place.pageLabel.empty())
        add("page " + place.pageLabel);
    return text.empty() ? fileName : text;
}

} // namespace

std::string CaptionText(const PagePlace &place, const std::string &fileName, int zoomPercent)
{
    std::string text = Where(place, fileName);
    if (text.empty())
        return "Scrib";
    if (zoomPercent > 0)
        text += " (" + std::to_string(zoomPercent) + " %)";
    return text + " - Scrib";
}

std::string PageDescriptionText(const PagePlace &place, const std::string &fileName)
{
    const std::string text = Where(place, fileName);
    return text.empty() ? "No page" : text;
}

std::string PageOfTotalText(const PagePlace &place)
{
    if (place.pageLabel.empty() || place.pageCount <= 0)
        return {};
    // An issue numbered on through the year (March starting at page 21) has fewer pages than
    // its labels: the count goes with the page's place in the issue.
    const std::string page = place.pageOrdinal > 0 ? std::to_string(place.pageOrdinal) : place.pageLabel;
    return "Page " + page + " of " + std::to_string(place.pageCount);
}
