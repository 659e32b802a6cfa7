#include "rec_search.h"

#include "catalogue.h"
#include "index_file.h"
#include "master_file.h"
#include "publication.h"
#include "text_line.h"
#include "word_root_table.h"
#include "words_file.h"
#include "worker_pool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The walk of a title word starts from this frequency; only a rarer word replaces the
// walking word.
constexpr std::int32_t kFrequencyThreshold = 100000;

// A "*" after the first character makes the text a prefix, cut at that "*".
std::pair<std::string, bool> SplitNamePattern(std::string_view text)
{
    const std::size_t star = text.size() > 1 ? text.find('*', 1) : std::string_view::npos;
    if (star == std::string_view::npos)
        return { std::string(text), false };
    return { std::string(text.substr(0, star)), true };
}

int CompareNumbers(std::int64_t a, std::int64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::int16_t To16(std::int64_t v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// The walks reach records in index order, scattered over the file, so every record read would
// wait for memory; the walk starts loading the record this many entries ahead of the one it
// reads.
constexpr std::int32_t kLookahead = 48;

// Starts loading the first bytes of the record line at `recordOffset` (a hint only: offsets
// outside the file are ignored here and rejected by the read itself).
void PrefetchRecord(const MasterFile &master, std::int32_t recordOffset)
{
    const auto bytes = master.Bytes();
    const std::int64_t at = std::int64_t(master.RecordsOffset()) + recordOffset;
    if (recordOffset < 0 || at < 0 || at >= static_cast<std::int64_t>(bytes.size()))
        return;
    const auto *line = reinterpret_cast<const char *>(bytes.data()) + at;
    __builtin_prefetch(line);
    if (at + 64 < static_cast<std::int64_t>(bytes.size()))
        __builtin_prefetch(line + 64);
}
} // namespace

// The fields of a record line that the criteria look at, read in place from the mapped file
// with the conversions of Rec::Parse (the walk reads many records and keeps none of them).
struct RecSearch::RecordView {
    std::int32_t offset = 0;
    std::int32_t year = 0;
    std::int16_t month = 0;
    std::string_view title;
    std::string_view column;
    std::string_view lastName;
    std::string_view firstName;
    std::string_view callSign; ///< as written; every test on it ignores letter case
    std::string_view keywords;

    /// False, as Rec::Parse, unless the line has exactly 11 fields. Throws dbxmsg, as
    /// ReadRecordAt, when the offset lies outside the records section.
    /// `numbers`: also parse the year and the month (the other tests never look at them).
    bool Read(MasterFile &master, std::int32_t recordOffset, bool numbers = true)
    {
        master.EnsureOpen();
        const std::int64_t records = master.RecordsOffset();
        const std::int64_t at = records + recordOffset;
        if (records < 0 || recordOffset < 0 || at >= master.Size())
            master.FormatError(
                "records section", at, "record offset " + std::to_string(recordOffset) + " outside the file");
        const char *begin = reinterpret_cast<const char *>(master.Bytes().data()) + at;
        const auto available = static_cast<std::size_t>(master.Size() - at);
        // One pass finds the line end (the first LF or CR: cutting at the first LF and then at
        // the first CR comes to the same) and the field boundaries, 16 bytes at a time.
        // The positions of the ten tabs; left uninitialised (zeroing them cost more than the
        // scan), only the first `n` are read.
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
        for (; i + 16 <= available; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(begin + i));
            auto tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab)));
            const auto ends
                = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
            if (ends)
                tabs &= (1u << __builtin_ctz(ends)) - 1;
            for (; tabs; tabs &= tabs - 1)
                if (!tabAt(i + static_cast<std::size_t>(__builtin_ctz(tabs))))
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
            year = ParseInt32(field(1));
            month = To16(ParseInt32(field(2)));
        }
        title = field(5);
        column = field(6);
        lastName = field(7);
        firstName = field(8);
        callSign = field(9);
        keywords = field(10);
        return true;
    }
};

RecSearch::RecSearch(int requestedKind)
    : m_requestedKind(requestedKind)
    , m_scratch(std::make_unique<RecordView>())
{
    Catalogue &catalogue = Catalogue::Instance();
    m_currentPublication = catalogue.Empty() ? nullptr : &catalogue.At(0);
}

RecSearch::~RecSearch() = default;

void RecSearch::SetLastName(std::string_view text)
{
    auto [name, prefix] = SplitNamePattern(text);
    StoreLastName(std::move(name));
    m_lastNamePrefix = prefix;
}

void RecSearch::SetFirstName(std::string_view text)
{
    auto [name, prefix] = SplitNamePattern(text);
    StoreFirstName(std::move(name));
    m_firstNamePrefix = prefix;
}

void RecSearch::SetCallSign(std::string text)
{
    StoreCallSign(std::move(text));
}

void RecSearch::SetColumn(std::string text)
{
    StoreColumn(std::move(text));
}

void RecSearch::SetColumns(std::span<const std::string> names)
{
    m_columns.assign(names.begin(), names.end());
}

std::string_view RecSearch::Root(std::string_view word)
{
    std::string &key = m_keyScratch;
    key.assign(word.substr(0, WordRootTable::kKeyLength));
    for (char &c : key)
        c = ToUpperAscii(c);
    if (auto root = WordRootTable::Instance().FindRoot(key))
        return *root;
    auto it = m_roots.find(std::string_view(key));
    if (it == m_roots.end())
        it = m_roots.emplace(key, RootOf(key)).first;
    return it->second;
}

RecSearch::SoughtWord RecSearch::Sought(std::string_view root)
{
    WordRootTable &table = WordRootTable::Instance();
    table.Load();
    if (!table.Indexed())
        return { root, nullptr };
    auto it = m_rootKeys.find(root);
    if (it == m_rootKeys.end()) {
        it = m_rootKeys.emplace(std::string(root), std::vector<std::string_view>()).first;
        table.KeysOfRoot(root, it->second);
    }
    return { it->first, &it->second };
}

bool RecSearch::KeyHasRoot(std::string_view key, std::string_view padded, const SoughtWord &word)
{
    if (!padded.empty()) {
        for (const std::string_view k : *word.keys)
            if (k[0] == padded[0] && std::memcmp(k.data(), padded.data(), padded.size()) == 0)
                return true;
    }
    // A key the table does not hold is its own root.
    return key.size() == word.root.size() && key[0] == ToUpperAscii(word.root[0]) && EqualsNoCase(key, word.root)
        && !WordRootTable::Instance().FindRoot(key);
}

void RecSearch::FindRecordWords(const RecordView &rec, const std::vector<SoughtWord> &words, std::vector<bool> &found)
{
    found.assign(words.size(), false);
    std::size_t missing = words.size();
    if (!words.empty() && words.front().keys) {
        // Fast path: a record word is tested by its key against the keys of the roots sought,
        // so nothing is looked up in the table per word.
        const auto width = static_cast<std::size_t>(WordRootTable::Instance().KeyWidth());
        m_paddedKey.resize(width);
        const auto lookKey = [&](std::string_view key) {
            if (missing == 0)
                return;
            // The table's keys are zero-padded to the key width: compare as FindRoot does. A
            // key longer than the width is in no entry.
            std::string_view padded;
            if (key.size() <= width) {
                std::fill(std::copy(key.begin(), key.end(), m_paddedKey.begin()), m_paddedKey.end(), '\0');
                padded = m_paddedKey;
            }
            for (std::size_t i = 0; i < words.size() && missing > 0; ++i)
                if (!found[i] && KeyHasRoot(key, padded, words[i])) {
                    found[i] = true;
                    --missing;
                }
        };
        ForEachTokenKey<WordRootTable::kKeyLength>(rec.title, lookKey);
        if (missing)
            ForEachTokenKey<WordRootTable::kKeyLength>(rec.keywords, lookKey);
        return;
    }
    const auto look = [&](std::string_view token) {
        if (missing == 0)
            return;
        const std::string_view root = Root(token);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (!found[i] && EqualsNoCase(root, words[i].root)) {
                found[i] = true;
                --missing;
            }
    };
    ForEachToken(rec.title, m_tokenScratch, look);
    if (missing)
        ForEachToken(rec.keywords, m_tokenScratch, look);
}

RecSearch::WordAnswer RecSearch::RecordWords(const RecordView &rec, const WordTest &test)
{
    if (test.matcher) {
        const std::uint64_t found = test.matcher->Find(rec.title, rec.keywords);
        return { (found & test.walkBit) != 0, (found & test.queryBits) == test.queryBits };
    }
    FindRecordWords(rec, test.words, m_found);
    const auto queryBegin = m_found.begin() + (test.walkBit ? 1 : 0);
    return { test.walkBit && m_found.front(), std::find(queryBegin, m_found.end(), false) == m_found.end() };
}

bool RecSearch::Matches(const RecordView &rec, int kind, bool walking, bool words) const
{
    switch (kind) {
    case AuthorKind:
        if (m_lastNamePrefix ? !StartsWithNoCase(rec.lastName, LastName()) : !EqualsNoCase(rec.lastName, LastName()))
            return false;
        if (FirstName().empty())
            return true;
        if (m_firstNamePrefix)
            return walking || StartsWithNoCase(rec.firstName, FirstName());
        return EqualsNoCase(rec.firstName, FirstName());
    case CallSignKind: {
        const std::string_view mine = rec.callSign;
        const std::string &query = CallSign();
        if (EqualsNoCase(mine, query))
            return true;
        return StartsWithNoCase(mine, query)
            && (query.find('/') != std::string::npos || (mine.size() > query.size() && mine[query.size()] == '/'));
    }
    case DateKind:
        if (rec.year < Year() || rec.year > m_yearTo)
            return false;
        return Month() == 0 || rec.month == Month();
    case WordKind:
        return m_queryWords && words;
    default:
        return false;
    }
}

bool RecSearch::AcceptOtherThanWords(const RecordView &rec) const
{
    if (m_requestedKind >= AuthorKind && m_requestedKind <= WordKind)
        return m_indexKind == WordKind || Matches(rec, m_indexKind, false, false);
    if (!CallSign().empty() && !Matches(rec, CallSignKind, false, false))
        return false;
    if (!LastName().empty() && !Matches(rec, AuthorKind, false, false))
        return false;
    if (Year() != 0 && !Matches(rec, DateKind, false, false))
        return false;
    if (m_noColumn && !rec.column.empty())
        return false;
    if (!Column().empty() && !EqualsNoCase(rec.column, Column()))
        return false;
    if (!m_columns.empty()) {
        bool any = false;
        for (const auto &c : m_columns)
            if (EqualsNoCase(rec.column, c)) {
                any = true;
                break;
            }
        if (!any)
            return false;
    }
    return true;
}

bool RecSearch::Accept(const RecordView &rec, bool words) const
{
    if (!AcceptOtherThanWords(rec))
        return false;
    if (m_requestedKind >= AuthorKind && m_requestedKind <= WordKind)
        return m_indexKind != WordKind || Matches(rec, WordKind, false, words);
    return Title().empty() || Matches(rec, WordKind, false, words);
}

RecSearch::Verdict RecSearch::Judge(MasterFile &master, std::int32_t offset, const WordTest *test, RecordView &rec)
{
    // A damaged record line is passed over: its fields would be the previous record's.
    if (!rec.Read(master, offset, m_needNumbers))
        return { Verdict::Damaged };
    WordAnswer words;
    bool wordsKnown = false;
    if (m_indexKind == WordKind) {
        words = RecordWords(rec, *test);
        wordsKnown = true;
        if (!words.walking)
            return { Verdict::WalkEnds };
    } else if (!Matches(rec, m_indexKind, true, false)) {
        return { Verdict::WalkEnds };
    }
    // The word test last: it is the dearest, and the order of the tests changes no answer.
    if (!AcceptOtherThanWords(rec))
        return { Verdict::Rejected };
    if (test) {
        if (!wordsKnown)
            words = RecordWords(rec, *test);
        if (!Accept(rec, words.query))
            return { Verdict::Rejected };
    }
    return { Verdict::Accepted, rec.year };
}

IndexFile *RecSearch::IndexInUse(Publication &pub) const
{
    switch (m_indexKind) {
    case AuthorKind:
        return &pub.AuthorIndex();
    case CallSignKind:
        return &pub.CallSignIndex();
    case DateKind:
        return &pub.DateIndex();
    default:
        return nullptr;
    }
}

int RecSearch::Compare(std::int32_t index)
{
    // A damaged line leaves the previous record's fields in the scratch record.
    RecordView &rec = *m_scratch;
    rec.Read(m_index->Master(), m_index->RecordOffset(index));
    switch (m_indexKind) {
    case AuthorKind:
        if (int c = CompareNoCase(rec.lastName, LastName()))
            return c;
        return CompareNoCase(rec.firstName, FirstName());
    case CallSignKind:
        return CompareNoCase(rec.callSign, CallSign());
    case DateKind:
        if (int c = CompareNumbers(rec.year, Year()))
            return c;
        return CompareNumbers(rec.month, Month());
    default:
        return 0;
    }
}

std::size_t RecSearch::SeenOffsets::Slot(std::int32_t offset) const
{
    const int bits = std::countr_zero(table.size());
    return static_cast<std::size_t>((std::uint64_t(std::uint32_t(offset)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

void RecSearch::SeenOffsets::Prefetch(std::int32_t offset) const
{
    if (table.size() > 1 && offset >= 0)
        __builtin_prefetch(table.data() + Slot(offset), 1);
}

void RecSearch::SeenOffsets::Reserve(std::size_t count)
{
    if (size == 0 && count * 2 > table.size())
        table.assign(std::bit_ceil(std::max<std::size_t>(count * 2, 64)), -1);
}

bool RecSearch::SeenOffsets::Insert(std::int32_t offset)
{
    if ((size + 1) * 2 > table.size()) {
        std::vector<std::int32_t> old(std::max<std::size_t>(table.size() * 2, 64), -1);
        old.swap(table);
        for (const std::int32_t o : old)
            if (o >= 0) {
                std::size_t h = Slot(o);
                while (table[h] >= 0)
                    h = (h + 1) & (table.size() - 1);
                table[h] = o;
            }
    }
    for (std::size_t h = Slot(offset);; h = (h + 1) & (table.size() - 1)) {
        if (table[h] == offset)
            return false;
        if (table[h] < 0) {
            table[h] = offset;
            ++size;
            return true;
        }
    }
}

RecSearch::SeenOffsets &RecSearch::SeenFor(const Publication &pub)
{
    for (auto &[p, seen] : m_seen)
        if (p == &pub)
            return seen;
    return m_seen.emplace_back(&pub, SeenOffsets {}).second;
}

bool RecSearch::AddResult(Publication &pub, SeenOffsets &seen, std::int32_t offset, RecSearchProgress *progress)
{
    if (!seen.Insert(offset))
        return true;
    m_results.push_back({ &pub, offset });
    if (progress && ResultCount() % progress->Interval() == 0)
        return progress->Found(ResultCount());
    return true;
}

bool RecSearch::Take(Publication &pub, SeenOffsets &seen, std::int32_t offset, const Verdict &verdict,
    RecSearchProgress *progress, bool onlyPresent)
{
    switch (verdict.kind) {
    case Verdict::WalkEnds:
        return false;
    case Verdict::Accepted:
        if (onlyPresent && !pub.IsDiskPresent(verdict.year))
            return true;
        return AddResult(pub, seen, offset, progress);
    default:
        return true; // damaged or rejected
    }
}

const RecSearch::WordTest *RecSearch::MakeWordTest(bool withWalkingWord)
{
    // Publications usually walk the same word: their tests are shared.
    if (!m_wordTests.empty()) {
        const WordTest &last = *m_wordTests.back();
        if ((last.walkBit != 0) == withWalkingWord && (!withWalkingWord || last.words.front().root == m_walkingWord))
            return &last;
    }
    auto test = std::make_unique<WordTest>();
    if (withWalkingWord)
        test->words.push_back(Sought(m_walkingWord));
    test->words.insert(test->words.end(), m_queryRoots.begin(), m_queryRoots.end());
    std::vector<std::string_view> roots;
    for (const auto &w : test->words)
        roots.push_back(w.root);
    test->matcher = RecordWordMatcher::Build(roots, WordRootTable::Instance());
    test->walkBit = withWalkingWord ? 1 : 0;
    if (test->matcher)
        test->queryBits = test->matcher->All() & ~test->walkBit;
    m_wordTests.push_back(std::move(test));
    return m_wordTests.back().get();
}

std::int32_t RecSearch::WalkHint(IndexFile &index, std::int32_t first, std::int32_t count)
{
    // The first entry past those whose key still fits the query: the walk tests more than the
    // key, so it may end sooner, and (on an index out of order) later.
    const auto past = [&](const RecordView &rec) {
        switch (m_indexKind) {
        case AuthorKind: {
            const std::string_view last = m_lastNamePrefix
                ? rec.lastName.substr(0, std::min(rec.lastName.size(), LastName().size()))
                : rec.lastName;
            return CompareNoCase(last, LastName()) > 0;
        }
        case CallSignKind:
            return CompareNoCase(rec.callSign.substr(0, std::min(rec.callSign.size(), CallSign().size())), CallSign())
                > 0;
        case DateKind:
            if (Month() != 0)
                return rec.year > Year() || (rec.year == Year() && rec.month > Month());
            return rec.year > m_yearTo;
        default:
            return true;
        }
    };
    MasterFile &master = index.Master();
    const auto pastAt = [&](std::int32_t i) {
        RecordView rec;
        return rec.Read(master, index.RecordOffsetAt(i)) && past(rec);
    };
    std::int32_t low = first;
    std::int32_t high = count;
    try {
        // Galloping first: most walks are short, and the entries near the start are the ones
        // the walk reads anyway.
        for (std::int32_t step = 1; low < high; step *= 2) {
            const std::int32_t probe
                = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(low) + step, high) - 1);
            if (pastAt(probe)) {
                high = probe;
                break;
            }
            low = probe + 1;
            if (step > count)
                break;
        }
        while (low < high) {
            const std::int32_t mid = low + (high - low) / 2;
            if (pastAt(mid))
                high = mid;
            else
                low = mid + 1;
        }
    } catch (const std::exception &) {
        // A damaged entry: the walk reports it when it gets there.
        return first;
    }
    return low;
}

template <class OffsetAt>
bool RecSearch::WalkOneByOne(Publication &pub, SeenOffsets &seen, const WordTest *words, std::int32_t from,
    std::int32_t to, std::int32_t expectedEnd, const OffsetAt &offsetAt, RecSearchProgress *progress, bool onlyPresent)
{
    MasterFile &master = pub.Master();
    // The first records start loading together, then each one the look-ahead further on.
    for (std::int32_t i = from; i < std::min(expectedEnd, from + kLookahead); ++i)
        PrefetchRecord(master, offsetAt(i));
    RecordView scratch;
    for (std::int32_t i = from; i < to; ++i) {
        if (i + kLookahead < expectedEnd)
            PrefetchRecord(master, offsetAt(i + kLookahead));
        const std::int32_t offset = offsetAt(i);
        if (!Take(pub, seen, offset, Judge(master, offset, words, scratch), progress, onlyPresent))
            return false;
    }
    return true;
}

bool RecSearch::PlanPublication(Publication &pub, const WordTest *keyWalkTest, std::vector<WalkPlan> &plans,
    RecSearchProgress *progress, bool onlyPresent)
{
    // A plan's entries are judged ahead, as far as the key is expected to reach; a walk that
    // goes on past that is continued block by block.
    constexpr std::int32_t kMostPlanned = 1 << 20;
    constexpr std::int32_t kWalkAtOnce = 64;
    constexpr std::int32_t kFirstBlock = 1024;
    m_currentPublication = &pub;
    WalkPlan plan;
    plan.pub = &pub;
    IndexFile *index = nullptr;
    std::int32_t rangeEnd = -1; // a word's entries and the one after them
    if (m_indexKind == WordKind) {
        if (!m_filteredTitle)
            m_filteredTitle = SplitWords(Title(), kDropAll);
        if (m_filteredTitle->Count() == 0)
            return false;
        std::int32_t best = kFrequencyThreshold;
        for (const auto &word : m_filteredTitle->Words()) {
            if (best <= 0)
                break;
            std::string root(Root(word));
            const std::int32_t f = pub.Frequencies().Frequency(root);
            if (f < best) {
                best = f;
                m_walkingWord = std::move(root);
            }
        }
        if (best == 0)
            return true;
        plan.words = MakeWordTest(true);
        RecWordSearch walk(m_walkingWord);
        if (!walk.FirstEntry(&pub))
            return true;
        const WordsFile &words = WordsFile::Instance();
        plan.first = walk.CurrentEntry();
        plan.end = words.Count();
        rangeEnd = std::min(plan.end, words.UpperBound(walk.Word(), plan.first) + 1);
    } else {
        plan.words = keyWalkTest;
        index = IndexInUse(pub);
        m_index = index;
        const std::int32_t count = index->Count();
        const std::int32_t position = Search(0, count);
        if (position < 0 || position >= count)
            return true;
        plan.first = position;
        plan.end = count;
    }
    const WordsFile &words = WordsFile::Instance();
    const auto offsetAt = [&](std::int32_t i) { return index ? index->RecordOffsetAt(i) : words.RecordOffsetAt(i); };

    // With nothing waiting to be walked before this publication, its first entries are walked
    // at once: all that a short walk (a rare word, a call sign) needs.
    if (plans.empty()) {
        const std::int32_t stop = std::min(plan.end, plan.first + kWalkAtOnce);
        const std::int32_t expected = rangeEnd > plan.first ? std::min(stop, rangeEnd) : stop;
        if (!WalkOneByOne(pub, SeenFor(pub), plan.words, plan.first, stop, expected, offsetAt, progress, onlyPresent)
            || stop >= plan.end)
            return true;
        plan.first = stop;
    }
    std::int32_t planEnd = 0;
    if (index)
        planEnd = WalkHint(*index, plan.first, plan.end) + 1;
    else
        planEnd = rangeEnd > plan.first ? rangeEnd : plan.first + kFirstBlock;
    plan.planEnd = std::min({ plan.end, planEnd, plan.first + kMostPlanned });
    plan.at = m_planOffsets.size();
    for (std::int32_t i = plan.first; i < plan.planEnd; ++i)
        m_planOffsets.push_back(offsetAt(i));
    plans.push_back(plan);
    return true;
}

bool RecSearch::WalkPublications(
    const std::vector<Publication *> &publications, RecSearchProgress *progress, bool onlyPresent)
{
    m_planOffsets.clear();
    std::vector<WalkPlan> plans;
    std::exception_ptr planError;
    try {
        const bool wordTested = m_requestedKind == WordKind || (m_requestedKind == CombinedKind && !Title().empty());
        const WordTest *keyWalkTest = wordTested && m_indexKind != WordKind ? MakeWordTest(false) : nullptr;
        for (Publication *pub : publications)
            if (pub && !PlanPublication(*pub, keyWalkTest, plans, progress, onlyPresent))
                return false;
    } catch (...) {
        // The publications before the failing one are still walked, and then the error leaves.
        planError = std::current_exception();
    }

    // Short walks are judged here, one entry at a time, so nothing past a walk's end is read.
    constexpr std::size_t kParallelFrom = 512;
    const bool parallelSafe
        = std::all_of(plans.begin(), plans.end(), [](const WalkPlan &p) { return !p.words || p.words->matcher; });
    const bool parallel
        = m_parallel && parallelSafe && WorkerPool::DefaultThreads() > 0 && m_planOffsets.size() >= kParallelFrom;
    if (parallel)
        ConsumeInPipeline(plans, m_planOffsets, progress, onlyPresent);
    else
        for (const WalkPlan &plan : plans) {
            m_currentPublication = plan.pub;
            SeenOffsets &seen = SeenFor(*plan.pub);
            const auto planned = [&](std::int32_t i) { return m_planOffsets[plan.at + std::size_t(i - plan.first)]; };
            if (WalkOneByOne(
                    *plan.pub, seen, plan.words, plan.first, plan.planEnd, plan.planEnd, planned, progress, onlyPresent)
                && plan.planEnd < plan.end)
                ContinueWalk(plan, seen, parallelSafe, progress, onlyPresent);
        }
    m_planOffsets = {};
    if (planError)
        std::rethrow_exception(planError);
    return true;
}

bool RecSearch::ConsumeInPipeline(const std::vector<WalkPlan> &plans, const std::vector<std::int32_t> &offsets,
    RecSearchProgress *progress, bool onlyPresent)
{
    // The helpers judge ahead while this thread takes the verdicts in order; a walk that has
    // ended tells the helpers to pass over the rest of its entries. A verdict is a byte (and
    // the year only when the present-disc test needs it): they are written on other cores and
    // read here, line by line.
    std::vector<Verdict::Kind> kinds(offsets.size(), Verdict::Damaged);
    std::vector<std::int32_t> years(onlyPresent ? offsets.size() : 0);
    std::map<std::size_t, std::exception_ptr> failures;
    std::mutex failuresMutex;
    std::vector<std::atomic<bool>> ended(plans.size());
    const auto planStop = [&](std::size_t p) { return plans[p].at + std::size_t(plans[p].planEnd - plans[p].first); };
    const auto judge = [&](std::size_t from, std::size_t to) {
        auto p = static_cast<std::size_t>(std::upper_bound(plans.begin(), plans.end(), from,
                                              [](std::size_t at, const WalkPlan &w) { return at < w.at; })
            - plans.begin() - 1);
        RecordView scratch;
        for (std::size_t j = from; j < to; ++j) {
            while (j >= planStop(p))
                ++p;
            if (ended[p].load(std::memory_order_relaxed))
                continue;
            MasterFile &master = plans[p].pub->Master();
            if (j + kLookahead < to)
                PrefetchRecord(master, offsets[j + kLookahead]);
            try {
                const Verdict v = Judge(master, offsets[j], plans[p].words, scratch);
                kinds[j] = v.kind;
                if (onlyPresent)
                    years[j] = v.year;
            } catch (...) {
                kinds[j] = Verdict::Failed;
                std::lock_guard lock(failuresMutex);
                failures.emplace(j, std::current_exception());
            }
        }
    };

    std::size_t p = 0;
    SeenOffsets *seen = nullptr;
    bool walkEnded = false;
    const auto startPlan = [&] {
        m_currentPublication = plans[p].pub;
        seen = &SeenFor(*plans[p].pub);
        seen->Reserve(std::size_t(plans[p].planEnd - plans[p].first));
        walkEnded = false;
    };
    // Past its planned entries a walk goes on here, one entry at a time: the pool is busy.
    const auto finishPlan = [&](bool usePool) {
        if (!walkEnded && plans[p].planEnd < plans[p].end)
            ContinueWalk(plans[p], *seen, usePool, progress, onlyPresent);
    };
    const auto take = [&](std::size_t from, std::size_t to) {
        for (std::size_t j = from; j < to; ++j) {
            while (j >= planStop(p)) {
                finishPlan(false);
                ++p;
                startPlan();
            }
            if (walkEnded)
                continue;
            if (kinds[j] == Verdict::Failed)
                std::rethrow_exception(failures.at(j));
            if (j + 16 < to)
                seen->Prefetch(offsets[j + 16]);
            if (j + 128 < to)
                __builtin_prefetch(kinds.data() + j + 128);
            const Verdict verdict { kinds[j], onlyPresent ? years[j] : 0 };
            if (!Take(*plans[p].pub, *seen, offsets[j], verdict, progress, onlyPresent)) {
                walkEnded = true;
                ended[p].store(true, std::memory_order_relaxed);
            }
        }
    };
    m_results.reserve(m_results.size() + offsets.size());
    startPlan();
    WorkerPool &pool = WorkerPool::Shared();
    const std::size_t slice = std::clamp<std::size_t>(offsets.size() / (8 * (pool.Threads() + 1)), 64, 2048);
    pool.Pipeline(offsets.size(), slice, judge, take);
    finishPlan(true);
    return walkEnded;
}

void RecSearch::ContinueWalk(
    const WalkPlan &plan, SeenOffsets &seen, bool usePool, RecSearchProgress *progress, bool onlyPresent)
{
    Publication &pub = *plan.pub;
    MasterFile &master = pub.Master();
    std::function<std::int32_t(std::int32_t)> offsetAt;
    if (m_indexKind == WordKind) {
        // The one word index reader may be bound to a later publication by now.
        WordsFile &words = WordsFile::Instance();
        words.Bind(master);
        words.Load();
        offsetAt = [&words](std::int32_t i) { return words.RecordOffsetAt(i); };
    } else {
        IndexFile *index = IndexInUse(pub);
        offsetAt = [index](std::int32_t i) { return index->RecordOffsetAt(i); };
    }
    std::int32_t position = plan.planEnd;
    if (!m_parallel || !usePool || WorkerPool::DefaultThreads() == 0) {
        WalkOneByOne(pub, seen, plan.words, position, plan.end, plan.end, offsetAt, progress, onlyPresent);
        return;
    }
    // Blocks that double, so at most about as much is judged in vain as was walked.
    constexpr std::int32_t kFirstBlock = 1024;
    constexpr std::int32_t kLargestBlock = 1 << 16;
    std::int32_t block = kFirstBlock;
    std::vector<std::int32_t> offsets;
    while (position < plan.end) {
        WalkPlan part = plan;
        part.first = position;
        part.planEnd = part.end = position + std::min(block, plan.end - position);
        part.at = 0;
        offsets.clear();
        for (std::int32_t i = part.first; i < part.planEnd; ++i)
            offsets.push_back(offsetAt(i));
        if (ConsumeInPipeline({ part }, offsets, progress, onlyPresent))
            return;
        position = part.planEnd;
        block = std::min(block * 2, kLargestBlock);
    }
}

std::int32_t RecSearch::Run(
    RecSearchProgress *progress, const std::vector<Publication *> *publications, bool onlyPresent)
{
    std::vector<Publication *> first;
    if (!publications) {
        Catalogue &catalogue = Catalogue::Instance();
        if (catalogue.Empty())
            return -1;
        first.push_back(&catalogue.At(0));
        publications = &first;
    }
    m_results.clear();
    m_seen.clear();
    m_roots.clear();
    m_position = 0;
    m_queryWords.reset();
    m_rootKeys.clear();
    m_queryRoots.clear();
    if (!Title().empty()) {
        m_queryWords.emplace();
        SplitWords(Title(), 0, *m_queryWords);
        NormalizeWords(*m_queryWords);
        for (const auto &w : m_queryWords->Words())
            m_queryRoots.push_back(Sought(w));
    }

    if (m_requestedKind >= AuthorKind && m_requestedKind <= WordKind)
        m_indexKind = m_requestedKind;
    else if (!CallSign().empty())
        m_indexKind = CallSignKind;
    else if (!LastName().empty())
        m_indexKind = AuthorKind;
    else if (!Title().empty())
        m_indexKind = WordKind;
    else if (Year() != 0)
        m_indexKind = DateKind;
    else
        return -1;

    m_filteredTitle.reset();
    m_wordTests.clear();
    m_seen.clear();
    m_seen.reserve(publications->size());
    m_needNumbers = m_indexKind == DateKind || Year() != 0 || onlyPresent;
    const bool searchable = WalkPublications(*publications, progress, onlyPresent);
    m_seen.clear();
    m_roots.clear();
    m_wordTests.clear();
    m_queryRoots.clear();
    m_rootKeys.clear();
    if (!searchable) {
        m_results.clear();
        return -1;
    }
    m_position = 0;
    return ResultCount();
}

Publication *RecSearch::GetResult(std::int32_t i, Rec &rec)
{
    if (i < 0 || i >= ResultCount())
        return nullptr;
    const SearchResult &r = m_results[static_cast<std::size_t>(i)];
    ReadRecordAt(r.publication->Master(), r.recordOffset, rec);
    return r.publication;
}

Publication *RecSearch::ReadResult(std::int32_t i, Rec &rec) const
{
    if (i < 0 || i >= ResultCount())
        return nullptr;
    const SearchResult &r = m_results[static_cast<std::size_t>(i)];
    ParseRecordAt(r.publication->Master(), r.recordOffset, rec);
    return r.publication;
}

Publication *RecSearch::Current(Rec &rec)
{
    if (m_results.empty() || m_position < 0 || m_position >= ResultCount())
        return nullptr;
    return GetResult(m_position, rec);
}

Publication *RecSearch::Next(Rec &rec)
{
    Publication *pub = Current(rec);
    if (pub)
        ++m_position;
    return pub;
}

Publication *RecSearch::Prev(Rec &rec)
{
    if (m_position <= 0)
        return nullptr;
    --m_position;
    return Current(rec);
}
