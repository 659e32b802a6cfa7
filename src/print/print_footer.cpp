/*
 * Joins the parts of the footer line in a fixed order; an empty label or short name leaves its
 * comma standing.
 */
#include "print_footer.h"

#include "rec.h"

std::string FooterText(const std::string &pageLabel, const std::string &shortName, std::int32_t month,
    std::int32_t year, const std::string &publisher)
{
    return "Page " + pageLabel + ", " + shortName + ", " + Rec::MonthNameOf(month) + " " + std::to_string(year)
        + ", published by " + (publisher.empty() ? std::string(kDefaultPublisher) : publisher);
}
