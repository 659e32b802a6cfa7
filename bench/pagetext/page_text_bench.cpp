// Text queries over a generated page-text index of 100,000 pages (400 words a page from a
// Zipf-distributed vocabulary of 20,000 words, as running text is distributed), in process:
// the pages of one rare, one mid-frequency and one very common word, two words together, and
// the snippets of the first 20 results; the hit pages and word boxes of one issue (what the
// viewer reads when it shows a result found by text). Also the index size per page.
//
// Usage: page_text_bench [--benchmark_...]   (the index is built in a scratch directory
// first, about 30 s; PAGE_TEXT_BENCH_PAGES overrides the page count; PAGE_TEXT_BENCH_UNCERTAIN,
// a share such as 0.05, makes that share of the words uncertain misreadings, one letter of
// each replaced at random, as on a poor scan: the loose matching then has their roots to scan)

#include "database_directory.h"
#include "issue_hits.h"
#include "master_writer.h"
#include "page_text_query.h"
#include "page_text_writer.h"
#include "text_line.h"
#include "word_indexer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace {

constexpr int kVocabulary = 20000;

std::string Word(int rank)
{
    // Distinct letter words that the stemmer leaves alone: consonant-vowel pairs plus "x".
    static const char *kPairs[] = { "ba", "do", "ki", "mu", "ne", "po", "ra", "si", "tu", "ve", "zo", "lu" };
    std::string w;
    int r = rank + 12;
    while (r > 0) {
        w += kPairs[r % 12];
        r /= 12;
    }
    return w + "x";
}

struct BenchIndex {
    std::string dir;
    std::unique_ptr<PageWordRoots> roots;
    std::unique_ptr<PageTextIndex> index;
    std::size_t bytes = 0;
    std::uint32_t pages = 0;
};

BenchIndex &Index()
{
    static BenchIndex b = [] {
        BenchIndex out;
        out.dir = (std::filesystem::temp_directory_path() / "scrib-page-text-bench").string();
        std::filesystem::create_directories(out.dir);
        std::vector<std::pair<std::string, std::string>> table;
        for (int r = 0; r < kVocabulary; ++r) {
            std::string key = ToUpperAscii(Word(r)).substr(0, 10);
            table.emplace_back(key, key);
        }
        std::sort(table.begin(), table.end());
        table.erase(std::unique(table.begin(), table.end()), table.end());
        WriteFileAtomically(out.dir + "/w2r.bin", BuildW2RFile(table, DefaultStopWords()));
        SetDatabaseDirectory(out.dir);
        out.roots = std::make_unique<PageWordRoots>();

        const char *env = std::getenv("PAGE_TEXT_BENCH_PAGES");
        out.pages = env ? static_cast<std::uint32_t>(std::atoi(env)) : 100000;
        std::vector<double> cumulative(kVocabulary);
        double sum = 0;
        for (int r = 0; r < kVocabulary; ++r)
            cumulative[static_cast<std::size_t>(r)] = sum += 1.0 / (r + 1);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, sum);
        const char *uncertainText = std::getenv("PAGE_TEXT_BENCH_UNCERTAIN");
        const double uncertain = uncertainText ? std::atof(uncertainText) : 0.0;
        std::uniform_real_distribution<double> share(0, 1);
        std::vector<StoredPage> pages;
        pages.reserve(out.pages);
        for (std::uint32_t i = 0; i < out.pages; ++i) {
            PageText p;
            p.key = { 1900 + static_cast<std::int32_t>(i / 1200), static_cast<std::int32_t>(i / 100 % 12 + 1),
                static_cast<std::int32_t>(i % 100 + 1) };
            p.width = 2550;
            p.height = 3300;
            for (int k = 0; k < 400; ++k) {
                const auto rank = std::lower_bound(cumulative.begin(), cumulative.end(), u(rng)) - cumulative.begin();
                p.words.push_back({ Word(static_cast<int>(rank)),
                    { 150 + (k % 10) * 220, 150 + (k / 10) * 75, 180, 45 }, static_cast<std::uint8_t>(90) });
                if (uncertain > 0 && share(rng) < uncertain) {
                    std::string &text = p.words.back().text;
                    text[rng() % text.size()] = static_cast<char>('a' + rng() % 26);
                    p.words.back().confidence = 30;
                }
            }
            pages.push_back(StorePage(p));
        }
        const std::string path = out.dir + "/BENCH.ptx";
        WritePageTextIndex(path, std::move(pages), *out.roots);
        out.index = std::make_unique<PageTextIndex>(PageTextIndex::Open(path));
        out.bytes = std::filesystem::file_size(path);
        std::fprintf(stderr, "index: %u pages, %zu bytes (%.0f bytes a page), %u roots\n", out.pages, out.bytes,
            double(out.bytes) / out.pages, out.index->RootCount());
        return out;
    }();
    return b;
}

void Query(benchmark::State &state, const std::string &text, bool snippets)
{
    BenchIndex &b = Index();
    const auto roots = QueryRoots(text, *b.roots);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto pages = FindPages(*b.index, roots);
        found = pages.size();
        if (snippets)
            for (std::size_t i = 0; i < pages.size() && i < 20; ++i)
                benchmark::DoNotOptimize(Snippet(b.index->Words(pages[i].page), roots, *b.roots));
        benchmark::DoNotOptimize(pages.data());
    }
    state.counters["pages_found"] = static_cast<double>(found);
}

void BM_RareWord(benchmark::State &s)
{
    Query(s, Word(15000), false);
}
void BM_MidWord(benchmark::State &s)
{
    Query(s, Word(300), false);
}
void BM_CommonWord(benchmark::State &s)
{
    Query(s, Word(3), false);
}
void BM_CommonAndMidWords(benchmark::State &s)
{
    Query(s, Word(3) + " " + Word(300), false);
}
void BM_TwoMidWordsWithSnippets(benchmark::State &s)
{
    Query(s, Word(200) + " " + Word(300), true);
}
void BM_CommonWordWithSnippets(benchmark::State &s)
{
    Query(s, Word(3), true);
}

// One issue of 100 pages: the pages holding the word, in ordinal order, and their hit boxes.
void IssueHits(benchmark::State &state, const std::string &text)
{
    BenchIndex &b = Index();
    const auto roots = QueryRoots(text, *b.roots);
    std::size_t boxes = 0;
    for (auto _ : state) {
        const std::vector<HitPage> pages = IssueHitPages(*b.index, roots, 1950, 6, *b.roots);
        boxes = HitCount(pages);
        benchmark::DoNotOptimize(pages.data());
    }
    state.counters["hit_words"] = static_cast<double>(boxes);
}

void BM_IssueHitsMidWord(benchmark::State &s)
{
    IssueHits(s, Word(300));
}
void BM_IssueHitsCommonWord(benchmark::State &s)
{
    IssueHits(s, Word(3));
}

} // namespace

BENCHMARK(BM_RareWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommonWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommonAndMidWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoMidWordsWithSnippets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommonWordWithSnippets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssueHitsMidWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssueHitsCommonWord)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
