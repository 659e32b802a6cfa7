/*
 * Searches publications for articles by author, call sign, date or title words, and then steps
 * through the hits. Run prepares the query words, picks one criterion whose index is walked and
 * leaves the other filled criteria as filters. Judge settles one record at a time: the walk ends,
 * or the record is damaged, rejected or accepted. Caches of the running search live in m_run and
 * are cleared before and after it, while the results and the reading position stay for GetResult,
 * Current, Next and Prev.
 */
#include "rec_search.h"

#include "catalogue.h"
#include "master_file.h"
#include "publication.h"
#include "rec_search_walk.h"
#include "text_line.h"
#include "word_root_table.h"

#include <algorithm>
#include <cstring>

namespace {
// A search reads its files in place: when one changed underneath while it was read, what the
// walk found is not to be trusted, and the error says so (in place of whatever a damaged read
// made of it).
void CheckFilesIntact(const std::vector<Publication *> &publications)
{
    for (Publication *pub : publications)
        pub->Master().CheckIntact("Search");
    WordRootTable::Instance().File().CheckIntact("Search");
}

// A "*" after the first character makes the text a prefix, cut at that "*".
std::pair<std::string, bool> SplitNamePattern(std::string_view text)
{
    // The search starts at the second character, so a leading "*" is ordinary text: "SM*TH" gives
    // the prefix "SM", while "*TH" stays a full name to match. What follows the "*" is ignored.
    const std::size_t star = text.size() > 1 ? text.find('*', 1) : std::string_view::npos;
    if (star == std::string_view::npos)
        return { std::string(text), false };
    return { std::string(text.substr(0, star)), true };
}

int CompareNumbers(std::int64_t a, std::int64_t b)
{
    // Comparing instead of subtracting leaves no room for overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

// These members are cleared together because they refer to each other: queryRoots and the words in
// wordTests can point at strings and key lists held in rootKeys.
void RecSearch::RunState::Clear()
{
    scratch.roots.clear();
    scratch.batch.Forget();
    rootKeys.clear();
    queryRoots.clear();
    seen.clear();
    filteredTitle.reset();
    wordTests.clear();
    planOffsets = {};
}

RecSearch::RecSearch(std::optional<IndexKind> requestedKind)
    : m_requestedKind(requestedKind)
    , m_run(std::make_unique<RunState>())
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

// Replaces the previous list. An empty one lifts the restriction, as AcceptOtherThanWords looks at
// the list only when it has entries.
void RecSearch::SetColumns(std::span<const std::string> names)
{
    m_columns.assign(names.begin(), names.end());
}

// The word is cut to the table's key length and upper-cased, then looked up. For a word the table
// does not hold, the root is computed once and kept in scratch.roots, so the returned view may
// point there and must not be used after that map is cleared.
std::string_view RecSearch::Root(std::string_view word, JudgeScratch &scratch)
{
    std::string &key = scratch.key;
    key.assign(word.substr(0, WordRootTable::kKeyLength));
    for (char &c : key)
        c = ToUpperAscii(c);
    if (auto root = WordRootTable::Instance().FindRoot(key))
        return *root;
    auto it = scratch.roots.find(std::string_view(key));
    if (it == scratch.roots.end())
        it = scratch.roots.emplace(key, RootOf(key)).first;
    return it->second;
}

// The keys of a root are collected on first request and shared afterwards. The result points into
// rootKeys, whose elements must therefore keep their addresses while more roots are added. Without
// an indexed table the result has no key list and refers to the caller's own text, which has to
// outlive it.
SoughtWord RecSearch::Sought(std::string_view root)
{
    WordRootTable &table = WordRootTable::Instance();
    table.Load();
    if (!table.Indexed())
        return { root, nullptr };
    auto &rootKeys = m_run->rootKeys;
    auto it = rootKeys.find(root);
    if (it == rootKeys.end()) {
        it = rootKeys.emplace(std::string(root), std::vector<std::string_view>()).first;
        table.KeysOfRoot(root, it->second);
    }
    return { it->first, &it->second };
}

bool RecSearch::KeyHasRoot(std::string_view key, std::string_view padded, const SoughtWord &word)
{
    // An empty padded key means the key is wider than the table's entries, so only the own-root
    // test below can match. The first-character comparison spares most of the memcmp work.
    if (!padded.empty()) {
        for (const std::string_view k : *word.keys)
            if (k[0] == padded[0] && std::memcmp(k.data(), padded.data(), padded.size()) == 0)
                return true;
    }
    // A key the table does not hold is its own root.
    return key.size() == word.root.size() && key[0] == ToUpperAscii(word.root[0]) && EqualsNoCase(key, word.root)
        && !WordRootTable::Instance().FindRoot(key);
}

void RecSearch::FindRecordWords(const RecordView &rec, const std::vector<SoughtWord> &words, JudgeScratch &scratch)
{
    // found[i] belongs to words[i]. The count of missing words ends the work early, and the
    // keywords are read only if the title left something unfound.
    std::vector<bool> &found = scratch.found;
    found.assign(words.size(), false);
    std::size_t missing = words.size();
    // One look at the first word is enough: Sought gives a key list to all words or to none,
    // depending on whether the table is indexed.
    if (!words.empty() && words.front().keys) {
        // Fast path: a record word is tested by its key against the keys of the roots sought,
        // so nothing is looked up in the table per word.
        const auto width = static_cast<std::size_t>(WordRootTable::Instance().KeyWidth());
        std::string &paddedKey = scratch.paddedKey;
        paddedKey.resize(width);
        const auto lookKey = [&](std::string_view key) {
            if (missing == 0)
                return;
            // The table's keys are zero-padded to the key width: compare as FindRoot does. A
            // key longer than the width is in no entry.
            std::string_view padded;
            if (key.size() <= width) {
                // The buffer is reused, so the rest must be zeroed for each key. With a width of
                // 8, "RADIO" written over "ANTENNAS" would otherwise read "RADIONAS" and match no
                // entry.
                std::fill(std::copy(key.begin(), key.end(), paddedKey.begin()), paddedKey.end(), '\0');
                padded = paddedKey;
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
        const std::string_view root = Root(token, scratch);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (!found[i] && EqualsNoCase(root, words[i].root)) {
                found[i] = true;
                --missing;
            }
    };
    ForEachToken(rec.title, scratch.token, look);
    if (missing)
        ForEachToken(rec.keywords, scratch.token, look);
}

WordAnswer RecSearch::RecordWords(const RecordView &rec, const WordTest &test, JudgeScratch &scratch)
{
    if (test.matcher) {
        // The matcher reports a bit per word. The walking word owns the lowest bit when there is
        // one, and the query holds only if all its bits are set.
        const std::uint64_t found = test.matcher->Find(rec.title, rec.keywords, rec.end);
        return { (found & test.walkBit) != 0, (found & test.queryBits) == test.queryBits };
    }
    FindRecordWords(rec, test.words, scratch);
    const std::vector<bool> &found = scratch.found;
    // The walking word, if present, is the first entry and is no part of the query, so it is
    // skipped here. With no query words the range is empty and the answer is true, as it is with
    // the matcher.
    const auto queryBegin = found.begin() + (test.walkBit ? 1 : 0);
    return { test.walkBit && found.front(), std::find(queryBegin, found.end(), false) == found.end() };
}

bool RecSearch::Matches(const RecordView &rec, IndexKind kind, bool walking, bool words) const
{
    switch (kind) {
    case IndexKind::Author:
        if (m_lastNamePrefix ? !StartsWithNoCase(rec.lastName, LastName()) : !EqualsNoCase(rec.lastName, LastName()))
            return false;
        if (FirstName().empty())
            return true;
        // During a walk a mismatch ends the walk, so the first-name prefix must not be tested
        // there. For "SM*" and "J*", stopping at SMITH ANN would lose SMITH JOHN right behind it.
        if (m_firstNamePrefix)
            return walking || StartsWithNoCase(rec.firstName, FirstName());
        return EqualsNoCase(rec.firstName, FirstName());
    case IndexKind::CallSign: {
        const std::string_view mine = rec.callSign;
        const std::string &query = CallSign();
        if (EqualsNoCase(mine, query))
            return true;
        // The query "X1YZ" also finds "X1YZ/4" but not "X1YZA". A query that holds a "/" itself
        // matches any continuation, so "X1YZ/" finds "X1YZ/4" too.
        return StartsWithNoCase(mine, query)
            && (query.find('/') != std::string::npos || (mine.size() > query.size() && mine[query.size()] == '/'));
    }
    case IndexKind::Date:
        if (rec.year < Year() || rec.year > m_yearTo)
            return false;
        // Month 0 stands for any month.
        return Month() == 0 || rec.month == Month();
    case IndexKind::Word:
        return m_queryWords && words;
    }
    return false;
}

bool RecSearch::AcceptOtherThanWords(const RecordView &rec, std::optional<IndexKind> passed) const
{
    // With a requested kind only that criterion counts and the other fields are ignored. For words
    // this answers true, leaving the test to Accept.
    if (m_requestedKind)
        return m_indexKind == IndexKind::Word || passed == m_indexKind || Matches(rec, m_indexKind, false, false);
    if (!CallSign().empty() && passed != IndexKind::CallSign && !Matches(rec, IndexKind::CallSign, false, false))
        return false;
    if (!LastName().empty() && passed != IndexKind::Author && !Matches(rec, IndexKind::Author, false, false))
        return false;
    if (Year() != 0 && passed != IndexKind::Date && !Matches(rec, IndexKind::Date, false, false))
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

// Tests everything anew, without the shortcut for a criterion the walk has already passed. The
// caller supplies the word result in words, as nothing here reads the record's text.
bool RecSearch::Accept(const RecordView &rec, bool words) const
{
    if (!AcceptOtherThanWords(rec))
        return false;
    if (m_requestedKind)
        return m_indexKind != IndexKind::Word || Matches(rec, IndexKind::Word, false, words);
    return Title().empty() || Matches(rec, IndexKind::Word, false, words);
}

WalkVerdict RecSearch::Judge(
    const MasterFile &master, std::int32_t offset, const WordTest *test, JudgeScratch &scratch) const
{
    // A damaged record line is passed over: its fields would be the previous record's.
    RecordView &rec = scratch.view;
    if (!(m_copyRecords ? scratch.batch.Read(rec, master, offset, m_needNumbers)
                        : rec.Read(master, offset, m_needNumbers)))
        return { WalkVerdict::Damaged };
    WordAnswer words;
    bool wordsKnown = false;
    if (m_indexKind == IndexKind::Word) {
        // A walk by word needs a test, and one made with the walking word: without that word the
        // answer for walking is false and the walk would end at its first record.
        words = RecordWords(rec, *test, scratch);
        wordsKnown = true;
        if (!words.walking)
            return { WalkVerdict::WalkEnds };
    } else if (!Matches(rec, m_indexKind, true, false)) {
        return { WalkVerdict::WalkEnds };
    }
    // The walked criterion's own test is not made twice where the walk's test answers it: all
    // but a first-name prefix, which the walk of the author index does not test.
    std::optional<IndexKind> passed;
    if (m_indexKind != IndexKind::Word
        && !(m_indexKind == IndexKind::Author && m_firstNamePrefix && !FirstName().empty()))
        passed = m_indexKind;
    // The word test last: it is the dearest, and the order of the tests changes no answer.
    if (!AcceptOtherThanWords(rec, passed))
        return { WalkVerdict::Rejected };
    // Without a test the title words go unchecked, so the caller may pass null only when the query
    // has none to check.
    if (test) {
        if (!wordsKnown)
            words = RecordWords(rec, *test, scratch);
        if (!Accept(rec, words.query))
            return { WalkVerdict::Rejected };
    }
    return { WalkVerdict::Accepted, rec.year };
}

// Null for the word kind, which has no index of its own in a publication, so the result must be
// checked before use.
IndexFile *RecSearch::IndexInUse(Publication &pub) const
{
    switch (m_indexKind) {
    case IndexKind::Author:
        return &pub.AuthorIndex();
    case IndexKind::CallSign:
        return &pub.CallSignIndex();
    case IndexKind::Date:
        return &pub.DateIndex();
    case IndexKind::Word:
        break;
    }
    return nullptr;
}

// The sign tells where the record at this index position lies relative to the query: negative
// before it, positive after it. m_index must be set, and the scratch record that Judge also uses
// is overwritten.
int RecSearch::Compare(std::int32_t index)
{
    // A damaged line leaves the previous record's fields in the scratch record.
    RecordView &rec = m_run->scratch.view;
    const std::int32_t offset = m_index->RecordOffset(index);
    if (m_copyRecords)
        m_run->scratch.batch.ReadAlone(rec, m_index->Master(), offset);
    else
        rec.Read(m_index->Master(), offset);
    return CompareKey(rec);
}

// The fields are compared in order of rank, the second only when the first ties. Month 0 in the
// query sorts ahead of the real months: a record of 1987/3 against 1987/0 gives 1, so the query's
// place is in front of the whole year. A name cut to a prefix likewise sorts ahead of the longer
// names it begins.
int RecSearch::CompareKey(const RecordView &rec) const
{
    switch (m_indexKind) {
    case IndexKind::Author:
        if (int c = CompareNoCase(rec.lastName, LastName()))
            return c;
        return CompareNoCase(rec.firstName, FirstName());
    case IndexKind::CallSign:
        return CompareNoCase(rec.callSign, CallSign());
    case IndexKind::Date:
        if (int c = CompareNumbers(rec.year, Year()))
            return c;
        return CompareNumbers(rec.month, Month());
    case IndexKind::Word:
        break;
    }
    return 0;
}

const WordTest *RecSearch::MakeWordTest(bool withWalkingWord)
{
    // Publications usually walk the same word: their tests are shared.
    auto &wordTests = m_run->wordTests;
    if (!wordTests.empty()) {
        const WordTest &last = *wordTests.back();
        // The query words are the same throughout a run, so a test differs only by its walking
        // word. Tests without one are interchangeable.
        if ((last.walkBit != 0) == withWalkingWord && (!withWalkingWord || last.words.front().root == m_walkingWord))
            return &last;
    }
    auto test = std::make_unique<WordTest>();
    // The walking word has to go in first, since walkBit and the skipping in RecordWords both
    // count on that place.
    if (withWalkingWord)
        test->words.push_back(Sought(m_walkingWord));
    test->words.insert(test->words.end(), m_run->queryRoots.begin(), m_run->queryRoots.end());
    std::vector<std::string_view> roots;
    for (const auto &w : test->words)
        roots.push_back(w.root);
    test->matcher = RecordWordMatcher::Build(roots, WordRootTable::Instance());
    test->walkBit = withWalkingWord ? 1 : 0;
    // With a walking word and two query words, all bits are 0b111 and the query keeps 0b110.
    // Without a matcher these bits are not used, and RecordWords goes through the word list.
    if (test->matcher)
        test->queryBits = test->matcher->All() & ~test->walkBit;
    wordTests.push_back(std::move(test));
    return wordTests.back().get();
}

// Returns the number of results, or -1 when there was nothing to search: an empty catalogue, no
// usable criterion, or no searchable publication. A search that ran without hits gives 0. Without
// a publication list, only the catalogue's first one is searched.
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
    // A file replaced or rewritten since the last search is opened again before this one.
    for (Publication *pub : *publications)
        pub->ReopenIfChanged();
    m_results.clear();
    // The caches go before the root table may be reloaded, because the key lists in rootKeys are
    // views obtained from that table.
    m_run->Clear();
    WordRootTable::ReloadIfChanged();
    m_position = 0;
    m_queryWords.reset();
    if (!Title().empty()) {
        m_queryWords.emplace();
        SplitWords(Title(), 0, *m_queryWords);
        NormalizeWords(*m_queryWords);
        for (const auto &w : m_queryWords->Words())
            m_run->queryRoots.push_back(Sought(w));
    }

    // The first filled field in this order leads the walk, and the others filter its records: a
    // call sign with year 1987 walks the call signs and drops records of other years. A first name
    // or a column alone starts no search.
    if (m_requestedKind)
        m_indexKind = *m_requestedKind;
    else if (!CallSign().empty())
        m_indexKind = IndexKind::CallSign;
    else if (!LastName().empty())
        m_indexKind = IndexKind::Author;
    else if (!Title().empty())
        m_indexKind = IndexKind::Word;
    else if (Year() != 0)
        m_indexKind = IndexKind::Date;
    else
        return -1;

    m_run->seen.reserve(publications->size());
    // Year and month count when dates are compared, and the year of an accepted record also counts
    // when only present discs are wanted.
    m_needNumbers = m_indexKind == IndexKind::Date || Year() != 0 || onlyPresent;
    bool searchable = false;
    try {
        searchable = WalkPublications(*publications, progress, onlyPresent);
        // Results whose records the walks copied are read again the same way: their pages
        // are not mapped.
        m_copyResults = m_copyRecords && m_run->scratch.batch.Copied() >= m_run->scratch.batch.Mapped();
        CheckFilesIntact(*publications);
    } catch (...) {
        m_run->Clear();
        // If a file changed, this throws its own error in place of the one caught. Otherwise the
        // original error goes on to the caller.
        CheckFilesIntact(*publications);
        throw;
    }
    m_run->Clear();
    if (!searchable) {
        m_results.clear();
        return -1;
    }
    m_position = 0;
    return ResultCount();
}

// Opens the master if needed before copying a record. An index out of range gives null and leaves
// rec untouched.
Publication *RecSearch::GetResult(std::int32_t i, Rec &rec)
{
    if (i < 0 || i >= ResultCount())
        return nullptr;
    const SearchResult &r = m_results[static_cast<std::size_t>(i)];
    if (m_copyResults) {
        r.publication->Master().EnsureOpen();
        CopyRecordAt(r.publication->Master(), r.recordOffset, rec);
    } else {
        ReadRecordAt(r.publication->Master(), r.recordOffset, rec);
    }
    return r.publication;
}

// Unlike GetResult, this does not call EnsureOpen before copying, so the master has to be open
// already.
Publication *RecSearch::ReadResult(std::int32_t i, Rec &rec) const
{
    if (i < 0 || i >= ResultCount())
        return nullptr;
    const SearchResult &r = m_results[static_cast<std::size_t>(i)];
    if (m_copyResults)
        CopyRecordAt(r.publication->Master(), r.recordOffset, rec);
    else
        ParseRecordAt(r.publication->Master(), r.recordOffset, rec);
    return r.publication;
}

Publication *RecSearch::Current(Rec &rec)
{
    if (m_results.empty() || m_position < 0 || m_position >= ResultCount())
        return nullptr;
    return GetResult(m_position, rec);
}

// Returns the result at the position and then steps past it, so the position names the one to be
// read next and stops at the result count.
Publication *RecSearch::Next(Rec &rec)
{
    Publication *pub = Current(rec);
    if (pub)
        ++m_position;
    return pub;
}

// Steps back before reading, so right after Next it returns the same result again. With two
// results read by Next the position is 2, and Prev moves it to 1 and gives the second one.
Publication *RecSearch::Prev(Rec &rec)
{
    if (m_position <= 0)
        return nullptr;
    --m_position;
    return Current(rec);
}
