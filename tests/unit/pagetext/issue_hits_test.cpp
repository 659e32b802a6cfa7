// The hits of a query in one issue and the step from hit to hit: only the issue's pages holding
// every word, in ordinal order, each with its hit words' boxes; steps go word by word, page by
// page, and wrap round at either end.

#include "issue_hits.h"
#include "page_text_fixture.h"
#include "page_text_index.h"
#include "page_text_query.h"
#include "page_text_writer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class IssueHitsTest : public PageTextTest {
protected:
    void SetUp() override
    {
        PageTextTest::SetUp();
        WriteDatabase({ "The Moxon Antenna" });
        std::vector<StoredPage> pages;
        for (const PageText &p : { TextPage({ 1995, 1, 7 }, "antennas for the balun and one antenna"),
                 TextPage({ 1995, 1, 2 }, "a balun antenna and antenna"), TextPage({ 1995, 1, 4 }, "antenna only"),
                 TextPage({ 1995, 2, 3 }, "balun antenna in February"), TextPage({ 1994, 1, 5 }, "balun antenna") })
            pages.push_back(StorePage(p));
        index = std::make_unique<PageTextIndex>(
            PageTextIndex::FromBytes(BuildPageTextIndex(std::move(pages), *roots), "MAG.ptx"));
    }

    std::vector<HitPage> Hits(const std::string &text, std::int32_t month = 1)
    {
        return IssueHitPages(*index, QueryRoots(text, *roots), 1995, month, *roots);
    }

    std::unique_ptr<PageTextIndex> index;
};

/// The word boxes TextPage lays out: eight to a line.
WordBox Box(int i)
{
    return { 100 + (i % 8) * 120, 100 + (i / 8) * 60, 100, 40 };
}

} // namespace

TEST_F(IssueHitsTest, PagesOfTheIssueHoldingEveryWordInOrdinalOrderWithTheirHitWords)
{
    const std::vector<HitPage> pages = Hits("antenna balun");
    ASSERT_EQ(pages.size(), 2u); // page 4 lacks "balun"; February and 1994 are other issues
    EXPECT_EQ(pages[0].ordinal, 2);
    EXPECT_EQ(pages[0].boxes, (std::vector<WordBox> { Box(1), Box(2), Box(4) }));
    EXPECT_EQ(pages[1].ordinal, 7);
    // Every hit word, the plural among them, in reading order.
    EXPECT_EQ(pages[1].boxes, (std::vector<WordBox> { Box(0), Box(3), Box(6) }));
    EXPECT_EQ(pages[1].width, 2550);
    EXPECT_EQ(pages[1].height, 3300);
    EXPECT_EQ(Hits("antenna", 2).front().ordinal, 3);
    EXPECT_TRUE(Hits("the").empty()); // stop words only: no roots
    EXPECT_TRUE(Hits("antenna nowhere").empty());
    EXPECT_EQ(HitCount(pages), 6u);
}

TEST_F(IssueHitsTest, StepsGoWordByWordAndPageByPageAndWrapAtTheEnds)
{
    // Hits: page 2 words 0-1, page 4 word 0, page 7 words 0-1 (numbers 1 to 5).
    const std::vector<HitPage> pages = Hits("antenna");
    ASSERT_EQ(pages.size(), 3u);
    struct Case {
        std::int32_t ordinal;
        std::optional<std::size_t> word;
        bool forward;
        HitStep want;
    };
    const Case cases[] = {
        { 2, 0, true, { { 0, 1 }, false } }, // the next word on the page
        { 2, 1, true, { { 1, 0 }, false } }, // the next page with hits
        { 7, 1, true, { { 0, 0 }, true } }, // past the last: the first again
        { 7, 1, false, { { 2, 0 }, false } },
        { 7, 0, false, { { 1, 0 }, false } }, // the previous page's last hit
        { 2, 0, false, { { 2, 1 }, true } }, // before the first: the last again
        // The top of a page with hits (nothing current yet), and pages without hits.
        { 4, std::nullopt, true, { { 1, 0 }, false } },
        { 4, std::nullopt, false, { { 0, 1 }, false } },
        { 3, std::nullopt, true, { { 1, 0 }, false } },
        { 3, std::nullopt, false, { { 0, 1 }, false } },
        { 1, std::nullopt, false, { { 2, 1 }, true } },
        { 9, std::nullopt, true, { { 0, 0 }, true } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.ordinal) + (c.word ? " word " + std::to_string(*c.word) : " top")
            + (c.forward ? " forward" : " backward"));
        EXPECT_EQ(StepHit(pages, c.ordinal, c.word, c.forward), std::optional<HitStep>(c.want));
    }
    EXPECT_EQ(HitNumber(pages, { 0, 0 }), 1u);
    EXPECT_EQ(HitNumber(pages, { 2, 1 }), 5u);
    EXPECT_EQ(HitCount(pages), 5u);

    // One hit alone: both ways wrap onto itself; no pages: nowhere to go.
    const std::vector<HitPage> one = Hits("february", 2);
    ASSERT_EQ(HitCount(one), 1u);
    EXPECT_EQ(StepHit(one, 3, 0, true), (std::optional<HitStep>({ { 0, 0 }, true })));
    EXPECT_EQ(StepHit(one, 3, 0, false), (std::optional<HitStep>({ { 0, 0 }, true })));
    EXPECT_EQ(StepHit({}, 1, std::nullopt, true), std::nullopt);
}
