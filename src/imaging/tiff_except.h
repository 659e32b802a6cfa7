#pragma once
// The exception of the page readers (TIFF and JPEG) and the page object. It carries one text,
// copied when thrown, that the windows show to the user as is.

#include <stdexcept>
#include <string>

class tiff_except : public std::runtime_error {
public:
    explicit tiff_except(const std::string &text)
        : std::runtime_error(text)
    {
    }
    /// The message text.
    const char *why() const noexcept { return what(); }
};
