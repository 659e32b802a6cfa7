#include "result_sort.h"

#include "publication.h"
#include "rec.h"
#include "rec_search.h"
#include "reclist.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

namespace {

// Case is folded before collation: a collator's sort keys honour case sensitivity only in
// some back ends, folded text makes them case-insensitive everywhere.
QString FoldedText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
}

QCollator MakeCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

// The key list of a column: texts and numbers, in comparison order.
struct KeyPart {
    std::optional<std::string> text;
    std::int64_t number = 0;
};

std::vector<KeyPart> KeyParts(int column, std::string_view shortName, const Rec &rec)
{
    auto t = [](std::string_view s) { return KeyPart{std::string(s), 0}; };
    auto n = [](std::int64_t v) { return KeyPart{std::nullopt, v}; };
    const std::string title = DisplayTitle(rec);
    switch (column) {
    case kTitleColumn: return {t(title), n(rec.Year()), n(rec.Month())};
    case kPubColumn:
        return {t(shortName), n(rec.Year()), n(rec.Month()), n(rec.StartPageNumber()), t(rec.Column()), t(title)};
    case kYearColumn: return {n(rec.Year()), n(rec.Month()), n(rec.StartPageNumber()), t(rec.Column()), t(title)};
    case kIssueColumn: return {n(rec.Month()), n(rec.Year()), n(rec.StartPageNumber()), t(rec.Column()), t(title)};
    case kAuthorColumn: return {t(rec.LastName()), t(rec.FirstName()), n(rec.Year()), n(rec.Month()), t(title)};
    case kCallSignColumn:
        return {t(rec.CallSign()), t(rec.LastName()), t(rec.FirstName()), n(rec.Year()), n(rec.Month()), t(title)};
    case kColumnColumn: return {t(rec.Column()), n(rec.Year()), n(rec.Month()), t(title)};
    default: return {};
    }
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

bool IsSortableColumn(int column) { return column >= 0 && column < kResultColumnCount && column != kPagesColumn; }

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
    const QCollator collator = MakeCollator();
    return Sign(collator.compare(FoldedText(a), FoldedText(b)));
}

int CompareResults(ResultSortState state, std::string_view shortNameA, const Rec &a, std::string_view shortNameB,
                   const Rec &b)
{
    if (!IsSortableColumn(state.column))
        return 0;
    const auto ka = KeyParts(state.column, shortNameA, a);
    const auto kb = KeyParts(state.column, shortNameB, b);
    int c = 0;
    for (std::size_t i = 0; i < ka.size() && c == 0; ++i) {
        if (ka[i].text)
            c = CompareResultText(*ka[i].text, *kb[i].text);
        else
            c = ka[i].number < kb[i].number ? -1 : (ka[i].number > kb[i].number ? 1 : 0);
    }
    return state.descending ? -c : c;
}

struct ResultSortKey::Keys {
    std::vector<std::variant<QCollatorSortKey, std::int64_t>> parts;
};

ResultSortKey::ResultSortKey(int column, std::string_view shortName, const Rec &rec) : m_keys(std::make_unique<Keys>())
{
    // Collators are cheap to share but not to make; one per thread serves every key.
    thread_local const QCollator collator = MakeCollator();
    for (auto &part : KeyParts(column, shortName, rec)) {
        if (part.text)
            m_keys->parts.emplace_back(collator.sortKey(FoldedText(*part.text)));
        else
            m_keys->parts.emplace_back(part.number);
    }
}

ResultSortKey::~ResultSortKey() = default;
ResultSortKey::ResultSortKey(ResultSortKey &&) noexcept = default;
ResultSortKey &ResultSortKey::operator=(ResultSortKey &&) noexcept = default;

int ResultSortKey::Compare(const ResultSortKey &other) const
{
    const auto &a = m_keys->parts;
    const auto &b = other.m_keys->parts;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int c = 0;
        if (const auto *ta = std::get_if<QCollatorSortKey>(&a[i]))
            c = Sign(ta->compare(std::get<QCollatorSortKey>(b[i])));
        else {
            const std::int64_t x = std::get<std::int64_t>(a[i]);
            const std::int64_t y = std::get<std::int64_t>(b[i]);
            c = x < y ? -1 : (x > y ? 1 : 0);
        }
        if (c != 0)
            return c;
    }
    return 0;
}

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

    // One record read per result, however many comparisons the sort makes.
    std::vector<std::optional<ResultSortKey>> keys(static_cast<std::size_t>(count));
    for (auto r : rows) {
        auto &key = keys[static_cast<std::size_t>(r)];
        if (key)
            continue;
        Rec rec;
        Publication *pub = search.GetResult(r, rec);
        key.emplace(state.column, pub ? std::string_view(pub->ShortName()) : std::string_view(), rec);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](std::int32_t a, std::int32_t b) {
        const int c = keys[static_cast<std::size_t>(a)]->Compare(*keys[static_cast<std::size_t>(b)]);
        return state.descending ? c > 0 : c < 0;
    });

    std::int32_t current = 0;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (rows[static_cast<std::size_t>(i)] == noted) {
            current = i;
            break;
        }
    list.SetCurrent(current);
    return true;
}
