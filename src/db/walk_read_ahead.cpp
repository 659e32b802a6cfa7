#include "walk_read_ahead.h"

#include "bin_search.h"
#include "galloping_search.h"
#include "publication.h"
#include "record_view.h"
#include "word_section.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

// At most this many of a walk's records are asked for ahead: past them the walk's own reading
// has caught up.
constexpr std::int32_t kMostRecords = 1 << 16;
// The bytes of a record line asked for (a line is about 200 bytes).
constexpr std::int64_t kRecordBytes = 256;
// In a dense walk, pages this close are asked for as one range (the pages between read along):
// a request costs more than reading a few pages more. Dense: a page needed in every
// kDenseSpan pages of the span.
constexpr std::int64_t kMergeGap = 4;
constexpr std::int64_t kDenseSpan = 4;
// More helpers than this share the publications.
constexpr std::size_t kMostThreads = 16;

// A word-keyed section as the helpers read it: checked against the file, nothing thrown.
std::optional<WordSection> SectionAt(const MasterFile &master, std::int64_t offset)
{
    const auto bytes = master.Bytes();
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (offset <= 0 || offset > size - 8)
        return std::nullopt;
    const std::int32_t count = LittleEndianInt32(bytes.data() + offset);
    const std::int32_t width = LittleEndianInt32(bytes.data() + offset + 4);
    if (count < 0 || width <= 0 || std::int64_t(count) * (std::int64_t(width) + 4) > size - (offset + 8))
        return std::nullopt;
    return WordSection { count, width, offset + 8 };
}

class LowerBound : public BinSearch {
public:
    explicit LowerBound(std::function<int(std::int32_t)> compare)
        : m_compare(std::move(compare))
    {
    }
    int Compare(std::int32_t index) override { return m_compare(index); }

private:
    std::function<int(std::int32_t)> m_compare;
};

// Asks for the pages of the records at these offsets: each page once, near ones together.
void WillNeedRecords(const MasterFile &master, std::vector<std::int32_t> &offsets)
{
    static const auto pageSize = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    const std::int64_t records = master.RecordsOffset();
    std::vector<std::int64_t> pages;
    pages.reserve(offsets.size() * 2);
    for (const std::int32_t offset : offsets) {
        if (offset < 0 || records < 0)
            continue;
        const std::int64_t at = records + offset;
        pages.push_back(at / pageSize);
        pages.push_back((at + kRecordBytes - 1) / pageSize);
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    // A dense walk (a page in every few of its span) also reads the few pages between: fewer
    // requests. A sparse one reads no more than it needs, which would map resident.
    const bool dense = !pages.empty() && std::int64_t(pages.size()) * kDenseSpan >= pages.back() - pages.front() + 1;
    const std::int64_t gap = dense ? kMergeGap : 1;
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t j = i + 1;
        while (j < pages.size() && pages[j] - pages[j - 1] <= gap)
            ++j;
        master.WillNeed(pages[i] * pageSize, (pages[j - 1] - pages[i] + 1) * pageSize);
        i = j;
    }
}

void ReadAheadWord(const MasterFile &master, const std::vector<std::string> &roots)
{
    const auto bytes = master.Bytes();
    const auto fieldOf = [&](const WordSection &s, std::int32_t i) {
        return reinterpret_cast<const char *>(bytes.data()) + s.EntryAt(i) + 4;
    };
    // The walking word: the rarest of the query's roots, as the walk chooses it.
    std::string_view walking;
    if (const auto freq = SectionAt(master, master.FrequencyOffset())) {
        std::int32_t best = std::numeric_limits<std::int32_t>::max();
        for (const std::string &root : roots) {
            LowerBound search([&](std::int32_t i) {
                return ComparePaddedWord(fieldOf(*freq, i), static_cast<std::size_t>(freq->width), root);
            });
            const std::int32_t i = search.Search(0, freq->count);
            if (i < 0 || ComparePaddedWord(fieldOf(*freq, i), static_cast<std::size_t>(freq->width), root) != 0)
                return; // a word no record has: the walk ends at once
            const std::int32_t f = LittleEndianInt32(bytes.data() + freq->EntryAt(i));
            if (f < best) {
                best = f;
                walking = root;
            }
        }
    } else if (!roots.empty()) {
        walking = roots.front();
    }
    const auto index = SectionAt(master, master.WordIndexOffset());
    if (!index || walking.empty())
        return;
    const auto width = static_cast<std::size_t>(index->width);
    LowerBound search([&](std::int32_t i) { return ComparePaddedWord(fieldOf(*index, i), width, walking); });
    const std::int32_t first = search.Search(0, index->count);
    if (first < 0)
        return;
    const std::int32_t end = GallopToFirst(
        first, index->count, [&](std::int32_t i) { return ComparePaddedWord(fieldOf(*index, i), width, walking) > 0; });
    const std::int32_t last = std::min(end, first + kMostRecords);
    master.WillNeed(index->EntryAt(first), index->EntryAt(last) - index->EntryAt(first));
    std::vector<std::int32_t> offsets;
    for (std::int32_t i = first; i < last; ++i)
        offsets.push_back(LittleEndianInt32(bytes.data() + index->EntryAt(i)));
    WillNeedRecords(master, offsets);
}

std::int64_t KeyIndexOffset(const MasterFile &master, IndexKind kind)
{
    switch (kind) {
    case IndexKind::Author:
        return master.AuthorIndexOffset();
    case IndexKind::CallSign:
        return master.CallSignIndexOffset();
    case IndexKind::Date:
        return master.DateIndexOffset();
    case IndexKind::Word:
        break;
    }
    return master.WordIndexOffset();
}

void ReadAheadKeyIndex(const MasterFile &master, const ReadAheadKey &key)
{
    const auto bytes = master.Bytes();
    const auto size = static_cast<std::int64_t>(bytes.size());
    const std::int64_t offset = KeyIndexOffset(master, key.kind);
    if (offset <= 0 || offset > size - 4 || !key.compare || !key.past)
        return;
    const std::int32_t count = LittleEndianInt32(bytes.data() + offset);
    if (count <= 0 || count > (size - offset - 4) / 4)
        return;
    const auto recordAt
        = [&](std::int32_t i) { return LittleEndianInt32(bytes.data() + offset + 4 + 4 * std::int64_t(i)); };
    RecordView rec;
    LowerBound search([&](std::int32_t i) { return rec.Read(master, recordAt(i)) ? key.compare(rec) : -1; });
    const std::int32_t first = search.Search(0, count);
    if (first < 0)
        return;
    const std::int32_t end
        = GallopToFirst(first, count, [&](std::int32_t i) { return rec.Read(master, recordAt(i)) && key.past(rec); });
    const std::int32_t last = std::min({ count, end + 1, first + kMostRecords });
    master.WillNeed(offset + 4 + 4 * std::int64_t(first), 4 * std::int64_t(last - first));
    std::vector<std::int32_t> offsets;
    for (std::int32_t i = first; i < last; ++i)
        offsets.push_back(recordAt(i));
    WillNeedRecords(master, offsets);
}

} // namespace

bool WalkReadAhead::InMemory(const MasterFile &master, IndexKind kind)
{
    const std::int64_t section = kind == IndexKind::Word ? master.FrequencyOffset() : KeyIndexOffset(master, kind);
    return section <= 0 || master.Resident(section);
}

void WalkReadAhead::ReadAhead(const MasterFile &master, const ReadAheadKey &key)
{
    try {
        if (key.kind == IndexKind::Word)
            ReadAheadWord(master, key.roots);
        else
            ReadAheadKeyIndex(master, key);
    } catch (const std::exception &) {
        // A damaged record on the way: the walk reports it when it gets there.
    }
}

WalkReadAhead::WalkReadAhead(const std::vector<Publication *> &publications, ReadAheadKey key)
    : m_key(std::move(key))
{
    std::vector<const MasterFile *> cold;
    for (Publication *pub : publications) {
        if (!pub)
            continue;
        try {
            pub->Master().EnsureOpen(); // as the walk will
        } catch (const std::exception &) {
            continue; // the walk reports it
        }
        const MasterFile &master = pub->Master();
        if (!InMemory(master, m_key.kind))
            cold.push_back(&master);
    }
    const std::size_t threads = std::min(cold.size(), kMostThreads);
    try {
        for (std::size_t t = 0; t < threads; ++t)
            m_threads.emplace_back([this, cold, t, threads] {
                for (std::size_t i = t; i < cold.size(); i += threads)
                    ReadAhead(*cold[i], m_key);
            });
    } catch (const std::exception &) {
        // No thread to be had: the walks read as they go.
    }
}

WalkReadAhead::~WalkReadAhead()
{
    for (std::thread &t : m_threads)
        t.join();
}
