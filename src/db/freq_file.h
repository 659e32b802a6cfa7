#pragma once
// FreqFile: the frequency section of one master file: how many records of the publication
// contain a root word. Entries (frequency, word of W bytes) are sorted by word.

#include "bin_search.h"

#include <cstdint>
#include <string>
#include <string_view>

class MasterFile;

/// One frequency entry.
struct Freq {
    std::int32_t frequency = 0;
    std::string word;
};

class FreqFile : public BinSearch {
public:
    explicit FreqFile(MasterFile &master)
        : m_master(master)
    {
    }

    /// The frequency of `root`; 0 when the word is not in the section or there is no section.
    /// A section whose count or width does not fit in the file throws dbxmsg.
    std::int32_t Frequency(std::string_view root);

    /// Entry count (0 without a section).
    std::int32_t Count();
    /// Reads entry i (0 <= i < Count()).
    Freq Entry(std::int32_t i);

    int Compare(std::int32_t index) override;
    /// Forgets the section's place and count (its master file was opened again).
    void Unload()
    {
        m_loaded = false;
        m_present = false;
        m_count = 0;
    }

private:
    void Load();
    void ReadEntry(std::int32_t i);

    MasterFile &m_master;
    bool m_loaded = false;
    bool m_present = false;
    std::int32_t m_count = 0;
    std::int32_t m_width = 0;
    std::int64_t m_entryStart = 0;
    Freq m_scratch;
    std::string m_key;
};
