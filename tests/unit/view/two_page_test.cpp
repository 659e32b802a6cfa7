// The two-page view's plain parts: where the pages of a spread go (every rotation, pages of
// different sizes, a page alone), the spread's bitmap with its placeholder, and the page state
// showing a spread: sizes, a partner that cannot be read, and exchanging the current page.

#include "document_state.h"
#include "spread_bitmap.h"
#include "spread_layout.h"
#include "temp_dir.h"
#include "test_pages.h"

#include "page.h"
#include "page_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct LayoutCase {
    const char *what;
    ViewSize left;
    ViewSize right;
    std::int32_t rotation;
    ViewSize extent;
    ViewRect leftAt;
    ViewRect rightAt;
};

TEST(SpreadLayout, PlacesThePagesAlongTheTurnedSpreadAndCentresTheSmallerOne)
{
    // Worked out by hand: gap 10.
    const LayoutCase cases[] = {
        { "upright", { 400, 500 }, { 400, 500 }, 0, { 810, 500 }, { 0, 0, 400, 500 }, { 410, 0, 400, 500 } },
        { "a shorter right page is centred", { 400, 500 }, { 300, 300 }, 0, { 710, 500 }, { 0, 0, 400, 500 },
            { 410, 100, 300, 300 } },
        { "a half turn puts the left page on the right", { 400, 500 }, { 300, 300 }, 2, { 710, 500 },
            { 310, 0, 400, 500 }, { 0, 100, 300, 300 } },
        { "counter-clockwise: the right page on top", { 500, 400 }, { 300, 300 }, 1, { 500, 710 }, { 0, 310, 500, 400 },
            { 100, 0, 300, 300 } },
        { "clockwise: the left page on top", { 500, 400 }, { 300, 300 }, 3, { 500, 710 }, { 0, 0, 500, 400 },
            { 100, 410, 300, 300 } },
        { "the cover alone", {}, { 400, 500 }, 0, { 400, 500 }, {}, { 0, 0, 400, 500 } },
        { "a last page alone, turned", { 500, 400 }, {}, 1, { 500, 400 }, { 0, 0, 500, 400 }, {} },
        { "nothing", {}, {}, 0, {}, {}, {} },
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.what);
        const SpreadLayout layout = LayOutSpread(c.left, c.right, 10, c.rotation);
        EXPECT_EQ(layout.extent, c.extent);
        EXPECT_EQ(layout.left, c.leftAt);
        EXPECT_EQ(layout.right, c.rightAt);
    }
}

TEST(SpreadLayout, EachPageFitsHalfTheClientAndAClickFindsItsPage)
{
    EXPECT_EQ(SpreadPageClient({ 1010, 700 }, 10), (ViewSize { 500, 700 }));
    EXPECT_EQ(SpreadPageClient({ 1011, 700 }, 10), (ViewSize { 500, 700 }));
    EXPECT_EQ(SpreadPageClient({ 5, 700 }, 10), (ViewSize { 0, 700 }));
    const SpreadLayout layout = LayOutSpread({ 400, 500 }, { 300, 300 }, 10, 0);
    EXPECT_EQ(SideAt(layout, 0, 0), SpreadSide::Left);
    EXPECT_EQ(SideAt(layout, 399, 499), SpreadSide::Left);
    EXPECT_EQ(SideAt(layout, 405, 250), std::nullopt); // the gap
    EXPECT_EQ(SideAt(layout, 410, 100), SpreadSide::Right);
    EXPECT_EQ(SideAt(layout, 500, 50), std::nullopt); // above the centred right page
    EXPECT_EQ(SideAt(layout, 709, 399), SpreadSide::Right);
    EXPECT_EQ(SideAt(layout, 710, 200), std::nullopt);
}

PageDib Filled(std::uint32_t w, std::uint32_t h, std::uint8_t value)
{
    PageDib dib(w, h, 256);
    dib.SetGrayPalette();
    std::memset(dib.Bits(), value, dib.SizeBytes());
    return dib;
}

TEST(SpreadBitmap, CopiesEachPageToItsPlaceAndDrawsAPlaceholderForAPageNotShown)
{
    const SpreadLayout layout = LayOutSpread({ 40, 50 }, { 40, 30 }, 6, 0);
    const PageDib left = Filled(40, 50, 10);
    const std::unique_ptr<PageDib> spread = ComposeSpread(layout, { &left, false }, { nullptr, true });
    ASSERT_TRUE(spread);
    ASSERT_EQ(spread->Width(), 86U);
    ASSERT_EQ(spread->Height(), 50U);
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return spread->ScanLine(y)[x]; };
    EXPECT_EQ(at(0, 0), 10);
    EXPECT_EQ(at(39, 49), 10);
    EXPECT_EQ(at(42, 25), kSpreadFill); // the gap
    EXPECT_EQ(at(60, 5), kSpreadFill); // above the centred placeholder (rows 10..39)
    EXPECT_EQ(at(46, 10), kPlaceholderLine); // its frame
    EXPECT_EQ(at(55, 20), kPlaceholderField);
    EXPECT_EQ(at(46 + 20, 10 + 15), kPlaceholderLine); // where the diagonals cross
    // A bitmap of the wrong size is never copied out of its bounds: it shows as a placeholder.
    const PageDib wrong = Filled(20, 20, 0);
    const std::unique_ptr<PageDib> guarded = ComposeSpread(layout, { &wrong, false }, { nullptr, false });
    EXPECT_EQ(guarded->ScanLine(25)[10], kPlaceholderField);
    EXPECT_EQ(guarded->ScanLine(25)[60], kSpreadFill); // no placeholder asked for: left empty
}

class TwoPageStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        WriteTestPage(s_dir->File("a.tif"));
        WriteTestPage(s_dir->File("b.tif"), { .width = 3300, .height = 2550 });
        WriteNotAnImage(s_dir->File("bad.tif"));
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    static std::string File(const char *name) { return s_dir->File(name); }

    TwoPageStateTest()
    {
        state.BuildHook = [this](bool building) { builds += building ? 1 : 0; };
        state.SetSpreadGap(10);
        state.SetTwoPages(true, kClient);
    }

    static constexpr ViewSize kClient { 1010, 900 };
    inline static std::unique_ptr<TempDir> s_dir;
    std::unique_ptr<page> slot;
    DocumentState state { slot };
    int builds = 0;
};

TEST_F(TwoPageStateTest, TheSpreadFitsAsAWholeAndTheCurrentPageIsExchangedWithoutDrawing)
{
    state.SetPartner(File("b.tif"), SpreadSide::Right, {});
    state.Load(File("a.tif"), kClient);
    // Fit width on 500 x 900 each: a 500 x 647 portrait (3300 x 500 / 2550) and a 500 x 386
    // landscape, centred beside it.
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 1010, 647 }));
    EXPECT_EQ(state.CurrentPageRect(), (ViewRect { 0, 0, 500, 647 }));
    EXPECT_EQ(state.Layout().right, (ViewRect { 510, 130, 500, 386 }));
    EXPECT_EQ(state.ZoomWidth(), 500);
    EXPECT_EQ(builds, 1);
    const PageDib *bitmap = state.Bitmap();
    const page *a = slot.get();

    state.SwapWithPartner(kClient);
    EXPECT_EQ(state.FileName(), File("b.tif"));
    EXPECT_EQ(state.PartnerName(), File("a.tif"));
    EXPECT_NE(slot.get(), a); // the page slot holds the new current page
    EXPECT_EQ(state.CurrentPageRect(), (ViewRect { 510, 130, 500, 386 }));
    EXPECT_EQ(state.Bitmap(), bitmap);
    EXPECT_EQ(builds, 1);

    // Zoom applies to both pages: each gets the zoom width.
    state.ZoomIn(kClient);
    EXPECT_EQ(state.ZoomWidth(), 600);
    EXPECT_EQ(state.Layout().left.width, 600);
    EXPECT_EQ(state.Layout().right.width, 600);
    // Off: the current page alone at the whole width.
    state.SetFitMode(FitWidth, kClient);
    state.SetTwoPages(false, kClient);
    EXPECT_TRUE(state.PartnerName().empty());
    EXPECT_EQ(state.BitmapSize().width, 1010);
}

TEST_F(TwoPageStateTest, APartnerThatCannotBeReadIsAPlaceholderAndTheSpreadStillShows)
{
    state.SetPartner(File("bad.tif"), SpreadSide::Left, {});
    ASSERT_NO_THROW(state.Load(File("a.tif"), kClient));
    EXPECT_TRUE(state.PartnerFailed());
    ASSERT_TRUE(state.Bitmap());
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 1010, 647 }));
    EXPECT_EQ(state.CurrentPageRect(), (ViewRect { 510, 0, 500, 647 }));
    EXPECT_EQ(state.Bitmap()->ScanLine(300)[100], kPlaceholderField);
    // Exchanging with a page that is not there does nothing.
    state.SwapWithPartner(kClient);
    EXPECT_EQ(state.FileName(), File("a.tif"));
    // Invert covers the whole spread.
    state.SetInvert(true);
    EXPECT_EQ(state.Bitmap()->ScanLine(300)[100], static_cast<std::uint8_t>(~kPlaceholderField));
}

} // namespace
