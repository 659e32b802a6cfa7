#pragma once
// PrintDiscs: how a print job finds the disc of the printed issue and where its page files
// are. The viewer asks for a missing disc (CdPrintDiscs); the command line cannot ask anyone.

#include <optional>
#include <string>

class PrintDiscs {
public:
    virtual ~PrintDiscs() = default;
    /// Finds the drive holding the disc labelled `label` (as the database spells it); false
    /// when nothing may be printed (the user cancelled without the disc). No label: the year is
    /// on no disc, which no drive holds (as for page display).
    virtual bool FindDiscForPrinting(const std::optional<std::string> &label) = 0;
    /// The root page paths are formed from (the current CD-ROM drive, as the file system
    /// spells it), or none: the page path is then the image file's relative name alone.
    virtual std::optional<std::string> PrintRoot() const = 0;
};
