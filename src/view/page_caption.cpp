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
    // An issue numbered on through the year (March starting at page 21), or after its covers,
    // has labels that are not places in it: the count goes with the place, beside the label the
    // page field shows.
    const std::string count = std::to_string(place.pageCount);
    if (place.pageOrdinal <= 0)
        return "Page " + place.pageLabel + " of " + count;
    const std::string ordinal = std::to_string(place.pageOrdinal);
    if (ordinal == place.pageLabel)
        return "Page " + ordinal + " of " + count;
    return "Page " + place.pageLabel + " (" + ordinal + " of " + count + ")";
}
