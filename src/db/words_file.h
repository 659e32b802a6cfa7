#pragma once
// The word index of a master file: (record offset, word of W bytes) entries sorted by word, so
// the records of one root word are consecutive. WordsFile is the program-wide reader, rebound
// to the publication a word search visits; RecWordSearch walks it from the first entry of a
// key word.

#include "bin_search.h"

#include <cstdint>
#include <string>
#include <string_view>

class MasterFile;
class Publication;
class Rec;

class WordsFile {
public:
    /// The one word index reader of the program.
    static WordsFile &Instance();

    /// Binds the reader to a master file (unloaded until the next Load).
    void Bind(MasterFile &master);
    MasterFile *Master() const { return m_master; }
    /// Reads N and W of the bound master file's word index; throws dbxmsg when they do not fit
    /// in the file.
    void Load();

    std::int32_t Count() const { return m_count; }
    std::int32_t Width() const { return m_width; }
    /// Reads entry i into the last-entry fields (0 <= i < Count()).
    void ReadEntry(std::int32_t i);
    std::int32_t EntryRecordOffset() const { return m_recordOffset; }
    /// The record offset of entry i without reading the entry (a look ahead for prefetching);
    /// -1 when entry i is not in the file.
    std::int32_t RecordOffsetAt(std::int32_t i) const;
    const std::string &EntryWord() const { return m_word; }
    /// The word of entry i, a view into the mapped file (loaded, 0 <= i < Count()).
    std::string_view WordAt(std::int32_t i) const;
    /// The word of entry i compared with `word` (loaded, 0 <= i < Count()).
    int CompareWordAt(std::int32_t i, std::string_view word) const;
    /// The first entry at or after `from` whose word sorts after `word` (Count() when none):
    /// where the entries of `word` end, when `from` is one of them or before them.
    std::int32_t UpperBound(std::string_view word, std::int32_t from) const;

    /// Unbinds (tests).
    void Reset();

private:
    WordsFile() = default;
    MasterFile *m_master = nullptr;
    bool m_loaded = false;
    std::int64_t m_sectionOffset = 0;
    std::int64_t m_entryStart = 0;
    std::int32_t m_count = 0;
    std::int32_t m_width = 0;
    std::int32_t m_recordOffset = 0;
    std::string m_word;
};

class RecWordSearch : public BinSearch {
public:
    explicit RecWordSearch(std::string word = {})
        : m_word(std::move(word))
    {
    }

    void SetWord(std::string word) { m_word = std::move(word); }
    const std::string &Word() const { return m_word; }
    std::int32_t CurrentEntry() const { return m_current; }
    /// Whether the record read by the last First/Next parsed (a damaged line leaves `rec` as
    /// it was).
    bool RecordParsed() const { return m_parsed; }

    /// Binds the word index reader to `publication` (the first of the catalogue when null),
    /// finds the first entry at or after the key word (upper case) and reads its record into
    /// `rec`. False when every entry sorts before the key.
    bool First(Rec &rec, Publication *publication);
    /// The next entry's record; false after the last one.
    bool Next(Rec &rec);
    /// First and Next without reading the record: the entry is in WordsFile::Instance().
    bool FirstEntry(Publication *publication);
    bool NextEntry();

    int Compare(std::int32_t index) override;

private:
    bool ReadCurrent(Rec &rec);

    std::string m_word;
    std::int32_t m_current = -1;
    bool m_parsed = false;
};

/// Forgets the program-wide word index state: the word-root table and its file, the stop list
/// and the word index reader's binding (tests, between fixtures).
void ResetWordIndexState();
