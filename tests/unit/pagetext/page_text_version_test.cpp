// Format 2 of the page-text index: lines, blocks and alternatives kept, uncertain words found
// within a few edits and certain ones only exactly, and version 1 files still read with their
// lines rebuilt from the word boxes (also when a run adds pages to them).

#include "page_lines.h"
#include "page_text_fixture.h"
#include "page_text_format.h"
#include "page_text_index.h"
#include "page_text_query.h"
#include "page_text_store.h"
#include "page_text_writer.h"

#include <gtest/gtest.h>

namespace {

PageWord Word(std::string text, WordBox box, std::uint8_t confidence = 95, bool line = false, bool block = false,
    std::vector<std::string> alternatives = {})
{
    PageWord w { std::move(text), box, confidence };
    w.lineStart = line || block;
    w.blockStart = block;
    w.alternatives = std::move(alternatives);
    return w;
}

// Two columns: a heading line and two body lines on the left, one line on the right.
PageText TwoColumns(PageKey key)
{
    PageText page = TextPage(key, "");
    page.words = {
        Word("Loop", { 100, 100, 200, 60 }, 95, true, true),
        Word("Antennas", { 320, 100, 400, 60 }),
        Word("small", { 100, 300, 120, 40 }, 95, true, true),
        Word("loops", { 240, 302, 120, 40 }),
        Word("receive", { 100, 350, 160, 40 }, 95, true),
        Word("well", { 280, 351, 90, 40 }),
        Word("tuning", { 1300, 100, 150, 40 }, 95, true, true),
        Word("matters", { 1470, 100, 160, 40 }),
    };
    return page;
}

std::vector<std::vector<std::string>> Texts(const std::vector<PageLine> &lines)
{
    std::vector<std::vector<std::string>> out;
    for (const auto &line : lines) {
        out.emplace_back();
        if (line.blockStart)
            out.back().push_back("|");
        for (const auto &w : line.words)
            out.back().push_back(w.text);
    }
    return out;
}

class PageTextVersionTest : public PageTextTest {
protected:
    void SetUp() override
    {
        PageTextTest::SetUp();
        WriteDatabase({ "Capacitors for Beginners" });
    }
};

} // namespace

TEST_F(PageTextVersionTest, LinesBlocksAndAlternativesSurviveAndVersionOneRebuildsTheSameLines)
{
    PageText page = TwoColumns({ 1995, 1, 1 });
    page.words[5].confidence = 30;
    page.words[5].alternatives = { "wall", "wells" };
    const PageTextIndex v2 = PageTextIndex::FromBytes(BuildPageTextIndex({ StorePage(page) }, *roots), "MAG.ptx");
    EXPECT_EQ(v2.Version(), 2u);
    EXPECT_EQ(v2.Words(0), page.words);

    const PageTextIndex v1 = PageTextIndex::FromBytes(
        BuildPageTextIndex({ StorePage(page, kWordsVersion1) }, *roots, kWordsVersion1), "MAG.ptx");
    EXPECT_EQ(v1.Version(), 1u);
    const auto plain = v1.Words(0);
    ASSERT_EQ(plain.size(), page.words.size());
    EXPECT_FALSE(plain[0].lineStart); // version 1 holds no marks...
    EXPECT_TRUE(plain[5].alternatives.empty());

    const std::vector<std::vector<std::string>> expected = { { "|", "Loop", "Antennas" }, { "|", "small", "loops" },
        { "receive", "well" }, { "|", "tuning", "matters" } };
    EXPECT_EQ(Texts(PageLines(v2, 0)), expected);
    EXPECT_EQ(Texts(PageLines(v1, 0)), expected); // ...but its lines come back from the boxes
    EXPECT_EQ(PageLines(v2, 0)[0].box, (WordBox { 100, 100, 620, 60 }));
}

TEST_F(PageTextVersionTest, UncertainWordsMatchWithinAFewEditsCertainOnesOnlyExactly)
{
    struct Row {
        const char *read;
        std::uint8_t confidence;
        std::vector<std::string> alternatives;
        const char *query;
        bool found;
    };
    const Row rows[] = {
        { "Capacitcrs", 30, {}, "capacitors", true }, // one edit, uncertain
        { "Capacitcrs", 90, {}, "capacitors", false }, // the same misreading, but the engine was sure
        { "Cqpacitcrs", 30, {}, "capacitors", true }, // two edits in a long word
        { "Cqpacitcrz", 30, {}, "capacitors", false }, // three
        { "tcne", 30, {}, "tune", false }, // short words only exactly
        { "tcne", 30, { "tune" }, "tune", true }, // an alternative, exactly
        { "resistor", 30, {}, "capacitors", false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.read) + " for " + row.query);
        PageText page = TextPage({ 1995, 1, 1 }, "some words");
        page.words.push_back(Word(row.read, { 100, 400, 200, 40 }, row.confidence, true, false, row.alternatives));
        const PageTextIndex index
            = PageTextIndex::FromBytes(BuildPageTextIndex({ StorePage(page) }, *roots), "MAG.ptx");
        const auto query = QueryRoots(row.query, *roots);
        EXPECT_EQ(!FindPages(index, query).empty(), row.found);
        // The marks on the page agree with the search.
        EXPECT_EQ(HitBoxes(index.Words(0), query, *roots).size(), row.found ? 1u : 0u);
        // A version 1 index has no uncertain postings: only the exact reading is found there.
        const PageTextIndex v1 = PageTextIndex::FromBytes(
            BuildPageTextIndex({ StorePage(page, kWordsVersion1) }, *roots, kWordsVersion1), "MAG.ptx");
        EXPECT_TRUE(FindPages(v1, query).empty());
    }
}

TEST_F(PageTextVersionTest, VersionOnePagesAreKeptAndGetTheirLinesWhenTheIndexIsWrittenAgain)
{
    const std::string path = dir.File("MAG.ptx");
    const PageText old = TwoColumns({ 1995, 1, 1 });
    dir.Write("MAG.ptx", BuildPageTextIndex({ StorePage(old, kWordsVersion1) }, *roots, kWordsVersion1));
    {
        PageTextStore store(path, *roots);
        EXPECT_FALSE(store.NeedsRecognition(old.key, old.source)); // not recognised again
        store.Add(TextPage({ 1995, 1, 2 }, "new page"));
        store.Commit();
    }
    const PageTextIndex index = PageTextIndex::Open(path);
    EXPECT_EQ(index.Version(), page_text_format::kVersion);
    EXPECT_EQ(index.Words(0), old.words); // the marks rebuilt are the ones the boxes imply
    EXPECT_EQ(index.PageCount(), 2u);
}

TEST(PageLines, LinesAndBlocksFromBoxesAlone)
{
    struct Row {
        const char *name;
        std::vector<PageWord> words;
        std::vector<std::vector<std::string>> lines;
    };
    const Row rows[] = {
        { "a word a little lower stays on the line", { Word("a", { 0, 0, 50, 40 }), Word("b", { 60, 15, 50, 40 }) },
            { { "|", "a", "b" } } },
        { "back to the left starts a line",
            { Word("a", { 0, 0, 50, 40 }), Word("b", { 60, 0, 50, 40 }), Word("c", { 0, 50, 50, 40 }) },
            { { "|", "a", "b" }, { "c" } } },
        { "below the line starts a line even further right",
            { Word("a", { 0, 0, 50, 40 }), Word("b", { 60, 50, 50, 40 }) }, { { "|", "a" }, { "b" } } },
        { "a gap of more than a line starts a block",
            { Word("a", { 0, 0, 50, 40 }), Word("b", { 0, 50, 50, 40 }), Word("c", { 0, 200, 50, 40 }) },
            { { "|", "a" }, { "b" }, { "|", "c" } } },
        { "back up the page (the next column) starts a block",
            { Word("a", { 0, 500, 50, 40 }), Word("b", { 900, 0, 50, 40 }) }, { { "|", "a" }, { "|", "b" } } },
        { "no words, no lines", {}, {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<PageWord> words = row.words;
        MarkLinesFromBoxes(words);
        EXPECT_EQ(Texts(LinesOf(words)), row.lines);
    }
}
