#include "rec_search.h"

#include "catalogue.h"
#include "index_file.h"
#include "master_file.h"
#include "publication.h"
#include "text_line.h"
#include "word_root_table.h"
#include "worker_pool.h"
#include "words_file.h"

#include <algorithm>
#include <array>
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
        return {std::string(text), false};
    return {std::string(text.substr(0, star)), true};
}

int CompareNumbers(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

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
    bool Read(MasterFile &master, std::int32_t recordOffset)
    {
        master.EnsureOpen();
        const std::int64_t records = master.RecordsOffset();
        const std::int64_t at = records + recordOffset;
        if (records < 0 || recordOffset < 0 || at >= master.Size())
            master.FormatError("records section", at,
                               "record offset " + std::to_string(recordOffset) + " outside the file");
        const char *begin = reinterpret_cast<const char *>(master.Bytes().data()) + at;
        const auto available = static_cast<std::size_t>(master.Size() - at);
        // One pass finds the line end (the first LF or CR: cutting at the first LF and then at
        // the first CR comes to the same) and the field boundaries, 16 bytes at a time.
        std::array<std::string_view, Rec::kFieldCount> fields;
        std::size_t n = 0;
        std::size_t start = 0;
        const auto tabAt = [&](std::size_t i) {
            if (n + 1 == fields.size())
                return false; // a twelfth field
            fields[n++] = std::string_view(begin + start, i - start);
            start = i + 1;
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
            const auto ends = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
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
        fields[n++] = std::string_view(begin + start, i - start);
        if (n != fields.size())
            return false;
        offset = recordOffset;
        year = ParseInt32(fields[1]);
        month = To16(ParseLeadingInt(fields[2]));
        title = fields[5];
        column = fields[6];
        lastName = fields[7];
        firstName = fields[8];
        callSign = fields[9];
        keywords = fields[10];
        return true;
    }
};

RecSearch::RecSearch(int requestedKind) : m_requestedKind(requestedKind), m_scratch(std::make_unique<RecordView>())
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

void RecSearch::SetCallSign(std::string text) { StoreCallSign(std::move(text)); }

void RecSearch::SetColumn(std::string text) { StoreColumn(std::move(text)); }

void RecSearch::SetColumns(std::span<const std::string> names) { m_columns.assign(names.begin(), names.end()); }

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
        return {root, nullptr};
    auto it = m_rootKeys.find(root);
    if (it == m_rootKeys.end()) {
        it = m_rootKeys.emplace(std::string(root), std::vector<std::string_view>()).first;
        table.KeysOfRoot(root, it->second);
    }
    return {it->first, &it->second};
}

bool RecSearch::KeyHasRoot(std::string_view key, std::string_view padded, const SoughtWord &word)
{
    if (!padded.empty()) {
        for (const std::string_view k : *word.keys)
            if (k[0] == padded[0] && std::memcmp(k.data(), padded.data(), padded.size()) == 0)
                return true;
    }
    // A key the table does not hold is its own root.
    return key.size() == word.root.size() && key[0] == ToUpperAscii(word.root[0]) && EqualsNoCase(key, word.root) &&
           !WordRootTable::Instance().FindRoot(key);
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

RecSearch::WordAnswer RecSearch::RecordWords(const RecordView &rec)
{
    if (m_matcher) {
        const std::uint64_t found = m_matcher->Find(rec.title, rec.keywords);
        return {(found & m_walkBit) != 0, (found & m_queryBits) == m_queryBits};
    }
    FindRecordWords(rec, m_walkWords, m_found);
    const auto queryBegin = m_found.begin() + (m_walkBit ? 1 : 0);
    return {m_walkBit && m_found.front(), std::find(queryBegin, m_found.end(), false) == m_found.end()};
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
        return StartsWithNoCase(mine, query) &&
               (query.find('/') != std::string::npos || (mine.size() > query.size() && mine[query.size()] == '/'));
    }
    case DateKind:
        if (rec.year < Year() || rec.year > m_yearTo)
            return false;
        return Month() == 0 || rec.month == Month();
    case WordKind: return m_queryWords && words;
    default: return false;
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

bool RecSearch::CanJudgeInParallel() const
{
    // The slow word test caches roots in the search; only the matcher is free of shared state.
    return m_matcher.has_value() || m_walkWords.empty();
}

RecSearch::Verdict RecSearch::Judge(MasterFile &master, std::int32_t offset)
{
    RecordView rec;
    // A damaged record line is passed over: its fields would be the previous record's.
    if (!rec.Read(master, offset))
        return {Verdict::Damaged};
    const bool wordWalk = m_indexKind == WordKind;
    WordAnswer words;
    bool wordsKnown = false;
    if (wordWalk) {
        words = RecordWords(rec);
        wordsKnown = true;
        if (!words.walking)
            return {Verdict::WalkEnds};
    } else if (!Matches(rec, m_indexKind, true, false)) {
        return {Verdict::WalkEnds};
    }
    // The word test last: it is the dearest, and the order of the tests changes no answer.
    if (!AcceptOtherThanWords(rec))
        return {Verdict::Rejected};
    const bool wordTested = m_requestedKind == WordKind || (m_requestedKind == CombinedKind && !Title().empty());
    if (wordTested) {
        if (!wordsKnown)
            words = RecordWords(rec);
        if (!Accept(rec, words.query))
            return {Verdict::Rejected};
    }
    return {Verdict::Accepted, rec.year};
}

IndexFile *RecSearch::IndexInUse(Publication &pub) const
{
    switch (m_indexKind) {
    case AuthorKind: return &pub.AuthorIndex();
    case CallSignKind: return &pub.CallSignIndex();
    case DateKind: return &pub.DateIndex();
    default: return nullptr;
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
    case CallSignKind: return CompareNoCase(rec.callSign, CallSign());
    case DateKind:
        if (int c = CompareNumbers(rec.year, Year()))
            return c;
        return CompareNumbers(rec.month, Month());
    default: return 0;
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

bool RecSearch::AddResult(Publication &pub, SeenOffsets &seen, std::int32_t offset, RecSearchProgress *progress)
{
    if (!seen.Insert(offset))
        return true;
    m_results.push_back({&pub, offset});
    if (progress && ResultCount() % progress->Interval() == 0)
        return progress->Found(ResultCount());
    return true;
}

bool RecSearch::Take(Publication &pub, SeenOffsets &seen, std::int32_t offset, const Verdict &verdict,
                     RecSearchProgress *progress, bool onlyPresent)
{
    switch (verdict.kind) {
    case Verdict::WalkEnds: return false;
    case Verdict::Accepted:
        if (onlyPresent && !pub.IsDiskPresent(verdict.year))
            return true;
        return AddResult(pub, seen, offset, progress);
    default: return true; // damaged or rejected
    }
}

template <class OffsetAt>
void RecSearch::WalkEntries(Publication &pub, SeenOffsets &seen, std::int32_t first, std::int32_t end,
                            std::int32_t rangeEnd, const OffsetAt &offsetAt, RecSearchProgress *progress,
                            bool onlyPresent)
{
    MasterFile &master = pub.Master();
    // Short walks (a rare word, one call sign) are read here, entry by entry, so that nothing
    // past the walk's end is read. A long one is judged in blocks by the helpers, each entry
    // on its own; what the walk then does with each verdict, in index order, stays here, so
    // the results, their order and the progress calls are those of the one-by-one walk. At
    // most one block is judged in vain past the end.
    constexpr std::int32_t kOneByOne = 256;
    constexpr std::int32_t kFirstBlock = 1024;
    constexpr std::int32_t kLargestBlock = 32768;
    const bool parallel = CanJudgeInParallel() && WorkerPool::DefaultThreads() > 0;
    const std::int32_t expected = rangeEnd < end ? rangeEnd - first + 1 : end - first;
    std::int32_t position = first;
    const bool knownLong = rangeEnd < end && expected > kOneByOne;
    const std::int32_t oneByOneEnd = (parallel && knownLong) ? first : std::min(end, first + kOneByOne);
    for (; position < oneByOneEnd; ++position) {
        if (position + kLookahead < end) {
            const std::int32_t ahead = offsetAt(position + kLookahead);
            PrefetchRecord(master, ahead);
            seen.Prefetch(ahead);
        }
        const std::int32_t offset = offsetAt(position);
        if (!Take(pub, seen, offset, Judge(master, offset), progress, onlyPresent))
            return;
    }
    if (position >= end)
        return;
    if (!parallel) {
        // The word test looks words up in the search's own cache: one by one to the end.
        for (; position < end; ++position) {
            if (position + kLookahead < end)
                PrefetchRecord(master, offsetAt(position + kLookahead));
            const std::int32_t offset = offsetAt(position);
            if (!Take(pub, seen, offset, Judge(master, offset), progress, onlyPresent))
                return;
        }
        return;
    }
    WorkerPool &pool = WorkerPool::Shared();
    std::vector<std::int32_t> offsets;
    std::vector<Verdict> verdicts;
    std::mutex failuresMutex;
    std::map<std::size_t, std::exception_ptr> failures;
    // The first block ends just past the key's own entries when they are known.
    std::int32_t block = rangeEnd < end ? rangeEnd - position + 1 : kFirstBlock;
    while (position < end) {
        const std::int32_t n = std::min(block, end - position);
        offsets.resize(static_cast<std::size_t>(n));
        for (std::int32_t j = 0; j < n; ++j)
            offsets[static_cast<std::size_t>(j)] = offsetAt(position + j);
        verdicts.assign(static_cast<std::size_t>(n), Verdict{});
        failures.clear();
        pool.ForEach(offsets.size(), std::max<std::size_t>(32, offsets.size() / (4 * (pool.Threads() + 1))), [&](std::size_t from, std::size_t to) {
            for (std::size_t j = from; j < to; ++j) {
                if (j + kLookahead < to)
                    PrefetchRecord(master, offsets[j + kLookahead]);
                try {
                    verdicts[j] = Judge(master, offsets[j]);
                } catch (...) {
                    verdicts[j].kind = Verdict::Failed;
                    std::lock_guard lock(failuresMutex);
                    failures.emplace(j, std::current_exception());
                }
            }
        });
        for (std::size_t j = 0; j < offsets.size(); ++j) {
            if (j + 16 < offsets.size())
                seen.Prefetch(offsets[j + 16]);
            if (verdicts[j].kind == Verdict::Failed)
                std::rethrow_exception(failures.at(j));
            if (!Take(pub, seen, offsets[j], verdicts[j], progress, onlyPresent))
                return;
        }
        position += n;
        block = std::min(block * 2, kLargestBlock);
    }
}

bool RecSearch::WalkPublication(Publication &pub, RecSearchProgress *progress, bool onlyPresent)
{
    m_currentPublication = &pub;
    SeenOffsets &seen = m_seen[&pub];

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
        // One pass over the record's words answers both the walk test (bit 0) and the word
        // test of every query word (the rest).
        if (m_walkWords.empty() || m_walkWords.front().root != m_walkingWord)
            PrepareWordTest(true);
        RecWordSearch walk(m_walkingWord);
        if (!walk.FirstEntry(&pub))
            return true;
        WordsFile &words = WordsFile::Instance();
        const std::int32_t first = walk.CurrentEntry();
        WalkEntries(pub, seen, first, words.Count(), words.UpperBound(walk.Word(), first),
                    [&words](std::int32_t i) { return words.RecordOffsetAt(i); }, progress, onlyPresent);
        return true;
    }

    IndexFile &index = *IndexInUse(pub);
    m_index = &index;
    const std::int32_t count = index.Count();
    const std::int32_t position = Search(0, count);
    if (position < 0 || position >= count)
        return true;
    WalkEntries(pub, seen, position, count, count, [&index](std::int32_t i) { return index.RecordOffsetAt(i); },
                progress, onlyPresent);
    return true;
}

void RecSearch::PrepareWordTest(bool withWalkingWord)
{
    m_walkWords.clear();
    m_walkBit = 0;
    m_queryBits = 0;
    if (withWalkingWord)
        m_walkWords.push_back(Sought(m_walkingWord));
    m_walkWords.insert(m_walkWords.end(), m_queryRoots.begin(), m_queryRoots.end());
    std::vector<std::string_view> roots;
    for (const auto &w : m_walkWords)
        roots.push_back(w.root);
    m_matcher = RecordWordMatcher::Build(roots, WordRootTable::Instance());
    if (m_matcher) {
        m_walkBit = withWalkingWord ? 1 : 0;
        m_queryBits = m_matcher->All() & ~m_walkBit;
    } else {
        m_walkBit = withWalkingWord ? 1 : 0; // the slow test's first word
    }
}

std::int32_t RecSearch::Run(RecSearchProgress *progress, const std::vector<Publication *> *publications,
                            bool onlyPresent)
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

    m_walkWords.clear();
    m_matcher.reset();
    m_filteredTitle.reset();
    const bool wordTested = m_requestedKind == WordKind || (m_requestedKind == CombinedKind && !Title().empty());
    if (wordTested && m_indexKind != WordKind)
        PrepareWordTest(false);

    bool searchable = true;
    for (Publication *pub : *publications) {
        if (pub && !WalkPublication(*pub, progress, onlyPresent)) {
            searchable = false;
            break;
        }
    }
    m_seen.clear();
    m_roots.clear();
    m_walkWords.clear();
    m_matcher.reset();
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
