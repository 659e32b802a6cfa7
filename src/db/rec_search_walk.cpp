#include "rec_search_walk.h"

#include "galloping_search.h"
#include "master_file.h"
#include "publication.h"
#include "text_line.h"
#include "walk_read_ahead.h"
#include "worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <optional>

namespace {
// The walk of a title word starts from this frequency; only a rarer word replaces the
// walking word.
constexpr std::int32_t kFrequencyThreshold = 100000;

// The walks reach records in index order, scattered over the file, so every record read would
// wait for memory; the walk starts loading the record this many entries ahead of the one it
// reads.
constexpr std::int32_t kLookahead = 16;
constexpr std::int64_t kPrefetchBytes = 256;
// Walks that copy their records read the records of a few entries at a time, then of twice as
// many, up to the largest batch: a walk that ends soon (a key walk, whose end is not known
// before its first entries) reads few in vain, which from a cold disk would each wait for it.
constexpr std::int32_t kFirstBatch = 8;
constexpr std::int32_t kBatch = 256;

// Files found in memory by a search are not looked at again for this long: a search that
// follows another (the viewer's, a benchmark's) should not pay for the look.
constexpr std::chrono::seconds kInMemoryFor { 1 };
std::atomic<std::int64_t> g_inMemoryUntil { 0 };

// The records section of a master file as the look-ahead sees it, taken once per walk: asking
// the file for its bytes at every record costs a call each.
struct RecordBytes {
    const char *file = nullptr;
    std::int64_t size = 0;
    std::int64_t records = 0;

    explicit RecordBytes(const MasterFile &master)
        : file(reinterpret_cast<const char *>(master.Bytes().data()))
        , size(static_cast<std::int64_t>(master.Bytes().size()))
        , records(master.RecordsOffset())
    {
    }

    // Starts loading the first bytes of the record line at `recordOffset` (a hint only:
    // offsets outside the file are ignored here and rejected by the read itself). Inlined
    // always: g++ takes a function that only prefetches for one without effects and drops
    // its calls unless it is inlined first.
    [[gnu::always_inline]] void Prefetch(std::int32_t recordOffset) const
    {
        const std::int64_t at = records + recordOffset;
        if (recordOffset < 0 || at < 0 || at >= size)
            return;
        const char *line = file + at;
        const std::int64_t rest = size - at;
        // A record line is about 200 bytes: the scan reads every cache line of it.
        for (std::int64_t k = 0; k < kPrefetchBytes && k < rest; k += 64)
            __builtin_prefetch(line + k);
    }
};
} // namespace

SeenOffsets &RecSearch::SeenFor(const Publication &pub)
{
    auto &all = m_run->seen;
    for (auto &[p, seen] : all)
        if (p == &pub)
            return seen;
    return all.emplace_back(&pub, SeenOffsets {}).second;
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

bool RecSearch::Take(Publication &pub, SeenOffsets &seen, std::int32_t offset, const WalkVerdict &verdict,
    RecSearchProgress *progress, bool onlyPresent)
{
    switch (verdict.kind) {
    case WalkVerdict::WalkEnds:
        return false;
    case WalkVerdict::Accepted:
        if (onlyPresent && !pub.IsDiskPresent(verdict.year))
            return true;
        return AddResult(pub, seen, offset, progress);
    case WalkVerdict::Damaged:
    case WalkVerdict::Rejected:
    case WalkVerdict::Failed: // judged again before it is taken
        break;
    }
    return true;
}

bool RecSearch::PastKey(const RecordView &rec) const
{
    switch (m_indexKind) {
    case IndexKind::Author: {
        const std::string_view last = m_lastNamePrefix
            ? rec.lastName.substr(0, std::min(rec.lastName.size(), LastName().size()))
            : rec.lastName;
        return CompareNoCase(last, LastName()) > 0;
    }
    case IndexKind::CallSign:
        return CompareNoCase(rec.callSign.substr(0, std::min(rec.callSign.size(), CallSign().size())), CallSign()) > 0;
    case IndexKind::Date:
        if (Month() != 0)
            return rec.year > Year() || (rec.year == Year() && rec.month > Month());
        return rec.year > m_yearTo;
    case IndexKind::Word:
        break;
    }
    return true;
}

std::int32_t RecSearch::WalkHint(IndexFile &index, std::int32_t first, std::int32_t count) const
{
    // The first entry past those whose key still fits the query: the walk tests more than the
    // key, so it may end sooner, and (on an index out of order) later.
    const auto past = [&](const RecordView &rec) { return PastKey(rec); };
    const MasterFile &master = index.Master();
    RecordView rec;
    try {
        // Galloping first: most walks are short, and the entries near the start are the ones
        // the walk reads anyway.
        return GallopToFirst(first, count, [&](std::int32_t i) {
            const std::int32_t offset = index.RecordOffsetAt(i);
            return (m_copyRecords ? m_run->scratch.batch.ReadAlone(rec, master, offset) : rec.Read(master, offset))
                && past(rec);
        });
    } catch (const std::exception &) {
        // A damaged entry: the walk reports it when it gets there.
        return first;
    }
}

bool RecSearch::WalkOneByOne(Publication &pub, SeenOffsets &seen, const WordTest *words, std::int32_t from,
    std::int32_t to, std::int32_t expectedEnd, const EntryOffsets &offsets, RecSearchProgress *progress,
    bool onlyPresent)
{
    MasterFile &master = pub.Master();
    master.EnsureOpen();
    const RecordBytes bytes(master);
    const bool copy = m_copyRecords;
    // The first records start loading together, then each one the look-ahead further on.
    for (std::int32_t i = from; !copy && i < std::min(expectedEnd, from + kLookahead); ++i)
        bytes.Prefetch(offsets(i));
    JudgeScratch &scratch = m_run->scratch;
    std::int32_t loaded = from; // copying: the records of the entries before this are in the batch
    std::int32_t batch = kFirstBatch;
    for (std::int32_t i = from; i < to; ++i) {
        if (copy) {
            if (i == loaded) {
                // As far as the walk is expected to go, past that a few at a time.
                loaded = std::min(to, i < expectedEnd ? std::min(expectedEnd, i + batch) : i + kFirstBatch);
                batch = std::min(2 * batch, kBatch);
                scratch.ahead.clear();
                for (std::int32_t j = i; j < loaded; ++j)
                    scratch.ahead.push_back(offsets(j));
                scratch.batch.Load(master, scratch.ahead);
                for (std::int32_t j = i; scratch.batch.LeftMapped() && j < std::min(loaded, i + kLookahead); ++j)
                    bytes.Prefetch(offsets(j));
            }
        }
        // Records left to the mapping start loading the look-ahead further on, as without a batch.
        if ((!copy || scratch.batch.LeftMapped()) && i + kLookahead < expectedEnd)
            bytes.Prefetch(offsets(i + kLookahead));
        const std::int32_t offset = offsets(i);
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
    if (m_indexKind == IndexKind::Word) {
        std::optional<WordList> &filteredTitle = m_run->filteredTitle;
        if (!filteredTitle)
            filteredTitle = SplitWords(Title(), kDropAll);
        if (filteredTitle->Count() == 0)
            return false;
        std::int32_t best = kFrequencyThreshold;
        for (const auto &word : filteredTitle->Words()) {
            if (best <= 0)
                break;
            std::string root(Root(word, m_run->scratch));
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
    const EntryOffsets offsetAt { index, index ? nullptr : &WordsFile::Instance() };

    // With nothing waiting to be walked before this publication, its first entries are walked
    // at once: all that a short walk (a rare word, a call sign) needs.
    if (plans.empty()) {
        const std::int32_t stop = std::min(plan.end, plan.first + kWalkAtOnce);
        std::int32_t expected = rangeEnd > plan.first ? std::min(stop, rangeEnd) : stop;
        // A walk that copies its records reads what it expects to judge: from a cold disk each
        // record past the key's end would be a read to wait for.
        if (m_copyRecords && index)
            expected = std::min(stop, WalkHint(*index, plan.first, stop) + 1);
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
    std::vector<std::int32_t> &planOffsets = m_run->planOffsets;
    plan.at = planOffsets.size();
    for (std::int32_t i = plan.first; i < plan.planEnd; ++i)
        planOffsets.push_back(offsetAt(i));
    plans.push_back(plan);
    return true;
}

bool RecSearch::WalkPublications(
    const std::vector<Publication *> &publications, RecSearchProgress *progress, bool onlyPresent)
{
    std::vector<std::int32_t> &planOffsets = m_run->planOffsets;
    planOffsets.clear();
    std::vector<WalkPlan> plans;
    std::exception_ptr planError;
    std::optional<WalkReadAhead> readAhead;
    try {
        const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
        if (now >= g_inMemoryUntil.load(std::memory_order_relaxed)) {
            ReadAheadKey key;
            key.kind = m_indexKind;
            if (m_indexKind == IndexKind::Word) {
                std::optional<WordList> &filteredTitle = m_run->filteredTitle;
                if (!filteredTitle)
                    filteredTitle = SplitWords(Title(), kDropAll);
                for (const auto &word : filteredTitle->Words())
                    key.roots.emplace_back(Root(word, m_run->scratch));
            } else {
                key.compare = [this](const RecordView &rec) { return CompareKey(rec); };
                key.past = [this](const RecordView &rec) { return PastKey(rec); };
            }
            readAhead.emplace(publications, std::move(key));
            if (!readAhead->Started())
                g_inMemoryUntil.store(now + std::chrono::nanoseconds(kInMemoryFor).count(), std::memory_order_relaxed);
        }
        const bool wordTested = m_requestedKind == IndexKind::Word || (!m_requestedKind && !Title().empty());
        const WordTest *keyWalkTest = wordTested && m_indexKind != IndexKind::Word ? MakeWordTest(false) : nullptr;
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
    const bool parallel = m_parallel && parallelSafe && planOffsets.size() >= kParallelFrom;
    if (parallel)
        ConsumeInPipeline(plans, planOffsets, progress, onlyPresent);
    else
        for (const WalkPlan &plan : plans) {
            m_currentPublication = plan.pub;
            SeenOffsets &seen = SeenFor(*plan.pub);
            const EntryOffsets planned { nullptr, nullptr, planOffsets.data() + plan.at, plan.first };
            if (WalkOneByOne(
                    *plan.pub, seen, plan.words, plan.first, plan.planEnd, plan.planEnd, planned, progress, onlyPresent)
                && plan.planEnd < plan.end)
                ContinueWalk(plan, seen, parallelSafe, progress, onlyPresent);
        }
    planOffsets = {};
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
    std::vector<WalkVerdict::Kind> kinds(offsets.size(), WalkVerdict::Damaged);
    std::vector<std::int32_t> years(onlyPresent ? offsets.size() : 0);
    std::vector<std::atomic<bool>> ended(plans.size());
    const auto planStop = [&](std::size_t p) { return plans[p].at + std::size_t(plans[p].planEnd - plans[p].first); };
    const auto judge = [&](std::size_t from, std::size_t to) {
        auto p = static_cast<std::size_t>(std::upper_bound(plans.begin(), plans.end(), from,
                                              [](std::size_t at, const WalkPlan &w) { return at < w.at; })
            - plans.begin() - 1);
        JudgeScratch scratch;
        const bool copy = m_copyRecords;
        // The slice's first records start loading together (the loop loads each one the
        // look-ahead further on).
        for (std::size_t j = from, q = p; !copy && j < std::min(to, from + kLookahead); ++j) {
            while (j >= planStop(q))
                ++q;
            RecordBytes(plans[q].pub->Master()).Prefetch(offsets[j]);
        }
        std::size_t bytesOf = p;
        RecordBytes bytes(plans[p].pub->Master());
        std::size_t loaded = from; // as in WalkOneByOne
        for (std::size_t j = from; j < to; ++j) {
            while (j >= planStop(p))
                ++p;
            if (ended[p].load(std::memory_order_relaxed))
                continue;
            MasterFile &master = plans[p].pub->Master();
            if (bytesOf != p) {
                bytes = RecordBytes(master);
                bytesOf = p;
            }
            if (copy) {
                if (j >= loaded) {
                    loaded = std::min({ to, planStop(p), j + std::size_t { kBatch } });
                    scratch.batch.Load(master, { offsets.data() + j, loaded - j });
                }
            } else if (j + kLookahead < to) {
                bytes.Prefetch(offsets[j + kLookahead]);
            }
            try {
                const WalkVerdict v = Judge(master, offsets[j], plans[p].words, scratch);
                kinds[j] = v.kind;
                if (onlyPresent)
                    years[j] = v.year;
            } catch (...) {
                // Raised when the walk reaches the entry, if it does.
                kinds[j] = WalkVerdict::Failed;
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
        // As in judging, the first entries' duplicate-set slots start loading together.
        for (std::size_t j = from; j < std::min({ to, from + 16, planStop(p) }) && !walkEnded; ++j)
            seen->Prefetch(offsets[j]);
        for (std::size_t j = from; j < to; ++j) {
            while (j >= planStop(p)) {
                finishPlan(false);
                ++p;
                startPlan();
            }
            if (walkEnded)
                continue;
            if (j + 16 < to)
                seen->Prefetch(offsets[j + 16]);
            if (j + 128 < to)
                __builtin_prefetch(kinds.data() + j + 128);
            WalkVerdict verdict { kinds[j], onlyPresent ? years[j] : 0 };
            if (verdict.kind == WalkVerdict::Failed)
                verdict = Judge(plans[p].pub->Master(), offsets[j], plans[p].words, m_run->scratch);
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
    EntryOffsets offsetAt;
    if (m_indexKind == IndexKind::Word) {
        // The one word index reader may be bound to a later publication by now.
        WordsFile &words = WordsFile::Instance();
        words.Bind(master);
        words.Load();
        offsetAt.words = &words;
    } else {
        offsetAt.index = IndexInUse(pub);
    }
    std::int32_t position = plan.planEnd;
    if (!m_parallel || !usePool) {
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
