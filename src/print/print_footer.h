#pragma once
// The one-line footer printed under every page image.

#include <cstdint>
#include <string>

/// The publisher named when the publication gives none.
inline constexpr char kDefaultPublisher[] = "The Veldmark Publishing Guild, Inc.";

/// "Page %s, %s, %s %d, published by %s": the page label, the publication's short name, the
/// month's name (the number for a month outside 1 to 12), the year and the publisher (the
/// default text when empty).
std::string FooterText(const std::string &pageLabel, const std::string &shortName, std::int32_t month,
    std::int32_t year, const std::string &publisher);
