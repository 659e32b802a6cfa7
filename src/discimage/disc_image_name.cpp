// The disc-image name test, in a file of its own: a program that only tests names (scrib-tool)
// links none of libiso9660 for it.

#include "disc_image.h"

#include <algorithm>
#include <cctype>

bool HasDiscImageSuffix(const std::string &name)
{
    constexpr std::string_view suffix = ".iso";
    return name.size() > suffix.size()
        && std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
            [](char s, char c) { return s == std::tolower(static_cast<unsigned char>(c)); });
}
