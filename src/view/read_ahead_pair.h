#pragma once
// ReadAheadPair: the document window's two read-ahead readers, one for the page likely to be
// shown next and one for its partner in the two-page view, each on its own worker thread. It
// remembers what each was asked for, so that both pages of a spread can be read at once
// without asking a reader again for a page it is reading already. No Qt.

#include "page_read_ahead.h"

#include <memory>
#include <string>

class ReadAheadPair {
public:
    /// The page likely to be shown next on the first reader and its partner on the second;
    /// an empty path asks nothing of its reader.
    void ReadNext(const std::string &page, const std::string &partner, const ReadAheadView &view);
    /// Both pages of a spread at once, each on a reader of its own; a page one reader was
    /// asked for already stays with it.
    void ReadSpread(const std::string &page, const std::string &partner, const ReadAheadView &view);
    /// The page read for `path` by either reader (see PageReadAhead::Take), or empty; either
    /// reader forgets having been asked for it.
    ReadAheadPage Take(const std::string &path, bool gray);

private:
    struct Reader {
        std::unique_ptr<PageReadAhead> worker; // made on first need: its thread starts then
        std::string asked; // what it was last asked for and has not yet given
    };
    void Ask(Reader &reader, const std::string &path, const ReadAheadView &view);
    /// The reader last asked for `path`, or null.
    Reader *AskedFor(const std::string &path);

    Reader m_next;
    Reader m_partner;
};
