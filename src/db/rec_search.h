#pragma once
// RecSearch: one query over the enabled publications and its result set of (publication,
// record offset) pairs in the order found. The inherited Rec fields hold the query texts and
// numbers; Run picks one sorted index per publication (call sign, author, the rarest title
// word, or date), walks it while the key matches and collects every record that passes all
// criteria, without duplicates.
//
// The query, its criteria and Run are in rec_search.cpp; the planning of the walks and their
// judging on the worker pool in rec_search_walk.cpp (design: docs/word-index.md).

#include "bin_search.h"
#include "index_kind.h"
#include "rec.h"
#include "rec_search_progress.h"
#include "word_list.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IndexFile;
class MasterFile;
class Publication;
class SeenOffsets;
struct EntryOffsets;
struct JudgeScratch;
struct RecordView;
struct SoughtWord;
struct WalkPlan;
struct WalkVerdict;
struct WordAnswer;
struct WordTest;

/// One result: a record is identified by its publication and its record offset.
struct SearchResult {
    Publication *publication = nullptr; ///< owned by the catalogue
    std::int32_t recordOffset = 0; ///< relative to the records section
};

class RecSearch : public Rec, public BinSearch {
public:
    /// `requestedKind`: none for the search form's combined query, or the index to walk,
    /// testing only its criterion.
    explicit RecSearch(std::optional<IndexKind> requestedKind = std::nullopt);
    ~RecSearch() override;
    RecSearch(const RecSearch &) = delete;
    RecSearch &operator=(const RecSearch &) = delete;

    // --- the query -------------------------------------------------------------------------
    // Title (SetTitle), year (SetYear) and month (SetMonth: 0 = any) are the inherited Rec
    // setters.

    /// "*" after the first character makes the name a prefix: the name becomes the text before
    /// the first "*". A "*" in the first position is an ordinary character.
    void SetLastName(std::string_view text);
    void SetFirstName(std::string_view text);
    void SetCallSign(std::string text);
    /// A single column name the record must have (empty = no such test).
    void SetColumn(std::string text);
    /// Last year of the range (the first is the inherited year; year 0 = no date criterion).
    void SetYearTo(std::int32_t year) { m_yearTo = year; }
    std::int32_t YearTo() const { return m_yearTo; }
    /// Only records without a column.
    void SetNoColumn(bool on) { m_noColumn = on; }
    bool NoColumn() const { return m_noColumn; }
    /// The column names of the column test (copied); empty switches the test off.
    void SetColumns(std::span<const std::string> names);
    const std::vector<std::string> &Columns() const { return m_columns; }
    bool LastNamePrefix() const { return m_lastNamePrefix; }
    bool FirstNamePrefix() const { return m_firstNamePrefix; }
    std::optional<IndexKind> RequestedKind() const { return m_requestedKind; }
    /// Whether long walks are judged on the worker pool (on by default). The results, their
    /// order and the progress calls are the same either way.
    void SetParallel(bool on) { m_parallel = on; }
    /// How the walks read the records they judge: through the master files' mappings (the
    /// default: a process that searches again finds the pages mapped), or copied with system
    /// calls into a buffer of the walk's own (RecordBatch), which maps nothing: for a process
    /// that searches once, where each scattered page would cost a fault and stay resident. The
    /// binary searches' records are copied too, and so are the results' (GetResult, ReadResult)
    /// after a Run whose walks copied theirs. Results, order, progress and errors are the same.
    enum class RecordReads { Mapped, Copied };
    void SetRecordReads(RecordReads reads) { m_copyRecords = reads == RecordReads::Copied; }
    /// The index Run walked (valid after a Run that did not answer -1).
    IndexKind WalkedKind() const { return m_indexKind; }

    // --- running it ------------------------------------------------------------------------

    /// Searches `publications` in their order (null: the first publication of the catalogue;
    /// an empty list searches nothing). With `onlyPresent`, records whose disc is not marked
    /// present are left out. Returns the result count, or -1 for a query that cannot be
    /// searched (no publication, nothing to search for, title words that all fall to the
    /// filters). Database errors leave as xmsg/dbxmsg.
    std::int32_t Run(RecSearchProgress *progress = nullptr, const std::vector<Publication *> *publications = nullptr,
        bool onlyPresent = false);

    // --- the result set --------------------------------------------------------------------

    std::int32_t ResultCount() const { return static_cast<std::int32_t>(m_results.size()); }
    const std::vector<SearchResult> &Results() const { return m_results; }
    std::int32_t Position() const { return m_position; }
    /// Replaces the result set with one found another way (the search inside the pages), the
    /// query's fields kept; the position goes back to 0.
    void SetResults(std::vector<SearchResult> results)
    {
        m_results = std::move(results);
        m_position = 0;
    }
    void SetPosition(std::int32_t position) { m_position = position; }

    /// Reads result i's record into `rec` and returns its publication; null outside
    /// 0..ResultCount()-1.
    Publication *GetResult(std::int32_t i, Rec &rec);
    /// GetResult without moving the file position of the result's master file, so several
    /// threads may read results at once; the master file must be open.
    Publication *ReadResult(std::int32_t i, Rec &rec) const;
    /// The record at the position, or null when there is none there.
    Publication *Current(Rec &rec);
    /// Current(), then the position advances when there was a record.
    Publication *Next(Rec &rec);
    /// Null when the position is 0 or less; otherwise the position goes back one and the
    /// record there is returned.
    Publication *Prev(Rec &rec);
    bool HasPrev() const { return !m_results.empty() && m_position > 0; }
    bool HasNext() const { return !m_results.empty() && m_position < ResultCount() - 1; }
    void Rewind() { m_position = 0; }

    /// The query's title words, split without filters and normalised (after Run).
    const WordList *QueryWords() const { return m_queryWords ? &*m_queryWords : nullptr; }

    /// BinSearch over the index in use: the record of entry `index` against the query.
    int Compare(std::int32_t index) override;

private:
    // --- the criteria (rec_search.cpp) -----------------------------------------------------

    /// The root as a SoughtWord, its keys found once per run.
    SoughtWord Sought(std::string_view root);
    /// Whether a record word with this key (its first letters in upper case; `padded`: the key
    /// zero-padded to the table's key width, empty when longer) has `word` as its root.
    static bool KeyHasRoot(std::string_view key, std::string_view padded, const SoughtWord &word);
    /// Criterion tests with the word test's answer already known (`words`: the record has
    /// every query word).
    bool Matches(const RecordView &rec, IndexKind kind, bool walking, bool words) const;
    bool Accept(const RecordView &rec, bool words) const;
    /// Accept's tests other than the title words (the cheap ones, made first); `passed`: a
    /// criterion the caller has already found the record to meet.
    bool AcceptOtherThanWords(const RecordView &rec, std::optional<IndexKind> passed = std::nullopt) const;
    /// Which of `words` the record's title and keyword words (unfiltered, normalised) contain,
    /// into `scratch.found`; stops reading the record once all are found. The slow path, for a
    /// table read from the file: it looks every word up.
    static void FindRecordWords(const RecordView &rec, const std::vector<SoughtWord> &words, JudgeScratch &scratch);
    /// Whether the record's words have the walking word and every query word.
    static WordAnswer RecordWords(const RecordView &rec, const WordTest &test, JudgeScratch &scratch);
    /// The test of the walking word (word walks) and the query words; the last one again when
    /// it tests the same words.
    const WordTest *MakeWordTest(bool withWalkingWord);
    /// Reads and tests the record at `offset` (`test`: null when no title word is tested) in
    /// `scratch`, which is the calling thread's own; the master file must be open.
    /// @warning Runs on the worker pool's helper threads when the word test has a matcher
    /// (reading the search and the mapped file only); without one, on the calling thread alone.
    WalkVerdict Judge(const MasterFile &master, std::int32_t offset, const WordTest *test, JudgeScratch &scratch) const;
    IndexFile *IndexInUse(Publication &pub) const;
    /// The record against the key of the index walked (Compare's test).
    int CompareKey(const RecordView &rec) const;
    /// Whether the record lies past those whose key still fits the query (the expected end of
    /// a key walk).
    bool PastKey(const RecordView &rec) const;
    /// RootOf, remembered in `scratch` for the run: the root depends only on the word's first
    /// 10 letters.
    static std::string_view Root(std::string_view word, JudgeScratch &scratch);

    // --- the walk (rec_search_walk.cpp) ----------------------------------------------------

    /// Walks the publications in order; false when the query turned out unsearchable (-1).
    bool WalkPublications(
        const std::vector<Publication *> &publications, RecSearchProgress *progress, bool onlyPresent);
    /// Chooses the publication's walk; walks its first entries at once when no plan is waiting
    /// (a short walk ends there), and plans the rest: its record offsets read ahead. False for
    /// an unsearchable query.
    bool PlanPublication(Publication &pub, const WordTest *keyWalkTest, std::vector<WalkPlan> &plans,
        RecSearchProgress *progress, bool onlyPresent);
    /// Where the walk of a key index is expected to end: the first entry past those whose key
    /// still fits the query.
    std::int32_t WalkHint(IndexFile &index, std::int32_t first, std::int32_t count) const;
    /// Judges the planned entries (their record offsets in `offsets`) on the pool while taking
    /// their verdicts in order here; true when the last plan's walk ended within its entries.
    bool ConsumeInPipeline(const std::vector<WalkPlan> &plans, const std::vector<std::int32_t> &offsets,
        RecSearchProgress *progress, bool onlyPresent);
    /// The walk of a publication past its planned entries: in doubling blocks on the pool when
    /// `usePool`, else one entry at a time.
    void ContinueWalk(
        const WalkPlan &plan, SeenOffsets &seen, bool usePool, RecSearchProgress *progress, bool onlyPresent);
    /// Walks entries [from, to) on this thread, one at a time, their record offsets from
    /// `offsets`; the records up to `expectedEnd` are loaded ahead. False once the walk has
    /// ended.
    bool WalkOneByOne(Publication &pub, SeenOffsets &seen, const WordTest *words, std::int32_t from, std::int32_t to,
        std::int32_t expectedEnd, const EntryOffsets &offsets, RecSearchProgress *progress, bool onlyPresent);
    /// What the walk does with a judged entry; false ends the walk.
    bool Take(Publication &pub, SeenOffsets &seen, std::int32_t offset, const WalkVerdict &verdict,
        RecSearchProgress *progress, bool onlyPresent);
    /// Appends the record unless it is already a result (`seen`: the publication's records
    /// found so far); false when Found asked to stop.
    bool AddResult(Publication &pub, SeenOffsets &seen, std::int32_t offset, RecSearchProgress *progress);
    SeenOffsets &SeenFor(const Publication &pub);

    std::optional<IndexKind> m_requestedKind;
    bool m_parallel = true;
    bool m_copyRecords = false;
    bool m_copyResults = false; ///< the last Run's walks copied most of their records
    /// Whether the walk's tests need the records' year and month (date tests, present discs).
    bool m_needNumbers = true;
    IndexKind m_indexKind = IndexKind::Word;
    std::int32_t m_position = 0;
    /// On a cache line of its own: it grows while the helpers read the query fields around it.
    alignas(64) std::vector<SearchResult> m_results;
    alignas(64) std::int32_t m_yearTo = 0;
    std::optional<WordList> m_queryWords;
    bool m_lastNamePrefix = false;
    bool m_firstNamePrefix = false;
    bool m_noColumn = false;
    Publication *m_currentPublication = nullptr;
    std::vector<std::string> m_columns;
    /// The title word walked; carried from one publication to the next.
    std::string m_walkingWord;
    /// The index in use, for Compare().
    IndexFile *m_index = nullptr;

    /// The state of a run (rec_search_walk.h): the calling thread's scratch space, the word
    /// tests, the duplicate sets, the planned offsets.
    struct RunState;
    std::unique_ptr<RunState> m_run;
};
