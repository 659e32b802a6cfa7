// Search benchmarks over the archive made by search_bench_data (directory in
// $SCRIB_SEARCH_BENCH_DATA): each query through RecSearch as the Search tab builds it, beside
// SQLite answering the same result set (FTS5 for title words, B-tree indexes for names, call
// signs and dates), and sorting 100,000 results by Title. Every query's result set is checked
// against SQLite's once before timing; peak_rss_MB is the process's peak resident size.

#include "catalogue.h"
#include "change_watch.h"
#include "rec_search.h"
#include "reclist.h"
#include "result_sort.h"
#include "search_query.h"
#include "text_line.h"
#include "word_root_table.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// State shared by all benchmarks, built once by TheArchive(). The database handle stays open until
// the process ends. pubIndex gives each publication the number that SQLite's pub column uses,
// which is what makes the two sides' pairs comparable.
struct Archive {
    std::string dir;
    std::map<std::string, std::string> words; // rare, common, second
    std::string callSign;
    sqlite3 *db = nullptr;
    std::map<const Publication *, int> pubIndex;
};

Archive &TheArchive()
{
    // The static's initialiser runs on the first call only. The benchmarks reach it before their
    // timed loops, so opening the files is not measured. Any setup failure ends the process with
    // status 1.
    static Archive archive = [] {
        Archive a;
        const char *dir = std::getenv("SCRIB_SEARCH_BENCH_DATA");
        if (!dir) {
            std::fprintf(stderr, "set SCRIB_SEARCH_BENCH_DATA to the directory search_bench_data wrote\n");
            std::exit(1);
        }
        a.dir = dir;
        std::ifstream q(a.dir + "/queries.txt");
        std::string kind, word, count;
        // The count is read only to step over it to the next entry. A repeated kind overwrites the
        // earlier word, and the size test below needs exactly three distinct kinds.
        while (q >> kind >> word >> count)
            a.words[kind] = word;
        // As the viewer runs its searches: the database folder watched for changes.
        ChangeWatch::Instance().Enable();
        if (OpenCatalogue(a.dir + "/db") == 0 || a.words.size() != 3) {
            std::fprintf(stderr, "no benchmark archive in %s\n", dir);
            std::exit(1);
        }
        // Needs the catalogue already open. The short name is one character followed by the
        // number: "P3" gives 3. A name without digits there makes std::stoi throw.
        for (auto &pub : Catalogue::Instance())
            a.pubIndex[pub.get()] = std::stoi(pub->ShortName().substr(1));
        if (sqlite3_open_v2((a.dir + "/fts.sqlite").c_str(), &a.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot open fts.sqlite\n");
            std::exit(1);
        }
        // A call sign of middling frequency without a portable suffix.
        sqlite3_stmt *st = nullptr;
        // Calls are ranked by how many records they have, and OFFSET 2000 takes the 2001st.
        // Excluding '/' gives a bare call, to which the CallSign query can add its own suffix
        // range.
        sqlite3_prepare_v2(a.db,
            "SELECT call FROM recs WHERE call NOT LIKE '%/%' GROUP BY call ORDER BY count(*) DESC "
            "LIMIT 1 OFFSET 2000",
            -1, &st, nullptr);
        // The text belongs to the statement, so it is copied into the string before
        // sqlite3_finalize frees it.
        if (sqlite3_step(st) == SQLITE_ROW)
            a.callSign = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return a;
    }();
    return archive;
}

// On Linux ru_maxrss is in KiB, so 204800 gives 200. It is a high-water mark that never falls: a
// figure includes whatever ran earlier in the same process.
double PeakRssMB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

using Pairs = std::vector<std::pair<int, std::int32_t>>;

// --- Scrib -----------------------------------------------------------------------------------

std::unique_ptr<RecSearch> RunScrib(
    const SearchFormInput &input, std::vector<Publication *> pubs = EnabledPublications())
{
    auto query = BuildSearchQuery(input);
    query->Run(nullptr, &pubs, false);
    return query;
}

// Sorting makes the comparison independent of the order in which results were found. Duplicates
// are kept, so a record reported twice shows up as a difference. A publication unknown to pubIndex
// makes at() throw.
Pairs ScribPairs(const RecSearch &q)
{
    Pairs pairs;
    for (const auto &r : q.Results())
        pairs.emplace_back(TheArchive().pubIndex.at(r.publication), r.recordOffset);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// --- SQLite ----------------------------------------------------------------------------------

class Statement {
public:
    // Preparing here, outside the timed loops, leaves only the execution of the SQL to be
    // measured.
    explicit Statement(const std::string &sql)
    {
        if (sqlite3_prepare_v2(TheArchive().db, sql.c_str(), -1, &m_st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(TheArchive().db));
            std::exit(1);
        }
    }
    ~Statement() { sqlite3_finalize(m_st); }
    // A copy would finalize the same statement twice.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    /// The ids of every row, as the query's answer.
    std::vector<std::int64_t> Ids()
    {
        std::vector<std::int64_t> ids;
        // Rewinds the statement so that one prepared query can be run again in every iteration.
        sqlite3_reset(m_st);
        while (sqlite3_step(m_st) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(m_st, 0));
        return ids;
    }

private:
    sqlite3_stmt *m_st = nullptr;
};

// Looks up each id on its own, which is slow for large answers but is done only in the untimed
// check. The result is sorted as in ScribPairs, so the two can be compared directly.
Pairs SqlitePairs(const std::vector<std::int64_t> &ids)
{
    Pairs pairs;
    sqlite3_stmt *raw = nullptr;
    sqlite3_prepare_v2(TheArchive().db, "SELECT pub, off FROM recs WHERE id = ?", -1, &raw, nullptr);
    for (auto id : ids) {
        sqlite3_bind_int64(raw, 1, id);
        if (sqlite3_step(raw) == SQLITE_ROW)
            pairs.emplace_back(sqlite3_column_int(raw, 0), sqlite3_column_int(raw, 1));
        // A stepped statement must be reset before the next id can be bound to it.
        sqlite3_reset(raw);
    }
    sqlite3_finalize(raw);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::string Quoted(const std::string &word)
{
    return "'" + word + "'";
}
// The double quotes make the root an FTS5 string, so a word such as OR is not read as an operator.
// Two such strings separated by a space must both match, which is how TwoWords is formed. Quoted()
// then wraps the whole expression as an SQL literal.
std::string FtsWord(const std::string &word)
{
    return "\"" + ToUpperAscii(RootOf(word)) + "\"";
}

// --- The queries -----------------------------------------------------------------------------

struct Query {
    const char *name;
    SearchFormInput input;
    std::string sql;
};

std::vector<Query> Queries()
{
    Archive &a = TheArchive();
    auto title = [](std::string t) {
        SearchFormInput in;
        in.title = std::move(t);
        return in;
    };
    SearchFormInput author;
    // The SQL counterpart is the half-open range from 'SM' up to but excluding 'SN', which holds
    // exactly the upper-case names starting with SM and can be answered from an index.
    author.lastName = "Sm*";
    SearchFormInput call;
    // The SQL accepts the call itself or the call followed by '/'. Since '0' comes directly after
    // '/' in ASCII, the range from call + "/" up to call + "0" covers every suffix and nothing
    // else.
    call.callSign = a.callSign;
    SearchFormInput yearMonth;
    yearMonth.yearText = "1970-1979";
    yearMonth.month = 3;
    SearchFormInput full;
    full.yearText = "1900-2049";
    // BM_SqlitePairs recognises the FTS queries by this exact text and expects the others to start
    // with "SELECT id", so the wording must change in both places together.
    const std::string fts = "SELECT rowid FROM fts WHERE fts MATCH ";
    return {
        { "RareWord", title(a.words["rare"]), fts + Quoted(FtsWord(a.words["rare"])) },
        { "CommonWord", title(a.words["common"]), fts + Quoted(FtsWord(a.words["common"])) },
        { "TwoWords", title(a.words["common"] + " " + a.words["second"]),
            fts + Quoted(FtsWord(a.words["common"]) + " " + FtsWord(a.words["second"])) },
        { "AuthorPrefix", author, "SELECT id FROM recs WHERE ulast >= 'SM' AND ulast < 'SN'" },
        { "CallSign", call,
            "SELECT id FROM recs WHERE call = '" + a.callSign + "' OR (call >= '" + a.callSign + "/' AND call < '"
                + a.callSign + "0')" },
        // The date walk ends at the first record outside the test, so the answer is March of the
        // first year only; SQLite is asked for that same set.
        { "YearRangeMonth", yearMonth, "SELECT id FROM recs WHERE year = 1970 AND month = 3" },
        { "FullRange", full, "SELECT id FROM recs WHERE year BETWEEN 1900 AND 2049" },
    };
}

const Query &FindQuery(const std::string &name)
{
    // Built on first use and kept for the whole run, so the returned references stay valid.
    static const std::vector<Query> queries = Queries();
    for (const auto &q : queries)
        if (name == q.name)
            return q;
    // Reached when a SCRIB_QUERY name has no entry of the same spelling in Queries().
    std::abort();
}

void CheckSameSet(benchmark::State &state, const Query &q)
{
    // Skipped when measuring peak memory, which the check's own work would otherwise set.
    if (std::getenv("SCRIB_SEARCH_BENCH_NO_CHECK"))
        return;
    auto scrib = RunScrib(q.input);
    Statement st(q.sql);
    const Pairs mine = ScribPairs(*scrib);
    const Pairs theirs = SqlitePairs(st.Ids());
    state.counters["results"] = static_cast<double>(mine.size());
    // On a mismatch the counter is 0 and SkipWithError keeps the caller's timed loop from running,
    // so no time is reported for a wrong answer.
    state.counters["same_set"] = mine == theirs ? 1 : 0;
    if (mine != theirs)
        state.SkipWithError(
            ("result sets differ: Scrib " + std::to_string(mine.size()) + ", SQLite " + std::to_string(theirs.size()))
                .c_str());
}

void BM_Scrib(benchmark::State &state, const char *name)
{
    const Query &q = FindQuery(name);
    CheckSameSet(state, q);
    // Each iteration builds the query from the form, runs it and destroys the result, so all three
    // are in the time. The SQLite loops reuse a statement prepared beforehand.
    for (auto _ : state) {
        auto result = RunScrib(q.input);
        benchmark::DoNotOptimize(result->ResultCount());
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}

// The same query, answering (publication, record offset) pairs as RecSearch does.
void BM_SqlitePairs(benchmark::State &state, const char *name)
{
    const Query &q = FindQuery(name);
    // FTS5 joined to the records table for their pairs; the B-tree queries select them.
    const std::string fts = "SELECT rowid FROM fts WHERE fts MATCH ";
    // Replaces only the select part and keeps the condition: "SELECT id FROM recs WHERE year =
    // 1970 AND month = 3" becomes "SELECT pub, off FROM recs WHERE year = 1970 AND month = 3".
    const std::string sql = q.sql.rfind(fts, 0) == 0
        ? "SELECT r.pub, r.off FROM fts JOIN recs r ON r.id = fts.rowid WHERE fts MATCH " + q.sql.substr(fts.size())
        : "SELECT pub, off" + q.sql.substr(std::string("SELECT id").size());
    Statement st(sql);
    state.counters["results"] = static_cast<double>(st.Ids().size());
    for (auto _ : state) {
        // Ids() reads the first column only, so the values here are publication numbers; just
        // their count is used.
        auto ids = st.Ids();
        benchmark::DoNotOptimize(ids.size());
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}

void BM_Sqlite(benchmark::State &state, const char *name)
{
    const Query &q = FindQuery(name);
    CheckSameSet(state, q);
    Statement st(q.sql);
    for (auto _ : state) {
        auto ids = st.Ids();
        benchmark::DoNotOptimize(ids.size());
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}

// Sorting the 100,000 results of the first publication by Title, as the results list does.
void BM_Scrib_SortTitle100k(benchmark::State &state)
{
    // Called for its effect: the catalogue must be open before its first publication is taken
    // below.
    TheArchive();
    SearchFormInput full;
    full.yearText = "1900-2049";
    auto search = RunScrib(full, { &Catalogue::Instance().At(0) });
    state.counters["results"] = search->ResultCount();
    for (auto _ : state) {
        // A fresh list in each iteration gives every sort the same starting order; reusing one
        // would time the sorting of sorted rows. Its construction is part of the time.
        Reclist list(search->ResultCount());
        SortReclist(*search, list, { kTitleColumn, false });
        benchmark::DoNotOptimize(list.Items().data());
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}

void BM_Sqlite_SortTitle100k(benchmark::State &state)
{
    // Publication 0 matches At(0) in the Scrib benchmark. NOCASE folds ASCII letters only, and
    // equal titles are ordered by year and month.
    Statement st("SELECT id FROM recs WHERE pub = 0 ORDER BY title COLLATE NOCASE, year, month");
    state.counters["results"] = static_cast<double>(st.Ids().size());
    for (auto _ : state) {
        auto ids = st.Ids();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}

} // namespace

// The name serves twice: as the label after the slash, as in BM_Scrib/RareWord, and as the string
// FindQuery looks up. The last line has no semicolon because each use supplies it.
#define SCRIB_QUERY(name)                                                                                              \
    BENCHMARK_CAPTURE(BM_Scrib, name, #name)->Unit(benchmark::kMillisecond);                                           \
    BENCHMARK_CAPTURE(BM_Sqlite, name, #name)->Unit(benchmark::kMillisecond);                                          \
    BENCHMARK_CAPTURE(BM_SqlitePairs, name, #name)->Unit(benchmark::kMillisecond)

SCRIB_QUERY(RareWord);
SCRIB_QUERY(CommonWord);
SCRIB_QUERY(TwoWords);
SCRIB_QUERY(AuthorPrefix);
SCRIB_QUERY(CallSign);
SCRIB_QUERY(YearRangeMonth);
SCRIB_QUERY(FullRange);
BENCHMARK(BM_Scrib_SortTitle100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_SortTitle100k)->Unit(benchmark::kMillisecond);

// The benchmarks above are only registered at start-up; the archive is opened when the first one
// runs. Selecting a single one with --benchmark_filter keeps the others' memory out of its
// peak_rss_MB.
BENCHMARK_MAIN();
