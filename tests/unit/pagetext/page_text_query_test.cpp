// Text queries: the title search's roots, so a plural finds its singular either way round;
// every word must occur; pages ranked by hits; snippets and hit boxes around the words.

#include "page_text_fixture.h"
#include "page_text_index.h"
#include "page_text_query.h"
#include "page_text_writer.h"

#include <gtest/gtest.h>

namespace {

class PageTextQueryTest : public PageTextTest {
protected:
    void SetUp() override
    {
        PageTextTest::SetUp();
        // Titles know "antenna" (w2r.bin holds ANTENNA); no title has "antennas" or "attic".
        WriteDatabase({ "The Moxon Antenna" });
        std::vector<StoredPage> pages;
        for (const PageText &p : { TextPage({ 1995, 1, 1 }, "new antennas for the attic"),
                 TextPage({ 1995, 1, 2 }, "a simple antenna"), TextPage({ 1995, 1, 3 }, "capacitor 2N2222 U.S.A."),
                 TextPage({ 1995, 1, 4 }, "antenna, antenna and (antenna)") })
            pages.push_back(StorePage(p));
        index = std::make_unique<PageTextIndex>(
            PageTextIndex::FromBytes(BuildPageTextIndex(std::move(pages), *roots), "MAG.ptx"));
    }

    std::vector<std::int32_t> Ordinals(const std::string &text)
    {
        std::vector<std::int32_t> out;
        for (const Posting &p : FindPages(*index, QueryRoots(text, *roots)))
            out.push_back(index->Pages()[p.page].key.ordinal);
        return out;
    }

    std::unique_ptr<PageTextIndex> index;
};

} // namespace

TEST_F(PageTextQueryTest, PluralAndSingularMeetUnderOneRoot)
{
    // Most hits first: page 4 has three, then pages 1 and 2 in page order.
    EXPECT_EQ(Ordinals("antenna"), (std::vector<std::int32_t> { 4, 1, 2 }));
    EXPECT_EQ(Ordinals("Antennas"), (std::vector<std::int32_t> { 4, 1, 2 }));
    EXPECT_EQ(Ordinals("ATTIC"), (std::vector<std::int32_t> { 1 }));
}

TEST_F(PageTextQueryTest, EveryWordMustOccurOnThePage)
{
    EXPECT_EQ(Ordinals("antennas attic"), (std::vector<std::int32_t> { 1 }));
    EXPECT_TRUE(Ordinals("antenna capacitor").empty());
    EXPECT_TRUE(Ordinals("antenna nowhere").empty());
}

TEST_F(PageTextQueryTest, PartNumbersAndAbbreviationsAreWords)
{
    EXPECT_EQ(Ordinals("2n2222"), (std::vector<std::int32_t> { 3 }));
    EXPECT_EQ(Ordinals("USA"), (std::vector<std::int32_t> { 3 }));
}

TEST_F(PageTextQueryTest, QueriesOfOnlyStopWordsAndLettersHaveNoRoots)
{
    EXPECT_TRUE(QueryRoots("the a of", *roots).empty());
    EXPECT_EQ(QueryRoots("antenna Antennas the", *roots), (std::vector<std::string> { "ANTENNA" }));
}

TEST_F(PageTextQueryTest, SnippetAndHitBoxesAroundTheHits)
{
    const auto rootsOf = QueryRoots("antenna", *roots);
    const auto words = index->Words(*index->FindPage({ 1995, 1, 1 }));
    EXPECT_EQ(Snippet(words, rootsOf, *roots, 0), "... antennas ...");
    EXPECT_EQ(Snippet(words, rootsOf, *roots, 1), "new antennas for ...");
    EXPECT_EQ(Snippet(words, rootsOf, *roots, 5), "new antennas for the attic");
    EXPECT_EQ(HitBoxes(words, rootsOf, *roots), (std::vector<WordBox> { words[1].box }));
    // Punctuation around a word does not hide it.
    const auto four = index->Words(*index->FindPage({ 1995, 1, 4 }));
    EXPECT_EQ(HitBoxes(four, rootsOf, *roots).size(), 3u);
    EXPECT_EQ(Snippet(four, QueryRoots("capacitor", *roots), *roots), "");
}
