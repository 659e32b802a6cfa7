#pragma once
// Publication: one installed magazine title, standing for one master file. It knows its names,
// which disc holds which year, its issues and their page numbering, and owns the readers of
// its key indexes.

#include "freq_file.h"
#include "index_file.h"
#include "master_file.h"
#include "part.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Publication {
public:
    static constexpr std::int32_t kFirstYear = 1900;
    static constexpr std::int32_t kLastYear = 2049;

    /// From the bare name of a master file (MAG.DAT). Nothing is opened.
    explicit Publication(std::string fileName);
    Publication(const Publication &) = delete;
    Publication &operator=(const Publication &) = delete;

    MasterFile &Master() { return *m_master; }
    const std::string &FileName() const { return m_master->Name(); }

    const std::string &ShortName();
    const std::string &Title();
    const std::string &Publisher();

    /// Only enabled publications are searched and listed in the Columns list.
    bool Enabled = false;

    /// Reads the contents section once (disks, issues, page sequences).
    void LoadContents();

    /// Opens the master file again when it changed since it was opened (another file under
    /// its name, another size or change time, or a read that met a vanished page), forgetting
    /// what was read from the old one except the contents: the issues and their pages stay
    /// as loaded, since the pages shown and the results point into them. Before each search.
    /// True when it reopened.
    bool ReopenIfChanged();

    /// The label of the disc holding `year` (0 = the all-years disc; returned even when empty
    /// for year 0), or none.
    std::optional<std::string> DiskLabel(std::int32_t year);
    bool IsDiskPresent(std::int32_t year);
    void SetDiskPresent(std::int32_t year, bool present);

    /// The issue of that year and month, or null.
    const Part *FindPart(std::int32_t year, std::int32_t month);
    /// Every issue in contents order.
    const std::vector<std::unique_ptr<Part>> &Parts();
    /// The first issue of a year's list (the year's issues in reverse contents order), or null.
    const Part *YearParts(std::int32_t year);

    IndexFile &AuthorIndex() { return m_authorIndex; }
    IndexFile &CallSignIndex() { return m_callSignIndex; }
    IndexFile &DateIndex() { return m_dateIndex; }
    /// The frequency section reader of this publication's title words.
    FreqFile &Frequencies() { return m_freqFile; }

private:
    struct DiskEntry {
        std::string label;
        bool present = false;
        const Part *issues = nullptr;
    };
    static bool InYearRange(std::int32_t year) { return year >= kFirstYear && year <= kLastYear; }
    DiskEntry *EntryFor(std::int32_t year);
    void ReadContents();

    std::unique_ptr<MasterFile> m_master;
    IndexFile m_authorIndex;
    IndexFile m_callSignIndex;
    IndexFile m_dateIndex;
    FreqFile m_freqFile;
    bool m_contentsLoaded = false;
    std::vector<std::unique_ptr<Part>> m_parts;
    DiskEntry m_allYears;
    std::array<DiskEntry, kLastYear - kFirstYear + 1> m_years;
};

/// Checks the directory text of an issue and turns it into the form used in image paths:
/// backslashes become "/", leading separators are dropped (the text is relative to the disc
/// root either way). None when the text could lead outside the disc root: a ".." component or
/// a drive letter.
std::optional<std::string> NormalizeIssueDirectory(std::string_view directory);
