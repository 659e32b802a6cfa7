#include "result_sort.h"

#include "publication.h"
#include "rec.h"
#include "rec_search.h"
#include "reclist.h"
#include "worker_pool.h"

#include <QLocale>
#include <QString>

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Case is folded before comparing: a collator's sort keys honour case sensitivity only in some
// back ends, folded text makes them case-insensitive everywhere.
QString FoldedText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
}

// The text order of the results list: the current locale's collation (ICU) of the folded
// texts, or, in the C locale (which has no collation), the order of their UTF-16 code units.
// Keys are byte strings in collated order, so sorting compares bytes.
class TextOrder {
public:
    TextOrder()
    {
        if (QLocale().language() == QLocale::C)
            return;
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open(QLocale().name().toLatin1().constData(), &status);
        if (U_FAILURE(status) && m_collator) {
            ucol_close(m_collator);
            m_collator = nullptr;
        }
    }
    ~TextOrder()
    {
        if (m_collator)
            ucol_close(m_collator);
    }
    TextOrder(const TextOrder &) = delete;
    TextOrder &operator=(const TextOrder &) = delete;

    struct Key {
        QString folded; ///< plain order
        std::string bytes; ///< collated order: the collator's sort key
        bool collated = false; ///< which of the two orders the key is for
    };
    bool Plain() const { return m_collator == nullptr; }
    Key MakeKey(std::string_view text) const
    {
        Key key { FoldedText(text), {}, m_collator != nullptr };
        if (m_collator) {
            const auto *units = reinterpret_cast<const UChar *>(key.folded.utf16());
            const auto length = static_cast<std::int32_t>(key.folded.size());
            // Sort keys rarely exceed three bytes a unit: one call in the usual case.
            key.bytes.resize(static_cast<std::size_t>(length) * 3 + 32);
            auto *out = reinterpret_cast<std::uint8_t *>(key.bytes.data());
            std::int32_t needed
                = ucol_getSortKey(m_collator, units, length, out, static_cast<std::int32_t>(key.bytes.size()));
            if (needed > static_cast<std::int32_t>(key.bytes.size())) {
                key.bytes.resize(static_cast<std::size_t>(needed));
                out = reinterpret_cast<std::uint8_t *>(key.bytes.data());
                needed = ucol_getSortKey(m_collator, units, length, out, needed);
            }
            key.bytes.resize(static_cast<std::size_t>(needed > 0 ? needed - 1 : 0)); // without its terminating zero
        }
        return key;
    }
    static int Compare(const Key &a, const Key &b)
    {
        const int c = a.collated ? a.bytes.compare(b.bytes) : QString::compare(a.folded, b.folded, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    int Compare(std::string_view a, std::string_view b) const { return Compare(MakeKey(a), MakeKey(b)); }

private:
    UCollator *m_collator = nullptr;
};

// The keys of a column in comparison order: 'T' a text, 'N' a number.
struct KeyPart {
    std::string_view text;
    std::int64_t number = 0;
};

constexpr std::size_t kMaxKeyParts = 6;

struct KeyList {
    const char *pattern = "";
    std::array<KeyPart, kMaxKeyParts> parts {};
};

// `title` must outlive the list (it holds the display title).
KeyList KeyParts(int column, std::string_view shortName, const Rec &rec, const std::string &title)
{
    auto t = [](std::string_view s) { return KeyPart { s, 0 }; };
    auto n = [](std::int64_t v) { return KeyPart { {}, v }; };
    switch (column) {
    case kTitleColumn:
        return { "TNN", { t(title), n(rec.Year()), n(rec.Month()) } };
    case kPubColumn:
        return { "TNNNTT",
            { t(shortName), n(rec.Year()), n(rec.Month()), n(rec.StartPageNumber()), t(rec.Column()), t(title) } };
    case kYearColumn:
        return { "NNNTT", { n(rec.Year()), n(rec.Month()), n(rec.StartPageNumber()), t(rec.Column()), t(title) } };
    case kIssueColumn:
        return { "NNNTT", { n(rec.Month()), n(rec.Year()), n(rec.StartPageNumber()), t(rec.Column()), t(title) } };
    case kAuthorColumn:
        return { "TTNNT", { t(rec.LastName()), t(rec.FirstName()), n(rec.Year()), n(rec.Month()), t(title) } };
    case kCallSignColumn:
        return { "TTTNNT",
            { t(rec.CallSign()), t(rec.LastName()), t(rec.FirstName()), n(rec.Year()), n(rec.Month()), t(title) } };
    case kColumnColumn:
        return { "TNNT", { t(rec.Column()), n(rec.Year()), n(rec.Month()), t(title) } };
    default:
        return {};
    }
}

int CompareNumbers(std::int64_t a, std::int64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

const TextOrder &TheTextOrder()
{
    // Collators are dear to make; the locale is fixed for the run.
    thread_local const TextOrder order;
    return order;
}

} // namespace

bool IsSortableColumn(int column)
{
    return column >= 0 && column < kResultColumnCount && column != kPagesColumn;
}

ResultSortState SortAfterHeaderClick(ResultSortState state, int column)
{
    if (!IsSortableColumn(column))
        return state;
    state.descending = column == state.column && !state.descending;
    state.column = column;
    return state;
}

std::string SortDescriptionText(ResultSortState state)
{
    const char *heading = state.column >= 0 && state.column < kResultColumnCount
        ? kResultHeadings[static_cast<std::size_t>(state.column)]
        : "";
    return std::string(state.descending ? "descending" : "ascending") + " " + heading;
}

int CompareResultText(std::string_view a, std::string_view b)
{
    return TheTextOrder().Compare(a, b);
}

int CompareResults(
    ResultSortState state, std::string_view shortNameA, const Rec &a, std::string_view shortNameB, const Rec &b)
{
    if (!IsSortableColumn(state.column))
        return 0;
    const std::string titleA = DisplayTitle(a);
    const std::string titleB = DisplayTitle(b);
    const KeyList ka = KeyParts(state.column, shortNameA, a, titleA);
    const KeyList kb = KeyParts(state.column, shortNameB, b, titleB);
    int c = 0;
    for (std::size_t i = 0; ka.pattern[i] && c == 0; ++i)
        c = ka.pattern[i] == 'T' ? CompareResultText(ka.parts[i].text, kb.parts[i].text)
                                 : CompareNumbers(ka.parts[i].number, kb.parts[i].number);
    return state.descending ? -c : c;
}

struct ResultSortKey::Keys {
    const char *pattern = "";
    std::array<TextOrder::Key, kMaxKeyParts> texts;
    std::array<std::int64_t, kMaxKeyParts> numbers {};

    Keys() = default;
    Keys(int column, std::string_view shortName, const Rec &rec)
    {
        const std::string title = DisplayTitle(rec);
        const KeyList list = KeyParts(column, shortName, rec, title);
        const TextOrder &order = TheTextOrder();
        pattern = list.pattern;
        for (std::size_t i = 0; list.pattern[i]; ++i) {
            if (list.pattern[i] == 'T')
                texts[i] = order.MakeKey(list.parts[i].text);
            else
                numbers[i] = list.parts[i].number;
        }
    }

    int Compare(const Keys &b) const
    {
        for (std::size_t i = 0; pattern[i]; ++i) {
            const int c = pattern[i] == 'T' ? TextOrder::Compare(texts[i], b.texts[i])
                                            : CompareNumbers(numbers[i], b.numbers[i]);
            if (c != 0)
                return c;
        }
        return 0;
    }

    // The leading keys packed so that comparing two prefixes as numbers agrees with Compare
    // whenever they differ: 8 UTF-16 units of a leading text in plain order (zero-padded), or
    // the first two numbers. Zero (always a tie) where no such packing exists.
    std::array<std::uint64_t, 2> Prefix(bool plainText) const
    {
        std::array<std::uint64_t, 2> p {};
        if (pattern[0] == 'N') {
            p[0] = static_cast<std::uint64_t>(numbers[0]) ^ (std::uint64_t { 1 } << 63);
            if (pattern[1] == 'N')
                p[1] = static_cast<std::uint64_t>(numbers[1]) ^ (std::uint64_t { 1 } << 63);
        } else if (pattern[0] == 'T' && plainText) {
            const QString &s = texts[0].folded;
            for (qsizetype i = 0; i < 8; ++i) {
                const std::uint64_t unit = i < s.size() ? s[i].unicode() : 0;
                p[static_cast<std::size_t>(i / 4)] |= unit << (16 * (3 - i % 4));
            }
        } else if (pattern[0] == 'T') {
            const std::string &b = texts[0].bytes;
            for (std::size_t i = 0; i < 16; ++i) {
                const std::uint64_t byte = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
                p[i / 8] |= byte << (8 * (7 - i % 8));
            }
        }
        return p;
    }
};

ResultSortKey::ResultSortKey(int column, std::string_view shortName, const Rec &rec)
    : m_keys(std::make_unique<Keys>(column, shortName, rec))
{
}

ResultSortKey::~ResultSortKey() = default;
ResultSortKey::ResultSortKey(ResultSortKey &&) noexcept = default;
ResultSortKey &ResultSortKey::operator=(ResultSortKey &&) noexcept = default;

int ResultSortKey::Compare(const ResultSortKey &other) const
{
    return m_keys->Compare(*other.m_keys);
}

namespace {
// All keys of a result as one byte string whose byte order is the key-by-key order: a text as
// its collation key and a zero byte (collation keys hold no zero bytes), or in plain order as
// its folded UTF-16 units, each + 1 in two big-endian bytes, and two zero bytes; a number as 8
// big-endian bytes with the sign bit flipped. Compact (one allocation a result) and compared
// with memcmp, so a sort of a million results stays in memory and cache.
void AppendNumber(std::string &out, std::int64_t value)
{
    const auto v = static_cast<std::uint64_t>(value) ^ (std::uint64_t { 1 } << 63);
    for (int shift = 56; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

std::string EncodedKey(int column, std::string_view shortName, const Rec &rec, const TextOrder &order)
{
    const std::string title = DisplayTitle(rec);
    const KeyList list = KeyParts(column, shortName, rec, title);
    std::string out;
    out.reserve(64 + title.size() * 2);
    for (std::size_t i = 0; list.pattern[i]; ++i) {
        if (list.pattern[i] == 'N') {
            AppendNumber(out, list.parts[i].number);
            continue;
        }
        const TextOrder::Key key = order.MakeKey(list.parts[i].text);
        if (key.collated) {
            out += key.bytes;
            out += '\0';
        } else {
            for (QChar unit : key.folded) {
                const unsigned u = unit.unicode() + 1u; // folded Latin-1 never reaches 0xFFFF
                out += static_cast<char>(u >> 8);
                out += static_cast<char>(u & 0xFF);
            }
            out += '\0';
            out += '\0';
        }
    }
    return out;
}

// A stable sort of large arrays on the worker pool: equal slices sorted on their own, then
// merged pairwise (each merge keeps the left slice's element first on ties, so the order is
// the stable sort's). Small arrays are sorted on the caller.
template <class T, class Less> void ParallelStableSort(std::vector<T> &items, const Less &less)
{
    constexpr std::size_t kParallelFrom = 32768;
    WorkerPool &pool = WorkerPool::Shared();
    std::size_t slices = 1;
    while (slices < pool.Threads() + 1 && slices < 16)
        slices *= 2;
    const std::size_t n = items.size();
    if (n < kParallelFrom || slices < 2) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<std::size_t> bounds(slices + 1);
    for (std::size_t i = 0; i <= slices; ++i)
        bounds[i] = n * i / slices;
    const auto at = [](std::vector<T> &v, std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
    pool.ForEach(slices, 1, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            std::stable_sort(at(items, bounds[i]), at(items, bounds[i + 1]), less);
    });
    std::vector<T> other(n);
    std::vector<T> *src = &items, *dst = &other;
    for (std::size_t width = 1; width < slices; width *= 2) {
        const std::size_t merges = slices / (2 * width);
        pool.ForEach(merges, 1, [&](std::size_t from, std::size_t to) {
            for (std::size_t m = from; m < to; ++m) {
                const std::size_t a = bounds[2 * m * width], mid = bounds[(2 * m + 1) * width],
                                  e = bounds[(2 * m + 2) * width];
                std::merge(at(*src, a), at(*src, mid), at(*src, mid), at(*src, e), at(*dst, a), less);
            }
        });
        std::swap(src, dst);
    }
    if (src != &items)
        items.swap(*src);
}
} // namespace

bool SortReclist(RecSearch &search, Reclist &list, ResultSortState state)
{
    if (!IsSortableColumn(state.column))
        return false;
    const std::int32_t count = search.ResultCount();
    std::vector<std::int32_t> &rows = list.Items();
    for (auto r : rows)
        if (r < 0 || r >= count)
            return false;
    const std::int32_t noted = list.Count() > 0 ? list.ItemAt(list.Current()) : -1;

    // One record read per result, however many comparisons the sort makes: each result's keys
    // become one byte string (EncodedKey), made on the search's worker pool from its own
    // record; the files are opened here first, as opening is not for several threads at once.
    // Most comparisons are decided by the strings' first 16 bytes packed into two numbers.
    std::vector<std::string> keys(static_cast<std::size_t>(count));
    std::vector<char> wanted(static_cast<std::size_t>(count));
    std::vector<std::int32_t> todo;
    for (auto r : rows)
        if (!wanted[static_cast<std::size_t>(r)]) {
            wanted[static_cast<std::size_t>(r)] = 1;
            todo.push_back(r);
        }
    const Publication *lastOpened = nullptr;
    for (const auto &result : search.Results())
        if (result.publication != lastOpened) {
            result.publication->Master().EnsureOpen();
            lastOpened = result.publication;
        }
    // A record that cannot be read stops the sort with its error, the first in row order.
    std::mutex failureMutex;
    std::size_t failedAt = todo.size();
    std::exception_ptr failure;
    const auto makeKeys = [&](std::size_t from, std::size_t to) {
        const TextOrder &order = TheTextOrder();
        for (std::size_t k = from; k < to; ++k) {
            const std::int32_t r = todo[k];
            try {
                Rec rec;
                Publication *pub = search.ReadResult(r, rec);
                keys[static_cast<std::size_t>(r)] = EncodedKey(
                    state.column, pub ? std::string_view(pub->ShortName()) : std::string_view(), rec, order);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (k < failedAt) {
                    failedAt = k;
                    failure = std::current_exception();
                }
            }
        }
    };
    constexpr std::size_t kPoolFrom = 2048;
    if (todo.size() >= kPoolFrom)
        WorkerPool::Shared().ForEach(todo.size(), 256, makeKeys);
    else
        makeKeys(0, todo.size());
    if (failure)
        std::rethrow_exception(failure);

    struct Row {
        std::array<std::uint64_t, 2> prefix;
        const std::string *key;
        std::int32_t result;
    };
    std::vector<Row> order(rows.size());
    const auto makeRows = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const std::int32_t r = rows[i];
            const std::string &key = keys[static_cast<std::size_t>(r)];
            Row row { {}, &key, r };
            for (std::size_t b = 0; b < 16 && b < key.size(); ++b)
                row.prefix[b / 8] |= std::uint64_t { static_cast<unsigned char>(key[b]) } << (8 * (7 - b % 8));
            order[i] = row;
        }
    };
    if (rows.size() >= kPoolFrom)
        WorkerPool::Shared().ForEach(rows.size(), 4096, makeRows);
    else
        makeRows(0, rows.size());
    const auto compare = [](const Row &a, const Row &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        // Equal first 16 bytes (or shorter strings padded with zeros): the whole strings decide.
        const int c = a.key->compare(*b.key);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    const auto less = [&](const Row &a, const Row &b) {
        const int c = compare(a, b);
        return state.descending ? c > 0 : c < 0;
    };
    ParallelStableSort(order, less);
    for (std::size_t i = 0; i < order.size(); ++i)
        rows[i] = order[i].result;

    std::int32_t current = 0;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (rows[static_cast<std::size_t>(i)] == noted) {
            current = i;
            break;
        }
    list.SetCurrent(current);
    // A million keys take a while to free; the helpers share that too.
    if (keys.size() >= kPoolFrom)
        WorkerPool::Shared().ForEach(keys.size(), 8192, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                std::string().swap(keys[i]);
        });
    return true;
}
