#pragma once
// PrintMessages: where the printout's messages go (a printer that cannot draw images, a page
// that cannot be read). The viewer shows each in a message box; the command line writes a
// warning line. Printing goes on after each.

#include <string>

class PrintMessages {
public:
    virtual ~PrintMessages() = default;
    /// `text` is UTF-8 (the system's encoding, as exception texts are).
    virtual void Show(const std::string &text) = 0;
};
