#include "rec_search.h"

#include "catalogue.h"
#include "index_file.h"
#include "master_file.h"
#include "publication.h"
#include "text_line.h"
#include "word_root_table.h"
#include "words_file.h"

#include <algorithm>
#include <array>
#include <cstring>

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
        // the first CR comes to the same) and the field boundaries; lines are short, so a byte
        // loop beats a library search call per field.
        std::array<std::string_view, Rec::kFieldCount> fields;
        std::size_t n = 0;
        std::size_t start = 0;
        std::size_t i = 0;
        for (; i < available; ++i) {
            const char c = begin[i];
            if (c == '\n' || c == '\r')
                break;
            if (c == '\t') {
                if (n + 1 == fields.size())
                    return false; // a twelfth field
                fields[n++] = std::string_view(begin + start, i - start);
                start = i + 1;
            }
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

bool RecSearch::RecordHasQueryWords(const RecordView &rec)
{
    FindRecordWords(rec, m_queryRoots, m_found);
    return std::find(m_found.begin(), m_found.end(), false) == m_found.end();
}

bool RecSearch::Matches(const RecordView &rec, int kind, bool walking, int wordsMatch)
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
    case WordKind:
        if (!m_queryWords)
            return false;
        if (wordsMatch >= 0)
            return wordsMatch != 0;
        return RecordHasQueryWords(rec);
    default:
        return false;
    }
}

bool RecSearch::Accept(const RecordView &rec, int wordsMatch)
{
    if (m_requestedKind >= AuthorKind && m_requestedKind <= WordKind)
        return Matches(rec, m_indexKind, false, wordsMatch);
    if (!CallSign().empty() && !Matches(rec, CallSignKind, false))
        return false;
    if (!LastName().empty() && !Matches(rec, AuthorKind, false))
        return false;
    if (Year() != 0 && !Matches(rec, DateKind, false))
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
    // The word test last: it is the dearest, and the order of the tests changes no answer.
    if (!Title().empty() && !Matches(rec, WordKind, false, wordsMatch))
        return false;
    return true;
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

bool RecSearch::AddResult(Publication &pub, SeenOffsets &seen, std::int32_t offset, RecSearchProgress *progress)
{
    // A hash set while a publication has few results; a bitmap over its file once a bitmap is
    // the smaller (offsets were checked against the file by the read, so it is bounded by it).
    const auto bit = static_cast<std::size_t>(offset);
    if (seen.bits.empty()) {
        if (!seen.few.insert(offset).second)
            return true;
        const std::size_t words = static_cast<std::size_t>(pub.Master().Size() / 64 + 1);
        // Zeroing the bitmap costs about as much as a few thousand hash inserts.
        if (seen.few.size() * 512 > words * sizeof(std::uint64_t)) {
            seen.bits.resize(words);
            for (auto o : seen.few)
                seen.bits[static_cast<std::size_t>(o) / 64] |= std::uint64_t{1} << (static_cast<std::size_t>(o) % 64);
            seen.few = {};
        }
    } else {
        std::uint64_t &word = seen.bits[bit / 64];
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        if (word & mask)
            return true;
        word |= mask;
    }
    m_results.push_back({&pub, offset});
    if (progress && ResultCount() % progress->Interval() == 0)
        return progress->Found(ResultCount());
    return true;
}

bool RecSearch::WalkPublication(Publication &pub, RecSearchProgress *progress, bool onlyPresent)
{
    m_currentPublication = &pub;
    MasterFile &master = pub.Master();
    SeenOffsets &seen = m_seen[&pub];
    RecordView rec;

    if (m_indexKind == WordKind) {
        const WordList filtered = SplitWords(Title(), kDropAll);
        if (filtered.Count() == 0)
            return false;
        std::int32_t best = kFrequencyThreshold;
        for (const auto &word : filtered.Words()) {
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
        RecWordSearch walk(m_walkingWord);
        WordsFile &words = WordsFile::Instance();
        // One pass over the record's words answers both the walk test (entry 0) and the word
        // test of every query word (the rest).
        std::vector<SoughtWord> needed = {Sought(m_walkingWord)};
        needed.insert(needed.end(), m_queryRoots.begin(), m_queryRoots.end());
        std::vector<bool> found;
        for (bool more = walk.FirstEntry(&pub); more; more = walk.NextEntry()) {
            const std::int32_t ahead = words.RecordOffsetAt(walk.CurrentEntry() + kLookahead);
            PrefetchRecord(master, ahead);
            seen.Prefetch(ahead);
            // A damaged record line is passed over: its fields would be the previous record's.
            if (!rec.Read(master, words.EntryRecordOffset()))
                continue;
            FindRecordWords(rec, needed, found);
            if (!found[0])
                break;
            if (onlyPresent && !pub.IsDiskPresent(rec.year))
                continue;
            const bool allWords = std::find(found.begin() + 1, found.end(), false) == found.end();
            if (!Accept(rec, allWords ? 1 : 0))
                continue;
            if (!AddResult(pub, seen, rec.offset, progress))
                break;
        }
        return true;
    }

    IndexFile &index = *IndexInUse(pub);
    m_index = &index;
    const std::int32_t count = index.Count();
    std::int32_t position = Search(0, count);
    if (position < 0 || position >= count)
        return true;
    for (;;) {
        if (position + kLookahead < count) {
            const std::int32_t ahead = index.RecordOffset(position + kLookahead);
            PrefetchRecord(master, ahead);
            seen.Prefetch(ahead);
        }
        if (rec.Read(master, index.RecordOffset(position))) {
            if (!Matches(rec, m_indexKind, true))
                break;
            const bool skip = (onlyPresent && !pub.IsDiskPresent(rec.year)) || !Accept(rec);
            if (!skip && !AddResult(pub, seen, rec.offset, progress))
                break;
        }
        if (position + 1 >= count)
            break;
        ++position;
    }
    return true;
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

    bool searchable = true;
    for (Publication *pub : *publications) {
        if (pub && !WalkPublication(*pub, progress, onlyPresent)) {
            searchable = false;
            break;
        }
    }
    m_seen.clear();
    m_roots.clear();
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
