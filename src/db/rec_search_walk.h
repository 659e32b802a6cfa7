#pragma once
// The parts of RecSearch's walk that its two source files share: the word test, the verdict
// on one index entry, the plan of a publication's walk and the state of a run. Internal to the
// database layer (rec_search.cpp, rec_search_walk.cpp).

#include "index_file.h"
#include "rec_search.h"
#include "record_batch.h"
#include "record_view.h"
#include "record_word_matcher.h"
#include "seen_offsets.h"
#include "words_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

/// A root the word test looks for, with the keys of the word-root table whose root it is
/// (null when the table is not indexed in memory: then every record word is looked up).
struct SoughtWord {
    std::string_view root;
    const std::vector<std::string_view> *keys = nullptr;
};

/// The word test of a walk: the roots sought (the walking word first, in word walks, then the
/// query words) and the matcher for them when the table allows one.
struct alignas(64) WordTest { // read by the helpers on every record
    std::vector<SoughtWord> words;
    std::optional<RecordWordMatcher> matcher;
    std::uint64_t walkBit = 0; ///< the walking word's (1 in word walks, else 0)
    std::uint64_t queryBits = 0; ///< the query words' matcher bits
};

/// Whether the record's words have the walking word and every query word.
struct WordAnswer {
    bool walking = false;
    bool query = false;
};

/// What the walk does with the record of one index entry, decided by reading and testing it
/// alone (so entries can be judged on several threads at once).
struct WalkVerdict {
    /// Failed: judging ahead raised an error; the walk judges the entry again when it gets
    /// there, which raises it in walk order.
    enum Kind : std::uint8_t { Damaged, WalkEnds, Rejected, Accepted, Failed };
    Kind kind = Damaged;
    std::int32_t year = 0; ///< of an accepted record (the present-disc test)
};

/// One publication's walk: index entries [first, end), of which [first, planEnd) are read
/// ahead, their record offsets at `at` in the run's planned offsets.
struct WalkPlan {
    Publication *pub = nullptr;
    const WordTest *words = nullptr;
    std::int32_t first = 0;
    std::int32_t end = 0;
    std::int32_t planEnd = 0;
    std::size_t at = 0;
};

/// The record offset of an index entry: from a key index, the word index, or offsets read
/// ahead (`planned[i - first]`).
struct EntryOffsets {
    const IndexFile *index = nullptr;
    const WordsFile *words = nullptr;
    const std::int32_t *planned = nullptr;
    std::int32_t first = 0;

    std::int32_t operator()(std::int32_t i) const
    {
        if (planned)
            return planned[i - first];
        return index ? index->RecordOffsetAt(i) : words->RecordOffsetAt(i);
    }
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

/// The scratch space of one thread's judging, reused from record to record (setting up a
/// fresh one per record costs).
struct JudgeScratch {
    RecordView view;
    /// The records ahead, when the walk copies them (RecSearch::RecordReads::Copied), and their
    /// offsets gathered for it.
    RecordBatch batch;
    std::vector<std::int32_t> ahead;
    std::vector<bool> found;
    std::string paddedKey;
    std::string token;
    std::string key;
    /// The roots met so far (words the table does not hold in memory).
    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> roots;
};

struct RecSearch::RunState {
    /// The calling thread's (Compare, the walks one entry at a time).
    JudgeScratch scratch;
    /// The table keys of every root sought in this run (the word test's fast path).
    std::unordered_map<std::string, std::vector<std::string_view>, StringHash, std::equal_to<>> rootKeys;
    std::vector<SoughtWord> queryRoots;
    /// The records already found per publication walked (the order of discovery stays in the
    /// results); reserved for the run's publications, so references stay.
    std::vector<std::pair<const Publication *, SeenOffsets>> seen;
    /// The title words left by every filter (the word walk's candidates), made on first use.
    std::optional<WordList> filteredTitle;
    /// The word tests of the run's walks (a walk keeps a pointer to its own).
    std::vector<std::unique_ptr<WordTest>> wordTests;
    /// The record offsets of the planned entries of every walk.
    std::vector<std::int32_t> planOffsets;

    /// Forgets everything but the scratch buffers.
    void Clear();
};
