// Builds the search benchmark's archive: 1,000,000 records over 10 publications with
// Zipf-distributed title words, authors with call signs, dates and columns; the master files
// and w2r.bin through the writer and the indexer, and the same records in an SQLite database
// (an FTS5 table of their indexed words, a table with B-tree indexes for names, call signs and
// dates). Also writes queries.txt: the words and names the benchmark asks for.
//
// Usage: search_bench_data OUT_DIR [RECORDS_PER_PUBLICATION]

#include "master_writer.h"
#include "rec.h"
#include "text_line.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Sizes the specs and bounds both the generating loop and the database loop. It also fixes the
// short names P0 to P9, which name the .DAT files.
constexpr int kPublications = 10;

// A fixed-seed Zipf sampler over ranks 0..n-1 (weight 1/(rank+1)^s).
class Zipf {
public:
    // Builds the running sum of the weights, so that one uniform number can be turned into a rank
    // by binary search. n must be at least 1, because an empty table would still yield rank 0.
    Zipf(std::size_t n, double s)
    {
        m_cdf.reserve(n);
        double sum = 0;
        for (std::size_t r = 0; r < n; ++r) {
            sum += 1.0 / std::pow(double(r + 1), s);
            m_cdf.push_back(sum);
        }
        // Dividing by the total makes the last entry exactly 1.0, so the search in operator()
        // finds an entry for every u and the rank stays below n.
        for (auto &c : m_cdf)
            c /= sum;
    }
    template <class Rng> std::size_t operator()(Rng &rng)
    {
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        // The first entry not below u gives the rank. With n = 3 and s = 1 the table is about
        // 0.545, 0.818, 1.0, so u = 0.7 gives rank 1.
        return static_cast<std::size_t>(std::lower_bound(m_cdf.begin(), m_cdf.end(), u) - m_cdf.begin());
    }

private:
    std::vector<double> m_cdf;
};

// A word's position in the result is its Zipf rank, so the order matters: the fixed words at the
// front are drawn most often. The 23 fixed words are returned even for a smaller n. n must stay
// well below the number of distinct words the syllables can form, or the loop would not end.
std::vector<std::string> Vocabulary(std::mt19937_64 &rng, std::size_t n)
{
    // Common English words first (the stop words among them fall to the filters), then
    // pronounceable made-up words.
    std::vector<std::string> words
        = { "the", "for", "a", "of", "and", "with", "to", "in", "on", "your", "antenna", "build", "simple", "power",
              "receiver", "amplifier", "filter", "beam", "tuner", "meters", "design", "station", "radio" };
    const char *onsets[] = { "b", "c", "d", "f", "g", "h", "k", "l", "m", "n", "p", "r", "s", "t", "v", "w", "br", "cr",
        "dr", "gr", "pl", "st", "tr", "sh", "ch", "th" };
    const char *vowels[] = { "a", "e", "i", "o", "u", "ai", "ea", "ou", "io" };
    const char *codas[] = { "", "n", "r", "s", "t", "l", "m", "nd", "st", "x" };
    // Seeded with the fixed words because the syllables can spell one of them: "r" + "a" + "d" +
    // "io" with the empty coda is "radio" again.
    std::map<std::string, bool> seen;
    for (const auto &w : words)
        seen[w] = true;
    while (words.size() < n) {
        std::string w;
        // Two to four syllables, each an onset and a vowel, then one coda: "br" + "ea" + "t" + "o"
        // + "n" gives "breaton".
        const int syllables = 2 + static_cast<int>(rng() % 3);
        for (int i = 0; i < syllables; ++i) {
            w += onsets[rng() % std::size(onsets)];
            w += vowels[rng() % std::size(vowels)];
        }
        w += codas[rng() % std::size(codas)];
        // operator[] enters an unknown word as false, so the test is true only the first time a
        // word turns up. A repeat is dropped and the loop draws again.
        if (!seen[w]) {
            seen[w] = true;
            words.push_back(w);
        }
    }
    return words;
}

std::string Capitalized(std::string w)
{
    if (!w.empty() && w[0] >= 'a' && w[0] <= 'z')
        w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
}

struct Author {
    std::string last;
    std::string first;
    std::string call;
};

// The position in the result is the rank that main's author sampler draws, so early entries write
// the most records. Authors are drawn independently and may share names.
std::vector<Author> Authors(std::mt19937_64 &rng, std::size_t n)
{
    const char *lasts[] = { "Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis", "Garcia", "Wilson",
        "Anderson", "Taylor", "Thomas", "Moore", "Martin", "Jackson", "Thompson", "White", "Harris", "Clark", "Lewis",
        "Robinson", "Walker", "Young", "Allen", "King", "Wright", "Scott", "Green", "Baker", "Adams", "Nelson", "Hill",
        "Campbell", "Mitchell", "Roberts", "Carter", "Phillips", "Evans", "Turner", "Parker", "Collins", "Edwards",
        "Stewart", "Morris", "Murphy", "Cook", "Rogers", "Morgan", "Cooper", "Peterson", "Reed", "Bailey", "Bell",
        "Kelly", "Howard", "Ward", "Cox", "Richardson", "Wood", "Watson", "Brooks", "Bennett", "Gray", "James",
        "Hughes", "Price", "Sanders", "Myers", "Long", "Ross", "Foster", "Smyth", "Small", "Smalley", "Smart",
        "Lindqvist", "Nakamura", "Okafor", "Kowalski" };
    // The empty entry leaves some authors without a first name.
    const char *firsts[] = { "John", "Jim", "Mary", "Ann", "Robert", "Linda", "Michael", "Susan", "David", "Karen",
        "Richard", "Nancy", "Joseph", "Lisa", "Thomas", "Betty", "Charles", "Helen", "Dan", "Ray", "Sven", "Ken",
        "Carl", "Joan", "Erik", "Lynn", "Pat", "Ian", "" };
    const char *prefixes[] = { "W", "K", "N", "AA", "KA", "WB", "VE", "G", "DL", "JA", "VK", "SM" };
    std::vector<Author> authors;
    Zipf lastZipf(std::size(lasts), 0.8);
    for (std::size_t i = 0; i < n; ++i) {
        Author a;
        a.last = lasts[lastZipf(rng)];
        a.first = firsts[rng() % std::size(firsts)];
        // Prefix, digit and two or three letters, for example "KA" + '7' + "XQ". The sum is an
        // unsigned 64-bit number, so it is cast to char before it is joined to the string.
        a.call = std::string(prefixes[rng() % std::size(prefixes)]) + char('0' + rng() % 10);
        const int letters = 2 + static_cast<int>(rng() % 2);
        for (int l = 0; l < letters; ++l)
            a.call += char('A' + rng() % 26);
        // About one call sign in ten gets a slash and a digit, as in "KA7XQ/3".
        if (rng() % 10 == 0)
            a.call += "/" + std::to_string(rng() % 10);
        authors.push_back(std::move(a));
    }
    return authors;
}

// Accepts DONE and ROW as well as OK, because sqlite3_step reports success with those. The error
// text belongs to the connection's latest call, so check a result before making another call on
// db.
void Check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw xmsg(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Runs one or more statements separated by semicolons. The SQL itself serves as the label in the
// error message.
void Exec(sqlite3 *db, const char *sql)
{
    Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

} // namespace

// All publications are generated in memory first, because the indexer goes over the whole set
// before any file is written. Then come w2r.bin, the choice of query words, and one pass that
// writes each master file together with its database rows. A std::exception on the way ends the
// program with a message and exit code 1.
int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: search_bench_data OUT_DIR [RECORDS_PER_PUBLICATION]\n");
        return 1;
    }
    const std::string out = argv[1];
    // atol gives 0 for text that is not a number, and the publications then get no records.
    const long perPublication = argc == 3 ? std::atol(argv[2]) : 100000;
    try {
        std::filesystem::create_directories(out + "/db");
        // Every random choice draws from this one generator in turn, so adding, removing or moving
        // a draw changes everything generated after it.
        std::mt19937_64 rng(20261222);
        const auto vocabulary = Vocabulary(rng, 40000);
        const auto authors = Authors(rng, 20000);
        Zipf wordZipf(vocabulary.size(), 1.0);
        Zipf authorZipf(authors.size(), 0.7);
        const char *columns[] = { "Antennas", "Technical Topics", "Beginner's Bench", "QRP Corner", "New Products",
            "Propagation", "Letters", "Editorial", "Contests", "VHF and Up" };

        std::vector<MasterSpec> specs(kPublications);
        for (int p = 0; p < kPublications; ++p) {
            MasterSpec &s = specs[static_cast<std::size_t>(p)];
            s.shortName = "P" + std::to_string(p);
            s.title = "Benchmark Monthly " + std::to_string(p);
            s.publisher = "VELD Press";
            // One disk for each year from 1960 to 1999, named like "P3_1987". The range must cover
            // the record years drawn below, 1960 plus 0 to 39.
            for (int year = 1960; year <= 1999; ++year)
                s.disks.push_back({ year, s.shortName + "_" + std::to_string(year) });
            s.columns.assign(std::begin(columns), std::end(columns));
            for (long i = 0; i < perPublication; ++i) {
                RecordSpec r;
                // Numbers start again at 1 in each publication, unlike the database id, which runs
                // on through all of them.
                r.number = static_cast<std::int32_t>(i + 1);
                r.year = 1960 + static_cast<int>(rng() % 40);
                r.month = 1 + static_cast<int>(rng() % 12);
                const int start = 1 + static_cast<int>(rng() % 150);
                r.startPage = std::to_string(start);
                // A single page number, zero to five pages after the start: start 42 and a draw of
                // 3 give "45".
                r.pageList = std::to_string(start + static_cast<int>(rng() % 6));
                // Three to eight title words, drawn independently, so a word can occur twice in a
                // title. Only the first is capitalized.
                const int n = 3 + static_cast<int>(rng() % 6);
                for (int w = 0; w < n; ++w)
                    r.title += (w ? " " : "")
                        + (w == 0 ? Capitalized(vocabulary[wordZipf(rng)]) : vocabulary[wordZipf(rng)]);
                // Zero to three keywords; with zero the field stays empty.
                const int k = static_cast<int>(rng() % 4);
                for (int w = 0; w < k; ++w)
                    r.keywords += (w ? " " : "") + vocabulary[wordZipf(rng)];
                if (rng() % 10 < 6)
                    r.column = columns[rng() % std::size(columns)];
                const Author &a = authors[authorZipf(rng)];
                r.lastName = a.last;
                r.firstName = a.first;
                r.callSign = a.call;
                s.records.push_back(r.Line());
            }
        }

        WordIndexer indexer;
        for (const auto &s : specs)
            indexer.Collect(s);
        // Archive-wide count for each indexed word, summed over the publications: 40 in P0 and 25
        // in P1 make 65.
        std::map<std::string, std::int64_t> total;
        for (auto &s : specs) {
            indexer.Index(s);
            for (const auto &f : s.frequencies)
                total[f.word] += f.frequency;
        }
        WriteFileAtomically(out + "/db/w2r.bin", indexer.W2RBytes());

        // The query words: a typed word for the root whose archive-wide count is nearest to the
        // target.
        std::map<std::string, std::string> surface;
        // Maps a root back to a word that can be typed. emplace keeps the first word found for a
        // root, which is the one with the lowest rank, since the vocabulary is in rank order.
        for (const auto &w : vocabulary)
            if (!indexer.IsStopWord(w))
                surface.emplace(indexer.Root(w), w);
        // Scans every root and keeps the smallest distance to the target; bestDistance -1 means
        // none found yet. On a tie the earlier root in map order stays: for target 3000, counts of
        // 2900 and 3100 are equally near. Roots without a typed word are passed over, and the
        // result is empty if none qualifies.
        auto nearest = [&](std::int64_t target, const std::string &other) {
            std::string best;
            std::int64_t bestDistance = -1;
            for (const auto &[root, count] : total) {
                if (!surface.count(root) || root == other)
                    continue;
                const std::int64_t d = std::llabs(count - target);
                if (bestDistance < 0 || d < bestDistance) {
                    best = root;
                    bestDistance = d;
                }
            }
            return best;
        };
        const std::string rare = nearest(100, "");
        const std::string common = nearest(20000, "");
        // Passing common as the excluded root makes second a different word.
        const std::string second = nearest(3000, common);

        sqlite3 *db = nullptr;
        const std::string dbPath = out + "/fts.sqlite";
        // CREATE TABLE would fail on a database left by an earlier run. A missing file is no error
        // here.
        std::filesystem::remove(dbPath);
        Check(sqlite3_open(dbPath.c_str(), &db), db, "open");
        // No rollback journal and no waiting for the disk, which speeds up the load. An
        // interrupted run can leave a damaged database, but the next run deletes it.
        Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
        Exec(db,
            "CREATE TABLE recs(id INTEGER PRIMARY KEY, pub INTEGER, off INTEGER, title TEXT, ulast TEXT, "
            "first TEXT, call TEXT, year INTEGER, month INTEGER, col TEXT)");
        // With content='' the table keeps only the index, so the words cannot be read back and a
        // hit is known by its rowid alone. detail=none stores no positions, which rules out phrase
        // queries.
        Exec(db, "CREATE VIRTUAL TABLE fts USING fts5(words, content='', detail=none)");
        // One transaction around all inserts; otherwise each row would be committed separately.
        Exec(db, "BEGIN");
        sqlite3_stmt *rec = nullptr;
        sqlite3_stmt *fts = nullptr;
        Check(sqlite3_prepare_v2(db, "INSERT INTO recs VALUES(?,?,?,?,?,?,?,?,?,?)", -1, &rec, nullptr), db, "prepare");
        Check(sqlite3_prepare_v2(db, "INSERT INTO fts(rowid, words) VALUES(?,?)", -1, &fts, nullptr), db, "prepare");
        // Shared by recs.id and the fts rowid, which is how a word hit leads to its record. With
        // 100,000 records per publication, the first record of P3 gets 300001.
        std::int64_t id = 0;
        for (int p = 0; p < kPublications; ++p) {
            MasterSpec &s = specs[static_cast<std::size_t>(p)];
            MasterLayout layout;
            // Fills layout, so it must come before the loop that reads recordOffsets.
            WriteFileAtomically(out + "/db/" + s.shortName + ".DAT", BuildMasterFile(s, &layout));
            // Turns the word index round, from word to record into record to words: entries "beam"
            // and "tuner" for record 7 make words[7] "beam tuner". A record without indexed words
            // keeps an empty string.
            std::vector<std::string> words(s.records.size());
            for (const auto &w : s.wordIndex)
                words[w.record] += (words[w.record].empty() ? "" : " ") + w.word;
            for (std::size_t i = 0; i < s.records.size(); ++i) {
                Rec r;
                // The fields are read back from the finished record line, so the database holds
                // what Rec makes of that line.
                r.Parse(0, s.records[i]);
                ++id;
                sqlite3_bind_int64(rec, 1, id);
                sqlite3_bind_int(rec, 2, p);
                sqlite3_bind_int(rec, 3, layout.recordOffsets[i]);
                // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the string need
                // not outlive it.
                sqlite3_bind_text(rec, 4, r.Title().c_str(), -1, SQLITE_TRANSIENT);
                // Stored in upper case, so a search on ulast must convert its name the same way.
                const std::string ulast = ToUpperAscii(r.LastName());
                sqlite3_bind_text(rec, 5, ulast.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(rec, 6, r.FirstName().c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(rec, 7, r.CallSign().c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(rec, 8, r.Year());
                sqlite3_bind_int(rec, 9, r.Month());
                sqlite3_bind_text(rec, 10, r.Column().c_str(), -1, SQLITE_TRANSIENT);
                Check(sqlite3_step(rec), db, "insert");
                // A stepped statement must be reset before it can be bound again. Reset keeps the
                // old values, but each round binds every parameter anew.
                sqlite3_reset(rec);
                sqlite3_bind_int64(fts, 1, id);
                sqlite3_bind_text(fts, 2, words[i].c_str(), -1, SQLITE_TRANSIENT);
                Check(sqlite3_step(fts), db, "insert fts");
                sqlite3_reset(fts);
            }
            // Has to come before the spec is emptied, which also clears the name and the records.
            std::printf("%s: %zu records\n", s.shortName.c_str(), s.records.size());
            s = MasterSpec(); // free the memory of the finished publication
        }
        // sqlite3_close refuses to close a connection that still has unfinalized statements.
        sqlite3_finalize(rec);
        sqlite3_finalize(fts);
        Exec(db, "COMMIT");
        // The indexes are made after the load, so each is built once instead of being updated for
        // every row. This one serves a last name alone or with a first name.
        Exec(db, "CREATE INDEX recs_last ON recs(ulast, first)");
        Exec(db, "CREATE INDEX recs_call ON recs(call)");
        Exec(db, "CREATE INDEX recs_date ON recs(year, month)");
        // A command to FTS5, not a row: it merges the index into one segment, so queries need not
        // visit several.
        Exec(db, "INSERT INTO fts(fts) VALUES('optimize')");
        sqlite3_close(db);

        std::ofstream q(out + "/queries.txt");
        // Each line holds a label, the typed word and its root's archive-wide count.
        q << "rare " << surface[rare] << ' ' << total[rare] << '\n'
          << "common " << surface[common] << ' ' << total[common] << '\n'
          << "second " << surface[second] << ' ' << total[second] << '\n';
        std::printf("rare %s (%lld), common %s (%lld), second %s (%lld)\n", surface[rare].c_str(),
            static_cast<long long>(total[rare]), surface[common].c_str(), static_cast<long long>(total[common]),
            surface[second].c_str(), static_cast<long long>(total[second]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "search_bench_data: %s\n", e.what());
        return 1;
    }
    return 0;
}
