#pragma once
// IndexFile: a key-index section of a master file (author, call sign or date order): a count K
// and K record offsets. Loaded once, on first use.

#include "index_kind.h"

#include <cstdint>

class MasterFile;
class Rec;

class IndexFile {
public:
    IndexFile(MasterFile &master, IndexKind kind)
        : m_master(master)
        , m_kind(kind)
    {
    }

    IndexKind Kind() const { return m_kind; }
    MasterFile &Master() const { return m_master; }
    std::int32_t Count();
    /// The record offset of entry i; throws dbxmsg when i is outside [0, Count()).
    std::int32_t RecordOffset(std::int32_t i);
    /// The record offset of entry i, read from the mapped file without moving its position (so
    /// several threads may read at once); only after Count(), for 0 <= i < Count().
    std::int32_t RecordOffsetAt(std::int32_t i) const;
    /// Reads the record of entry i into `rec`; the result of Rec::Parse.
    bool ReadRecord(std::int32_t i, Rec &rec);
    /// Forgets the section's place and count (its master file was opened again).
    void Unload() { m_loaded = false; }

private:
    void Load();

    MasterFile &m_master;
    IndexKind m_kind;
    std::int32_t m_count = 0;
    std::int64_t m_sectionOffset = 0;
    bool m_loaded = false;
};

/// Reads the record at `offset` (relative to the records section) into `rec`. Throws dbxmsg
/// when the offset lies outside the records section; otherwise returns Rec::Parse's answer.
bool ReadRecordAt(MasterFile &master, std::int32_t offset, Rec &rec);
/// ReadRecordAt without moving the file's position, so several threads may read at once; the
/// file must be open.
bool ParseRecordAt(const MasterFile &master, std::int32_t offset, Rec &rec);
