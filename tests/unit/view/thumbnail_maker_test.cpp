// Thumbnails on the worker thread: the outward order, reordering when the page shown changes,
// cancellation by a new issue (nothing of the old one delivered afterwards), placeholders for
// pages that cannot be read, and the size of what is kept.

#include "thumbnail_maker.h"

#include "temp_dir.h"
#include "test_pages.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ThumbnailOrder, OutwardFromTheCurrentPageAfterThenBefore)
{
    using V = std::vector<std::int32_t>;
    EXPECT_EQ(OutwardOrder(0, 4), (V { 0, 1, 2, 3 }));
    EXPECT_EQ(OutwardOrder(3, 4), (V { 3, 2, 1, 0 }));
    EXPECT_EQ(OutwardOrder(2, 6), (V { 2, 3, 1, 4, 0, 5 }));
    EXPECT_EQ(OutwardOrder(1, 2), (V { 1, 0 }));
    EXPECT_EQ(OutwardOrder(9, 3), (V { 2, 1, 0 })); // a current page past the end: the last
    EXPECT_EQ(OutwardOrder(-1, 2), (V { 0, 1 }));
    EXPECT_EQ(OutwardOrder(0, 0), V {});
}

class ThumbnailMakerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir();
        TestPageSpec small;
        small.width = 850;
        small.height = 1100;
        for (int i = 0; i < 4; ++i) {
            s_pages.push_back(s_dir->File("p" + std::to_string(i) + ".tif"));
            WriteTestPage(s_pages.back(), small);
        }
        s_garbage = s_dir->File("garbage.tif");
        WriteNotAnImage(s_garbage);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
        s_pages.clear();
    }

    struct Delivered {
        std::uint64_t generation;
        std::int32_t index;
        Thumbnail thumbnail;
    };
    std::mutex mutex;
    std::vector<Delivered> delivered;
    std::function<void(std::size_t count)> onDelivery;

    ThumbnailMaker::Delivery Recorder()
    {
        return [this](std::uint64_t generation, std::int32_t index, Thumbnail thumbnail) {
            std::size_t count = 0;
            {
                const std::lock_guard lock(mutex);
                delivered.push_back({ generation, index, std::move(thumbnail) });
                count = delivered.size();
            }
            if (onDelivery)
                onDelivery(count);
        };
    }
    std::vector<std::int32_t> Indexes()
    {
        const std::lock_guard lock(mutex);
        std::vector<std::int32_t> out;
        for (const Delivered &d : delivered)
            out.push_back(d.index);
        return out;
    }

    static TempDir *s_dir;
    static std::vector<std::string> s_pages;
    static std::string s_garbage;
};
TempDir *ThumbnailMakerTest::s_dir = nullptr;
std::vector<std::string> ThumbnailMakerTest::s_pages;
std::string ThumbnailMakerTest::s_garbage;

TEST_F(ThumbnailMakerTest, MakesEveryPageOutwardWithPlaceholdersForUnreadablePages)
{
    ThumbnailMaker maker(64, Recorder());
    const std::vector<std::string> paths { s_pages[0], s_dir->File("missing.tif"), s_pages[1], s_garbage, s_pages[2] };
    const std::uint64_t generation = maker.Start(paths, 2);
    maker.WaitIdle();
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t> { 2, 3, 1, 4, 0 }));
    const std::lock_guard lock(mutex);
    for (const Delivered &d : delivered) {
        EXPECT_EQ(d.generation, generation);
        const bool readable = d.index == 0 || d.index == 2 || d.index == 4;
        EXPECT_EQ(d.thumbnail.failed(), !readable) << d.index;
        if (readable) {
            // 64 wide, as high as the page's proportions give (1100 / 850), one byte a pixel.
            EXPECT_EQ(d.thumbnail.width, 64);
            EXPECT_EQ(d.thumbnail.height, 82);
            EXPECT_EQ(d.thumbnail.pixels.size(), std::size_t { 64 * 82 });
            // The page's black frame and heading: neither all white nor all black.
            const auto [lo, hi] = std::minmax_element(d.thumbnail.pixels.begin(), d.thumbnail.pixels.end());
            EXPECT_LT(*lo, 64);
            EXPECT_GT(*hi, 200);
        }
    }
}

TEST_F(ThumbnailMakerTest, ANewIssueCancelsTheOldOneAndANewPageReordersWhatIsLeft)
{
    ThumbnailMaker maker(32, Recorder());
    std::uint64_t second = 0;
    // At the first thumbnail the reader opens another issue: nothing more of the first comes.
    onDelivery = [&](std::size_t count) {
        if (count == 1)
            second = maker.Start({ s_pages[3], s_pages[2], s_pages[1], s_pages[0] }, 0);
    };
    const std::uint64_t first = maker.Start({ s_pages[0], s_pages[1], s_pages[2], s_pages[3] }, 0);
    maker.WaitIdle();
    {
        const std::lock_guard lock(mutex);
        ASSERT_EQ(delivered.size(), 5U);
        EXPECT_EQ(delivered[0].generation, first);
        for (std::size_t i = 1; i < delivered.size(); ++i)
            EXPECT_EQ(delivered[i].generation, second) << i;
        delivered.clear();
    }
    // At the first thumbnail the reader goes to the last page: the rest is made outward from it.
    onDelivery = [&](std::size_t count) {
        if (count == 1)
            maker.Recentre(5);
    };
    maker.Start({ s_pages[0], s_pages[1], s_pages[2], s_pages[3], s_pages[0], s_pages[1] }, 0);
    maker.WaitIdle();
    EXPECT_EQ(Indexes(), (std::vector<std::int32_t> { 0, 5, 4, 3, 2, 1 }));
    // Cancel drops what waits.
    onDelivery = [&](std::size_t count) {
        if (count == 7)
            maker.Cancel();
    };
    maker.Start({ s_pages[0], s_pages[1], s_pages[2] }, 0);
    maker.WaitIdle();
    EXPECT_EQ(Indexes().size(), 7U);
    EXPECT_EQ(maker.Pending(), 0U);
}

} // namespace
