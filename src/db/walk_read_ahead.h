#pragma once
// WalkReadAhead: reads, for every publication at once, what the start of a search's walks will
// touch, when the master files are not in memory.
//
// From a cold disk a walk waits for each page it touches: the binary searches of the
// frequency section, the word index or a key index are chains of dependent page reads, a
// publication after another, and the records of a walk are read one by one. Here each cold
// publication gets a helper thread that goes the same way (the walking word's frequency and
// entries, or the key's first entry and where it is expected to end) and asks the file for
// the entries' and the records' pages ahead (DatabaseFile::WillNeed), so the chains of the
// publications overlap and a walk's records arrive together. The helpers only read: the walk
// itself is unchanged and decides everything; a helper that goes wrong costs time, never an
// answer. Files found in memory are left alone, and no thread is started for them.

#include "index_kind.h"
#include "master_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class Publication;
struct RecordView;

/// What the walks will look for: the title words' roots (word walks), or the key of a key
/// index as RecSearch compares it.
struct ReadAheadKey {
    IndexKind kind = IndexKind::Word;
    /// Word walks: the roots of the query words, in upper case; the rarest is walked.
    std::vector<std::string> roots;
    /// Key walks: the record against the key (<0: before it), and whether a record lies past
    /// the records the key fits.
    std::function<int(const RecordView &)> compare;
    std::function<bool(const RecordView &)> past;
};

class WalkReadAhead {
public:
    /// Opens the publications' master files (as their walks will) and starts the helpers for
    /// those not in memory. The files must stay open until the object goes.
    WalkReadAhead(const std::vector<Publication *> &publications, ReadAheadKey key);
    /// Waits for the helpers (they only ask for pages; the reads go on without them).
    ~WalkReadAhead();
    WalkReadAhead(const WalkReadAhead &) = delete;
    WalkReadAhead &operator=(const WalkReadAhead &) = delete;

    /// Whether any helper was started (tests).
    bool Started() const { return !m_threads.empty(); }

    /// Whether the start of `master`'s walk for `kind` is in memory: the page its first binary
    /// search starts from.
    static bool InMemory(const MasterFile &master, IndexKind kind);
    /// The pages the start of the walk of `key` in `master` touches, asked for ahead (run by
    /// the helpers; exposed for tests).
    static void ReadAhead(const MasterFile &master, const ReadAheadKey &key);

private:
    ReadAheadKey m_key;
    std::vector<std::thread> m_threads;
};
