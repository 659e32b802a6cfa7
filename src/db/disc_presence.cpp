/*
 * Asks the caller's predicate about each non-empty disc label, year 0 first and then the year
 * range, and only ever turns presence on.
 */
#include "disc_presence.h"

#include "publication.h"

void MarkDiscsPresent(Publication &pub, const std::function<bool(const std::string &label)> &owned)
{
    auto mark = [&](std::int32_t year) {
        const auto label = pub.DiskLabel(year);
        if (label && !label->empty() && owned(*label))
            pub.SetDiskPresent(year, true);
    };
    mark(0);
    for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year)
        mark(year);
}
