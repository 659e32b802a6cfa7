#include "rec_search.h"

#include "catalogue.h"
#include "index_file.h"
#include "publication.h"
#include "text_line.h"
#include "word_root_table.h"
#include "words_file.h"

#include <functional>

namespace {
// The walk of a title word starts from this frequency; only a rarer word replaces the
// walking word.
constexpr std::int32_t kFrequencyThreshold = 100000;

// The record's words as the word test sees them: title and keywords, unfiltered, normalised.
WordList RecordWords(const Rec &rec)
{
    WordList words;
    SplitWords(rec.Title(), 0, words);
    SplitWords(rec.Keywords(), 0, words);
    NormalizeWords(words);
    return words;
}

// A "*" after the first character makes the text a prefix, cut at that "*".
std::pair<std::string, bool> SplitNamePattern(std::string_view text)
{
    const std::size_t star = text.size() > 1 ? text.find('*', 1) : std::string_view::npos;
    if (star == std::string_view::npos)
        return {std::string(text), false};
    return {std::string(text.substr(0, star)), true};
}

int CompareNumbers(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
} // namespace

std::size_t RecSearch::ResultKeyHash::operator()(const SearchResult &r) const noexcept
{
    const std::size_t p = std::hash<const void *>()(r.publication);
    return p ^ (std::hash<std::int32_t>()(r.recordOffset) + 0x9e3779b97f4a7c15ULL + (p << 6) + (p >> 2));
}

RecSearch::RecSearch(int requestedKind) : m_requestedKind(requestedKind)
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

bool RecSearch::Matches(const Rec &rec, int kind, bool walking, const WordList *recordWords) const
{
    switch (kind) {
    case AuthorKind:
        if (m_lastNamePrefix ? !StartsWithNoCase(rec.LastName(), LastName()) : !EqualsNoCase(rec.LastName(), LastName()))
            return false;
        if (FirstName().empty())
            return true;
        if (m_firstNamePrefix)
            return walking || StartsWithNoCase(rec.FirstName(), FirstName());
        return EqualsNoCase(rec.FirstName(), FirstName());
    case CallSignKind: {
        const std::string &mine = rec.CallSign();
        const std::string &query = CallSign();
        if (EqualsNoCase(mine, query))
            return true;
        return StartsWithNoCase(mine, query) &&
               (query.find('/') != std::string::npos || (mine.size() > query.size() && mine[query.size()] == '/'));
    }
    case DateKind:
        if (rec.Year() < Year() || rec.Year() > m_yearTo)
            return false;
        return Month() == 0 || rec.Month() == Month();
    case WordKind: {
        if (!m_queryWords)
            return false;
        WordList own;
        if (!recordWords) {
            own = RecordWords(rec);
            recordWords = &own;
        }
        for (const auto &w : m_queryWords->Words())
            if (!recordWords->Contains(w))
                return false;
        return true;
    }
    default:
        return false;
    }
}

bool RecSearch::Accept(const Rec &rec, const WordList *recordWords) const
{
    if (m_requestedKind >= AuthorKind && m_requestedKind <= WordKind)
        return Matches(rec, m_indexKind, false, recordWords);
    if (!CallSign().empty() && !Matches(rec, CallSignKind, false, nullptr))
        return false;
    if (!LastName().empty() && !Matches(rec, AuthorKind, false, nullptr))
        return false;
    if (!Title().empty() && !Matches(rec, WordKind, false, recordWords))
        return false;
    if (Year() != 0 && !Matches(rec, DateKind, false, nullptr))
        return false;
    if (m_noColumn && !rec.Column().empty())
        return false;
    if (!Column().empty() && !EqualsNoCase(rec.Column(), Column()))
        return false;
    if (!m_columns.empty()) {
        bool any = false;
        for (const auto &c : m_columns)
            if (EqualsNoCase(rec.Column(), c)) {
                any = true;
                break;
            }
        if (!any)
            return false;
    }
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
    m_index->ReadRecord(index, m_scratch);
    const Rec &rec = m_scratch;
    switch (m_indexKind) {
    case AuthorKind:
        if (int c = CompareNoCase(rec.LastName(), LastName()))
            return c;
        return CompareNoCase(rec.FirstName(), FirstName());
    case CallSignKind: return CompareNoCase(rec.CallSign(), CallSign());
    case DateKind:
        if (int c = CompareNumbers(rec.Year(), Year()))
            return c;
        return CompareNumbers(rec.Month(), Month());
    default: return 0;
    }
}

bool RecSearch::AddResult(Publication &pub, std::int32_t offset, RecSearchProgress *progress)
{
    const SearchResult entry{&pub, offset};
    if (!m_seen.insert(entry).second)
        return true;
    m_results.push_back(entry);
    if (progress && ResultCount() % progress->Interval() == 0)
        return progress->Found(ResultCount());
    return true;
}

bool RecSearch::WalkPublication(Publication &pub, RecSearchProgress *progress, bool onlyPresent)
{
    m_currentPublication = &pub;
    Rec &rec = m_scratch;

    if (m_indexKind == WordKind) {
        const WordList filtered = SplitWords(Title(), kDropAll);
        if (filtered.Count() == 0)
            return false;
        std::int32_t best = kFrequencyThreshold;
        for (const auto &word : filtered.Words()) {
            if (best <= 0)
                break;
            std::string root = RootOf(word);
            const std::int32_t f = pub.Frequencies().Frequency(root);
            if (f < best) {
                best = f;
                m_walkingWord = std::move(root);
            }
        }
        if (best == 0)
            return true;
        RecWordSearch walk(m_walkingWord);
        for (bool more = walk.First(rec, &pub); more; more = walk.Next(rec)) {
            // A damaged record line is passed over: its fields would be the previous record's.
            if (!walk.RecordParsed())
                continue;
            const WordList words = RecordWords(rec);
            if (!words.Contains(m_walkingWord))
                break;
            if (onlyPresent && !pub.IsDiskPresent(rec.Year()))
                continue;
            if (!Accept(rec, &words))
                continue;
            if (!AddResult(pub, rec.RecordOffset(), progress))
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
    for (bool parsed = index.ReadRecord(position, rec);;) {
        if (parsed) {
            if (!Matches(rec, m_indexKind, true, nullptr))
                break;
            const bool skip = (onlyPresent && !pub.IsDiskPresent(rec.Year())) || !Accept(rec, nullptr);
            if (!skip && !AddResult(pub, rec.RecordOffset(), progress))
                break;
        }
        if (position + 1 >= count)
            break;
        ++position;
        parsed = index.ReadRecord(position, rec);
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
    m_position = 0;
    m_queryWords.reset();
    if (!Title().empty()) {
        m_queryWords.emplace();
        SplitWords(Title(), 0, *m_queryWords);
        NormalizeWords(*m_queryWords);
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

    for (Publication *pub : *publications) {
        if (!pub)
            continue;
        if (!WalkPublication(*pub, progress, onlyPresent)) {
            m_results.clear();
            m_seen.clear();
            return -1;
        }
    }
    m_seen.clear();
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
