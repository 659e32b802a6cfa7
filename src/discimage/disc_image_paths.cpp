/*
 * Plain string tests and splitting for paths inside an image, with no access to the image itself.
 */
#include "disc_image_paths.h"

#include <algorithm>
#include <cctype>

namespace disc_image_paths {

bool SameName(const std::string &a, const std::string &b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool SafeName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

std::optional<std::vector<std::string>> Components(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, end - start);
        if (part == "." || part == "..")
            return std::nullopt;
        if (!part.empty())
            parts.push_back(std::move(part));
        // Steps past the separator, or past the end to stop the loop; "/MAG//95/" gives "MAG" and
        // "95", and "/" gives an empty list, not none.
        start = end + 1;
    }
    return parts;
}

} // namespace disc_image_paths
