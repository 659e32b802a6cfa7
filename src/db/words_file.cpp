/*
 * Walks a master file's sorted word index and reads the records its entries point to. One shared
 * reader holds the binding, the section layout and the last entry read, while each search keeps
 * its own key word and position. A search binds the reader, loads the layout, finds its start
 * through Compare, then steps forward entry by entry. Because the reader is shared, starting a
 * search on another publication redirects those still under way.
 */
#include "words_file.h"

#include "catalogue.h"
#include "galloping_search.h"
#include "index_file.h"
#include "master_file.h"
#include "publication.h"
#include "rec.h"
#include "text_line.h"
#include "word_root_table.h"
#include "word_section.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::string_view kSection = "word index";
}

WordsFile &WordsFile::Instance()
{
    static WordsFile reader;
    return reader;
}

void WordsFile::Reset()
{
    *this = WordsFile();
}

void WordsFile::Bind(MasterFile &master)
{
    m_master = &master;
    // Dropped even for the same master, so the next Load reads the header again; until then the
    // zero count makes NextEntry and RecordOffsetAt refuse.
    m_loaded = false;
    m_count = 0;
    m_width = 0;
}

void WordsFile::Load()
{
    if (m_loaded || !m_master)
        return;
    MasterFile &f = *m_master;
    f.EnsureOpen();
    m_sectionOffset = f.WordIndexOffset();
    const WordSection section = ReadWordSection(f, kSection, m_sectionOffset);
    m_count = section.count;
    m_width = section.width;
    m_entryStart = section.entryStart;
    m_loaded = true;
}

void WordsFile::ReadEntry(std::int32_t i)
{
    MasterFile &f = *m_master;
    f.EnsureOpen();
    f.Seek(m_entryStart + std::int64_t(i) * (std::int64_t(m_width) + 4));
    m_recordOffset = f.ReadInt(kSection);
    // ReadInt has moved past the number, so Tell is at the word's first byte.
    const char *word = reinterpret_cast<const char *>(f.Bytes().data()) + f.Tell();
    m_word.assign(word, strnlen(word, static_cast<std::size_t>(m_width)));
}

std::int32_t WordsFile::RecordOffsetAt(std::int32_t i) const
{
    if (!m_master || !m_loaded || i < 0 || i >= m_count)
        return -1;
    const auto bytes = m_master->Bytes();
    // With width 12 an entry takes 16 bytes, so entry 3 starts 48 bytes after m_entryStart.
    const std::int64_t at = m_entryStart + std::int64_t(i) * (std::int64_t(m_width) + 4);
    if (at < 0 || at + 4 > static_cast<std::int64_t>(bytes.size()))
        return -1;
    return LittleEndianInt32(bytes.data() + at);
}

std::string_view WordsFile::WordAt(std::int32_t i) const
{
    // Load checked that every entry lies in the file.
    const char *w = reinterpret_cast<const char *>(m_master->Bytes().data()) + m_entryStart
        + std::int64_t(i) * (std::int64_t(m_width) + 4) + 4;
    return { w, strnlen(w, static_cast<std::size_t>(m_width)) };
}

int WordsFile::CompareWordAt(std::int32_t i, std::string_view word) const
{
    const char *w = reinterpret_cast<const char *>(m_master->Bytes().data()) + m_entryStart
        + std::int64_t(i) * (std::int64_t(m_width) + 4) + 4;
    return ComparePaddedWord(w, static_cast<std::size_t>(m_width), word);
}

std::int32_t WordsFile::UpperBound(std::string_view word, std::int32_t from) const
{
    // Count() is also 0 while unloaded, so this still means "no such entry".
    if (!m_master || !m_loaded)
        return 0;
    // Galloping from `from` first: a word's entries are usually few.
    return GallopToFirst(
        std::max<std::int32_t>(from, 0), m_count, [&](std::int32_t i) { return CompareWordAt(i, word) > 0; });
}

int RecWordSearch::Compare(std::int32_t index)
{
    return WordsFile::Instance().CompareWordAt(index, m_word);
}

bool RecWordSearch::ReadCurrent(Rec &rec)
{
    WordsFile &words = WordsFile::Instance();
    // A record that fails to parse still counts as read: the walk goes on, and RecordParsed tells
    // the caller.
    m_parsed = ReadRecordAt(*words.Master(), words.EntryRecordOffset(), rec);
    return true;
}

bool RecWordSearch::FirstEntry(Publication *publication)
{
    if (!publication) {
        Catalogue &catalogue = Catalogue::Instance();
        if (catalogue.Empty()) {
            m_current = -1;
            return false;
        }
        publication = &catalogue.At(0);
    }
    WordsFile &words = WordsFile::Instance();
    words.Bind(publication->Master());
    // Must precede Search, whose Compare calls test entries against m_word byte by byte.
    m_word = ToUpperAscii(m_word);
    words.Load();
    const std::int32_t n = words.Count();
    const std::int32_t i = Search(0, n);
    if (i < 0 || i >= n) {
        m_current = -1;
        return false;
    }
    m_current = i;
    words.ReadEntry(m_current);
    return true;
}

// Stops at the end of the index, not of the key word's entries; a caller wanting those alone must
// compare EntryWord or stop at UpperBound.
bool RecWordSearch::NextEntry()
{
    WordsFile &words = WordsFile::Instance();
    if (m_current < 0 || m_current >= words.Count() - 1 || !words.Master())
        return false;
    ++m_current;
    words.ReadEntry(m_current);
    return true;
}

bool RecWordSearch::First(Rec &rec, Publication *publication)
{
    if (!FirstEntry(publication))
        return false;
    return ReadCurrent(rec);
}

bool RecWordSearch::Next(Rec &rec)
{
    if (!NextEntry())
        return false;
    return ReadCurrent(rec);
}

void ResetWordIndexState()
{
    // This resets the stop list as well, leaving just the reader's binding to clear.
    WordRootTable::Reset();
    WordsFile::Instance().Reset();
}
