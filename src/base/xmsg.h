#pragma once
// The message exceptions shared by every layer. Each carries one text that user operations show
// as is.

#include <stdexcept>
#include <string>

/// The message exception: file errors and everything else worth a message.
class xmsg : public std::runtime_error {
public:
    explicit xmsg(const std::string &text)
        : std::runtime_error(text)
    {
    }
    std::string why() const { return what(); }
};

/// A database file whose content is not in the expected format.
class dbxmsg : public xmsg {
public:
    using xmsg::xmsg;
};
