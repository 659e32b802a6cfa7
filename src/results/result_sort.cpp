#include "result_sort.h"

#include "publication.h"
#include "rec.h"
#include "rec_search.h"
#include "reclist.h"
#include "text_collator.h"
#include "worker_pool.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Case is folded before comparing: a collator's sort keys honour case sensitivity only in some
// back ends, folded text makes them case-insensitive everywhere. The texts are Latin-1, whose
// simple case folding is A-Z and U+00C0-U+00DE (but the multiplication sign) to their small
// letters, and the micro sign to the Greek small mu.
std::u16string FoldedText(std::string_view text)
{
    std::u16string folded(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        char16_t unit = c;
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            unit = static_cast<char16_t>(c + 0x20);
        else if (c == 0xB5)
            unit = u'\u03BC';
        folded[i] = unit;
    }
    return folded;
}

// The locale that orders texts, as the C library chooses the collation: LC_ALL, else
// LC_COLLATE, else LANG, without its character set and modifier ("en_US.UTF-8" -> "en_US").
// Empty for the C locale, which has no collation.
std::string CollationLocaleName()
{
    std::string_view name;
    for (const char *variable : { "LC_ALL", "LC_COLLATE", "LANG" })
        if (const char *value = std::getenv(variable); value && *value) {
            name = value;
            break;
        }
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    return std::string(name);
}

// Plain order (the C locale) compares the case-folded texts by UTF-16 code unit. Every Latin-1
// character folds to one unit, the same wherever it stands, so a text's key is the rank of
// each character's folded unit among all folded units (from 1, so that a shorter text sorts
// first however the keys are padded): comparing keys bytewise gives the order of the folded
// texts, without building them.
const std::array<unsigned char, 256> &PlainRanks()
{
    static const std::array<unsigned char, 256> ranks = [] {
        std::array<char16_t, 256> folded {};
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            folded[static_cast<std::size_t>(b)] = FoldedText(std::string_view(&c, 1))[0];
        }
        std::array<char16_t, 256> units = folded;
        std::sort(units.begin(), units.end());
        const auto end = std::unique(units.begin(), units.end());
        std::array<unsigned char, 256> r {};
        for (std::size_t b = 0; b < 256; ++b)
            r[b] = static_cast<unsigned char>(std::lower_bound(units.begin(), end, folded[b]) - units.begin() + 1);
        return r;
    }();
    return ranks;
}

// The text order of the results list: the current locale's collation (MakeTextCollator) of the
// folded texts, or, in the C locale (which has no collation), the plain order above. Keys are
// byte strings in that order, so sorting compares bytes.
class TextOrder {
public:
    TextOrder()
    {
        if (const std::string locale = CollationLocaleName(); !locale.empty())
            m_collator = MakeTextCollator(locale);
    }

    struct Key {
        std::string bytes; ///< the collator's sort key, or the plain order's ranks
    };
    Key MakeKey(std::string_view text) const
    {
        Key key;
        if (!m_collator) {
            const auto &ranks = PlainRanks();
            key.bytes.resize(text.size());
            for (std::size_t i = 0; i < text.size(); ++i)
                key.bytes[i] = static_cast<char>(ranks[static_cast<unsigned char>(text[i])]);
            return key;
        }
        key.bytes = m_collator->SortKey(FoldedText(text));
        return key;
    }
    static int Compare(const Key &a, const Key &b)
    {
        const int c = a.bytes.compare(b.bytes);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    int Compare(std::string_view a, std::string_view b) const { return Compare(MakeKey(a), MakeKey(b)); }

private:
    std::unique_ptr<TextCollator> m_collator;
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
    // whenever they differ: the first 16 bytes of a leading text's key (zero-padded), or the
    // first two numbers.
    std::array<std::uint64_t, 2> Prefix() const
    {
        std::array<std::uint64_t, 2> p {};
        if (pattern[0] == 'N') {
            p[0] = static_cast<std::uint64_t>(numbers[0]) ^ (std::uint64_t { 1 } << 63);
            if (pattern[1] == 'N')
                p[1] = static_cast<std::uint64_t>(numbers[1]) ^ (std::uint64_t { 1 } << 63);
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
// All keys of a result as one byte string whose byte order is the key-by-key order: each text
// as its key bytes and a zero byte (neither a collation key nor the plain order's ranks holds a
// zero byte, so a text that is a prefix of another sorts first), each number as 8 big-endian
// bytes with the sign bit flipped. One allocation a result, compared with memcmp: a sort of a
// million results stays small and in cache.
std::string EncodedKey(int column, std::string_view shortName, const Rec &rec, const TextOrder &order)
{
    const std::string title = DisplayTitle(rec);
    const KeyList list = KeyParts(column, shortName, rec, title);
    std::string out;
    out.reserve(48 + title.size());
    for (std::size_t i = 0; list.pattern[i]; ++i) {
        if (list.pattern[i] == 'T') {
            out += order.MakeKey(list.parts[i].text).bytes;
            out += '\0';
            continue;
        }
        const auto v = static_cast<std::uint64_t>(list.parts[i].number) ^ (std::uint64_t { 1 } << 63);
        for (int shift = 56; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xFF);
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
    const auto makeKeys = [&](std::size_t from, std::size_t to) {
        const TextOrder &order = TheTextOrder();
        for (std::size_t k = from; k < to; ++k) {
            const std::int32_t r = todo[k];
            Rec rec;
            Publication *pub = search.ReadResult(r, rec);
            keys[static_cast<std::size_t>(r)]
                = EncodedKey(state.column, pub ? std::string_view(pub->ShortName()) : std::string_view(), rec, order);
        }
    };
    constexpr std::size_t kPoolFrom = 2048;
    if (todo.size() >= kPoolFrom)
        WorkerPool::Shared().ForEach(todo.size(), 256, makeKeys, WorkerPool::Failures::RethrowFirst);
    else
        makeKeys(0, todo.size());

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
        // Equal first 16 bytes (shorter strings padded with zeros): the whole strings decide.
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
