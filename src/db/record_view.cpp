#include "record_view.h"

#include "master_file.h"
#include "rec.h"
#include "text_line.h"

#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
std::int16_t To16(std::int64_t v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// ParseInt32, with the usual field (one to nine digits and nothing else) converted here: a
// date walk converts two numbers of every record.
std::int32_t FieldInt32(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return ParseInt32(text);
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return ParseInt32(text);
        value = value * 10 + (c - '0');
    }
    return value;
}
} // namespace

bool RecordView::Parse(std::int32_t recordOffset, std::string_view text, bool numbers)
{
    const char *begin = text.data();
    const std::size_t available = text.size();
    // One pass finds the line end (the first LF or CR: cutting at the first LF and then at the
    // first CR comes to the same) and the field boundaries, 64 and then 16 bytes at a time. The positions
    // of the ten tabs are left uninitialised (zeroing them cost more than the scan); only the
    // first `n` are read.
    constexpr std::size_t kTabs = Rec::kFieldCount - 1;
    std::size_t tabPositions[kTabs];
    std::size_t n = 0;
    const auto tabAt = [&](std::size_t i) {
        if (n == kTabs)
            return false; // a twelfth field
        tabPositions[n++] = i;
        return true;
    };
    std::size_t i = 0;
    bool ended = false;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    // The tab mask and the line-end mask of 16 bytes.
    const auto masks = [&](const char *at, unsigned &tabs, unsigned &ends) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab)));
        ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    };
    // The tabs before the line end at `base`, in ascending order; false for a twelfth field.
    const auto takeTabs = [&](std::size_t base, std::uint64_t tabs) {
        for (; tabs; tabs &= tabs - 1)
            if (!tabAt(base + static_cast<std::size_t>(__builtin_ctzll(tabs))))
                return false;
        return true;
    };
    // 64 bytes at a time first: a record line is about 200 bytes, and one mask of 64 bits per
    // step takes a branch (and its mispredictions) a quarter as often as one of 16.
    for (; i + 64 <= available; i += 64) {
        std::uint64_t tabs = 0;
        std::uint64_t ends = 0;
        for (int k = 0; k < 4; ++k) {
            unsigned t = 0;
            unsigned e = 0;
            masks(begin + i + 16 * static_cast<std::size_t>(k), t, e);
            tabs |= std::uint64_t { t } << (16 * k);
            ends |= std::uint64_t { e } << (16 * k);
        }
        if (ends)
            tabs &= (ends & (~ends + 1)) - 1;
        if (!takeTabs(i, tabs))
            return false;
        if (ends) {
            i += static_cast<std::size_t>(__builtin_ctzll(ends));
            ended = true;
            break;
        }
    }
    for (; !ended && i + 16 <= available; i += 16) {
        unsigned tabs = 0;
        unsigned ends = 0;
        masks(begin + i, tabs, ends);
        if (ends)
            tabs &= (1u << __builtin_ctz(ends)) - 1;
        if (!takeTabs(i, tabs))
            return false;
        if (ends) {
            i += static_cast<std::size_t>(__builtin_ctz(ends));
            ended = true;
            break;
        }
    }
#endif
    for (; !ended && i < available; ++i) {
        const char c = begin[i];
        if (c == '\n' || c == '\r')
            break;
        if (c == '\t' && !tabAt(i))
            return false;
    }
    if (n != kTabs)
        return false;
    // Field k runs from after tab k-1 to tab k (the last one to the line end).
    const auto field = [&](std::size_t k) {
        const std::size_t from = k == 0 ? 0 : tabPositions[k - 1] + 1;
        const std::size_t to = k == kTabs ? i : tabPositions[k];
        return std::string_view(begin + from, to - from);
    };
    offset = recordOffset;
    if (numbers) {
        year = FieldInt32(field(1));
        month = To16(FieldInt32(field(2)));
    }
    title = field(5);
    column = field(6);
    lastName = field(7);
    firstName = field(8);
    callSign = field(9);
    keywords = field(10);
    end = begin + available;
    return true;
}

std::int64_t RecordView::Position(const MasterFile &master, std::int32_t recordOffset)
{
    const std::int64_t records = master.RecordsOffset();
    const std::int64_t at = records + recordOffset;
    if (records < 0 || recordOffset < 0 || at >= master.Size())
        master.FormatError(
            "records section", at, "record offset " + std::to_string(recordOffset) + " outside the file");
    return at;
}

bool RecordView::Read(const MasterFile &master, std::int32_t recordOffset, bool numbers)
{
    const std::int64_t at = Position(master, recordOffset);
    const char *begin = reinterpret_cast<const char *>(master.Bytes().data()) + at;
    return Parse(recordOffset, { begin, static_cast<std::size_t>(master.Size() - at) }, numbers);
}
