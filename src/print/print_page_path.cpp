/*
 * Joins root and name with a single slash between them, converting the name from Latin-1 to UTF-8
 * but copying the root's bytes unconverted.
 */
#include "print_page_path.h"

std::string PrintPagePath(const std::string &root, const std::string &relativeName)
{
    std::string path = root;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    path += '/';
    std::size_t start = 0;
    while (start < relativeName.size() && (relativeName[start] == '/' || relativeName[start] == '\\'))
        ++start;
    for (std::size_t i = start; i < relativeName.size(); ++i) {
        const auto c = static_cast<unsigned char>(relativeName[i]);
        if (c == '\\') {
            path += '/';
        } else if (c < 0x80) {
            path += static_cast<char>(c);
        } else {
            // The top two bits go into the first byte and the lower six into the second: 0xE9
            // becomes 0xC3 0xA9.
            path += static_cast<char>(0xC0 | (c >> 6));
            path += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return path;
}
