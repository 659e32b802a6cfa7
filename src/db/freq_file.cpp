/*
 * Looks words up in a master file's fixed-width entries, which are sorted by word. The public
 * calls load the section's geometry once; a lookup then stores its key in a member, lets the
 * inherited search call Compare on the mapped bytes, and reads the resulting entry to confirm it.
 */
#include "freq_file.h"

#include "master_file.h"
#include "word_section.h"

#include <cstring>

namespace {
constexpr std::string_view kSection = "frequency section";
}

void FreqFile::Load()
{
    if (m_loaded)
        return;
    m_master.EnsureOpen();
    const std::int64_t offset = m_master.FrequencyOffset();
    // Offset 0 stands for no section: the count stays 0 and later calls return at once.
    if (offset == 0) {
        m_loaded = true;
        return;
    }
    const WordSection section = ReadWordSection(m_master, kSection, offset);
    m_count = section.count;
    m_width = section.width;
    m_entryStart = section.entryStart;
    m_present = true;
    m_loaded = true;
}

std::int32_t FreqFile::Count()
{
    Load();
    return m_count;
}

void FreqFile::ReadEntry(std::int32_t i)
{
    m_master.EnsureOpen();
    // An entry is a 4-byte frequency plus the padded word, so with width 6 entry 3 starts 30 bytes
    // after the first.
    m_master.Seek(m_entryStart + std::int64_t(i) * (std::int64_t(m_width) + 4));
    m_scratch.frequency = m_master.ReadInt(kSection);
    const auto bytes = m_master.Bytes();
    const std::int64_t at = m_master.Tell();
    const char *word = reinterpret_cast<const char *>(bytes.data()) + at;
    m_scratch.word.assign(word, strnlen(word, static_cast<std::size_t>(m_width)));
}

Freq FreqFile::Entry(std::int32_t i)
{
    Load();
    if (i < 0 || i >= m_count)
        return {};
    ReadEntry(i);
    return m_scratch;
}

int FreqFile::Compare(std::int32_t index)
{
    // Straight from the mapped entry: Load checked that every entry lies in the file.
    const char *word = reinterpret_cast<const char *>(m_master.Bytes().data()) + m_entryStart
        + std::int64_t(index) * (std::int64_t(m_width) + 4) + 4;
    return ComparePaddedWord(word, static_cast<std::size_t>(m_width), m_key);
}

std::int32_t FreqFile::Frequency(std::string_view root)
{
    Load();
    if (!m_present || m_count == 0)
        return 0;
    m_key.assign(root);
    const std::int32_t i = Search(0, m_count);
    if (i < 0 || i >= m_count)
        return 0;
    ReadEntry(i);
    // The index found is not proof of a match; a different word there gives 0.
    return m_scratch.word == m_key ? m_scratch.frequency : 0;
}
