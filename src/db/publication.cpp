/*
 * Answers questions about one magazine title from its master file: names, discs per year, issues
 * and their pages. The names open the master on demand, while disc and issue queries go through
 * LoadContents, which parses the contents section and fills one issue vector plus a table of
 * years. That table holds raw pointers into the vector's issues, chained per year, so both must
 * live and change together. ReopenIfChanged drops the index and frequency data but leaves the
 * contents as they are.
 */
#include "publication.h"

#include "text_line.h"
#include "words_file.h"
#include "xmsg.h"

#include <cstring>

// The readers are built from *m_master, so m_master has to stay declared ahead of them in the
// class: members are initialized in declaration order.
Publication::Publication(std::string fileName)
    : m_master(std::make_unique<MasterFile>(std::move(fileName)))
    , m_authorIndex(*m_master, IndexKind::Author)
    , m_callSignIndex(*m_master, IndexKind::CallSign)
    , m_dateIndex(*m_master, IndexKind::Date)
    , m_freqFile(*m_master)
{
}

const std::string &Publication::ShortName()
{
    m_master->EnsureOpen();
    return m_master->ShortName();
}

const std::string &Publication::Title()
{
    m_master->EnsureOpen();
    return m_master->Title();
}

const std::string &Publication::Publisher()
{
    m_master->EnsureOpen();
    return m_master->Publisher();
}

bool Publication::ReopenIfChanged()
{
    if (!m_master->ChangedOnDisk())
        return false;
    m_authorIndex.Unload();
    m_callSignIndex.Unload();
    m_dateIndex.Unload();
    m_freqFile.Unload();
    // The words reader is one shared instance and may serve another publication, so it is bound
    // again only when it currently uses this master.
    WordsFile &words = WordsFile::Instance();
    if (words.Master() == m_master.get())
        words.Bind(*m_master);
    m_master->Close();
    m_master->Open();
    return true;
}

std::optional<std::string> NormalizeIssueDirectory(std::string_view directory)
{
    std::string out(directory);
    for (char &c : out)
        if (c == '\\')
            c = '/';
    if (out.size() >= 2 && out[1] == ':')
        return std::nullopt;
    std::size_t start = out.find_first_not_of('/');
    out.erase(0, start == std::string::npos ? out.size() : start);
    // Reject any ".." component.
    std::size_t pos = 0;
    // Components are compared whole, so "1987/../X" is refused while "..X" passes. The <= lets an
    // empty last component through the loop once, which substr allows at pos == size.
    while (pos <= out.size()) {
        std::size_t slash = out.find('/', pos);
        if (slash == std::string::npos)
            slash = out.size();
        if (std::string_view(out).substr(pos, slash - pos) == "..")
            return std::nullopt;
        pos = slash + 1;
    }
    return out;
}

void Publication::LoadContents()
{
    if (m_contentsLoaded)
        return;
    m_master->EnsureOpen();
    // Without a contents section the loaded flag stays false, so the offset is looked at again on
    // the next call.
    if (m_master->ContentsOffset() < 1)
        return;
    ReadContents();
}

void Publication::ReadContents()
{
    MasterFile &f = *m_master;
    constexpr std::string_view kDisks = "contents section, disk table";
    constexpr std::string_view kIssues = "contents section, issue table";
    f.SeekSection(kDisks, f.ContentsOffset(), 4);
    // Negative disk and sequence counts read no entries.
    const std::int32_t diskCount = f.ReadCount(kDisks, 16, MasterFile::NegativeCount::ReadsNone);
    for (std::int32_t i = 0; i < diskCount; ++i) {
        const std::int32_t year = f.ReadInt(kDisks);
        std::array<char, 12> label {};
        if (f.Read(std::as_writable_bytes(std::span(label))) != label.size())
            f.FormatError(kDisks, f.Tell(), "truncated label");
        // A label may fill all 12 bytes without a terminating zero, hence the bounded length.
        std::string text(label.data(), strnlen(label.data(), label.size()));
        // Year 0 names the all-years disc. Other years index the table by their distance from 1900
        // (1987 goes to slot 87), and a label for a year outside 1900 to 2049 is dropped.
        if (year == 0)
            m_allYears.label = std::move(text);
        else if (InYearRange(year))
            m_years[static_cast<std::size_t>(year - kFirstYear)].label = std::move(text);
    }

    // An issue entry takes at least 12 bytes of numbers and a line end.
    const std::int32_t issueCount = f.ReadCount(kIssues, 13);
    // The issue array exists from here on: a failure further on keeps the issues read so far,
    // and the load is not repeated. One before this point (in the disk table) is met again on
    // the next call instead of passing for a publication without discs and issues.
    m_contentsLoaded = true;
    m_parts.reserve(static_cast<std::size_t>(issueCount));
    for (std::int32_t i = 0; i < issueCount; ++i) {
        const std::int64_t at = f.Tell();
        const std::int32_t year = f.ReadInt(kIssues);
        const std::int32_t month = f.ReadInt(kIssues);
        const std::int32_t sequenceCount = f.ReadCount(kIssues, 13, MasterFile::NegativeCount::ReadsNone);
        const std::string line = f.ReadLine(kIssues);
        // The dereference further down relies on FormatError not returning when the directory was
        // refused.
        auto directory = NormalizeIssueDirectory(TrimLine(line));
        if (!directory)
            f.FormatError(kIssues, at, "issue directory leaves the disc root");
        auto part = std::make_unique<Part>(year, month, std::move(*directory));
        for (std::int32_t s = 0; s < sequenceCount; ++s) {
            const std::int64_t seqAt = f.Tell();
            const std::int32_t count = f.ReadInt(kIssues);
            const std::int32_t firstLabel = f.ReadInt(kIssues);
            const std::int32_t fileBase = f.ReadInt(kIssues);
            const std::string prefix(TrimLine(f.ReadLine(kIssues)));
            if (!part->AppendSequence(count, firstLabel, fileBase, prefix))
                f.FormatError(kIssues, seqAt, "impossible page sequence");
        }
        // The issue joins the list only after its last sequence was read, so a failure midway
        // leaves no half-filled issue behind. The raw pointer stays valid as the vector grows,
        // because the vector moves the owning pointers and not the issues.
        Part *raw = part.get();
        m_parts.push_back(std::move(part));
        if (InYearRange(year)) {
            DiskEntry &entry = m_years[static_cast<std::size_t>(year - kFirstYear)];
            raw->SetNextInYear(entry.issues);
            entry.issues = raw;
        }
    }
}

Publication::DiskEntry *Publication::EntryFor(std::int32_t year)
{
    LoadContents();
    // A labelled all-years disc takes over every year, so DiskLabel and the present flag then
    // share one entry whichever year is asked for. Without that label, a year outside the table
    // has no entry.
    if (year == 0 || !m_allYears.label.empty())
        return &m_allYears;
    if (InYearRange(year))
        return &m_years[static_cast<std::size_t>(year - kFirstYear)];
    return nullptr;
}

std::optional<std::string> Publication::DiskLabel(std::int32_t year)
{
    DiskEntry *entry = EntryFor(year);
    if (!entry)
        return std::nullopt;
    if (entry == &m_allYears)
        return entry->label;
    if (entry->label.empty())
        return std::nullopt;
    return entry->label;
}

bool Publication::IsDiskPresent(std::int32_t year)
{
    const DiskEntry *entry = EntryFor(year);
    return entry && entry->present;
}

void Publication::SetDiskPresent(std::int32_t year, bool present)
{
    if (DiskEntry *entry = EntryFor(year))
        entry->present = present;
}

// Should two issues share year and month, a year within the table yields the later one in contents
// order, since its chain is built by prepending. Other years are searched in m_parts and yield the
// earlier one.
const Part *Publication::FindPart(std::int32_t year, std::int32_t month)
{
    LoadContents();
    if (InYearRange(year)) {
        for (const Part *p = m_years[static_cast<std::size_t>(year - kFirstYear)].issues; p; p = p->NextInYear())
            if (p->Month() == month)
                return p;
        return nullptr;
    }
    for (const auto &p : m_parts)
        if (p->Year() == year && p->Month() == month)
            return p.get();
    return nullptr;
}

const std::vector<std::unique_ptr<Part>> &Publication::Parts()
{
    LoadContents();
    return m_parts;
}

const Part *Publication::YearParts(std::int32_t year)
{
    LoadContents();
    return InYearRange(year) ? m_years[static_cast<std::size_t>(year - kFirstYear)].issues : nullptr;
}
