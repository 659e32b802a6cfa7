/*
 * Drives one DocumentState through loads, zooms, turns, pans and resizes, and checks the size,
 * offsets and identity of the bitmap it ends up with. The page files are written once for the
 * suite and only read afterwards, while each test gets its own empty page slot and state. The
 * state is handed the client size with the calls that may need a new bitmap, so the tests pass it
 * again and again. A hook counts the builds, which tells a rebuilt bitmap from one that was kept.
 * Expected sizes follow from the page's 2550 x 3300 or 3300 x 2550 pixels, with fractions cut off.
 */
#include "document_state.h"
#include "temp_dir.h"
#include "test_pages.h"

#include "page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup; without it a failed size check would print raw bytes.
void PrintTo(const ViewSize &size, std::ostream *out)
{
    *out << size.width << " x " << size.height;
}

namespace {

constexpr std::int32_t kFitWindow = FitWindow;
constexpr std::int32_t kFitWidth = FitWidth;
constexpr std::int32_t kFitHeight = FitHeight;
constexpr std::int32_t kActualSize = ActualSize;
constexpr std::int32_t kZoom = Zoom;

class DocumentStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must come first: the path helpers below dereference s_dir.
        s_dir = std::make_unique<TempDir>();
        WriteTestPage(Portrait());
        WriteTestPage(Landscape(), { .width = 3300, .height = 2550 });
        WriteEightBitTiff(EightBit(), 64, 48);
        WriteNotAnImage(Garbage());
        // Written as .jpg, while the tests ask for the .tif name, so that loading has to find the
        // JPEG by itself.
        WriteTestJpeg(s_dir->File("fromjpeg.jpg"), kSmall);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static std::string Portrait() { return s_dir->File("portrait.tif"); }
    static std::string Landscape() { return s_dir->File("landscape.tif"); }
    static std::string EightBit() { return s_dir->File("eightbit.tif"); }
    // Same proportions as the 2550 x 3300 page, so a client 800 wide gives 1100 * 800 / 850 = 1035
    // rows here too.
    static constexpr TestPageSpec kSmall { .width = 850, .height = 1100 };
    // Only the JPEG of this name exists.
    static std::string JpegOnly() { return s_dir->File("fromjpeg.tif"); }
    static std::string Garbage() { return s_dir->File("garbage.tif"); }

    DocumentStateTest()
    {
        // Counts only the calls with true, so a call with false does not add a second build.
        state.BuildHook = [this](bool building) {
            if (building)
                ++builds;
        };
    }

    inline static std::unique_ptr<TempDir> s_dir;
    // Declared before state, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the slot outlives the state.
    std::unique_ptr<page> slot;
    DocumentState state { slot };
    int builds = 0;
};

// One row of the size table. The rotation is a number of left quarter turns, and zoomWidth is the
// width before turning: 463 x 600 turned once is 600 x 463, but its zoom width stays 463.
struct SizeCase {
    bool landscape;
    ViewSize client;
    std::int32_t mode;
    std::int32_t rotation;
    ViewSize bitmap;
    std::int32_t zoomWidth;
};

TEST_F(DocumentStateTest, BitmapSizeFollowsFitModeAndRotationWithoutExchangingTheClientSize)
{
    // Expected sizes worked out by hand from the fit rules: portrait 2550 x 3300, landscape
    // 3300 x 2550; products truncated; a quarter turn exchanges the result, not the client.
    const SizeCase cases[] = {
        { false, { 800, 600 }, kFitWindow, 0, { 463, 600 }, 463 }, // 800/600 > 2550/3300: fit height
        { false, { 800, 600 }, kFitWindow, 1, { 600, 463 }, 463 },
        { false, { 800, 600 }, kFitWindow, 2, { 463, 600 }, 463 },
        { false, { 800, 600 }, kFitWindow, 3, { 600, 463 }, 463 },
        { false, { 400, 800 }, kFitWindow, 0, { 400, 517 }, 400 }, // 400/800 < 2550/3300: fit width
        { false, { 800, 600 }, kFitWidth, 0, { 800, 1035 }, 800 },
        { false, { 800, 600 }, kFitWidth, 1, { 1035, 800 }, 800 }, // as high as the client is wide
        { false, { 800, 600 }, kFitWidth, 2, { 800, 1035 }, 800 },
        { false, { 800, 600 }, kFitWidth, 3, { 1035, 800 }, 800 },
        { false, { 800, 600 }, kFitHeight, 0, { 463, 600 }, 463 },
        { false, { 800, 600 }, kFitHeight, 1, { 600, 463 }, 463 },
        { false, { 800, 600 }, kFitHeight, 2, { 463, 600 }, 463 },
        { false, { 800, 600 }, kFitHeight, 3, { 600, 463 }, 463 },
        { false, { 800, 600 }, kActualSize, 0, { 2550, 3300 }, 2550 },
        { false, { 800, 600 }, kActualSize, 1, { 3300, 2550 }, 2550 },
        { false, { 800, 600 }, kActualSize, 2, { 2550, 3300 }, 2550 },
        { false, { 800, 600 }, kActualSize, 3, { 3300, 2550 }, 2550 },
        // Zoom: one step in from fit width, 800 * 1.2 = 960 wide, 3300 * 960 / 2550 = 1242.3 high.
        { false, { 800, 600 }, kZoom, 0, { 960, 1242 }, 960 },
        { false, { 800, 600 }, kZoom, 1, { 1242, 960 }, 960 },
        { false, { 800, 600 }, kZoom, 2, { 960, 1242 }, 960 },
        { false, { 800, 600 }, kZoom, 3, { 1242, 960 }, 960 },
        { true, { 800, 600 }, kFitWindow, 0, { 776, 600 }, 776 }, // 800/600 > 3300/2550
        { true, { 800, 600 }, kFitWidth, 0, { 800, 618 }, 800 },
        { true, { 800, 600 }, kFitWidth, 1, { 618, 800 }, 800 },
    };
    for (const SizeCase &c : cases) {
        // A fresh slot and state for each row, so that no mode, zoom or turn carries over from the
        // row before.
        std::unique_ptr<page> caseSlot;
        DocumentState s(caseSlot);
        // A fit mode can be set before there is a page and holds through the load. Zoom mode is
        // reached by a zoom step instead, and that needs a bitmap, so it waits until after Load.
        if (c.mode != kZoom)
            s.SetFitMode(c.mode, c.client);
        s.Load(c.landscape ? Landscape() : Portrait(), c.client);
        if (c.mode == kZoom)
            s.ZoomIn(c.client);
        // The client is passed as it is on every turn; exchanging its sides here would hide the
        // very mistake this test looks for.
        for (std::int32_t r = 0; r < c.rotation; ++r)
            s.RotateLeft(c.client);
        ASSERT_NE(s.Bitmap(), nullptr);
        EXPECT_EQ(s.BitmapSize(), c.bitmap) << "mode " << c.mode << " rotation " << c.rotation;
        EXPECT_EQ(s.ZoomWidth(), c.zoomWidth) << "mode " << c.mode << " rotation " << c.rotation;
    }
}

// The height is computed anew from the page for each width: 3300 * 960 / 2550 gives 1242, and back
// at 800 it is 1035 again, so steps in and out do not add up rounding errors.
TEST_F(DocumentStateTest, ZoomModeKeepsItsWidthAndStepsByOneFifth)
{
    const ViewSize client { 800, 600 };
    state.Load(Portrait(), client);
    state.ZoomIn(client); // 800 * 1.2
    EXPECT_EQ(state.FitMode(), kZoom);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 960, 1242 }));
    state.ZoomOut(client); // 960 / 1.2
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 800, 1035 }));
    state.RotateRight(client);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 1035, 800 }));
}

TEST_F(DocumentStateTest, ZoomOutStopsAtTwentyPixels)
{
    // Fit width makes the page 24 wide, so a single step, 24 / 1.2, lands exactly on the limit of
    // 20. The height is then 3300 * 20 / 2550 = 25.8, cut to 25.
    const ViewSize client { 24, 600 };
    state.Load(Portrait(), client);
    ASSERT_EQ(state.ZoomWidth(), 24);
    ASSERT_TRUE(state.CanZoomOut());
    state.ZoomOut(client);
    EXPECT_EQ(state.ZoomWidth(), 20);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 20, 25 }));
    EXPECT_FALSE(state.CanZoomOut());
    // A call at the limit changes nothing, so callers need not ask CanZoomOut first.
    state.ZoomOut(client);
    EXPECT_EQ(state.ZoomWidth(), 20);
}

TEST_F(DocumentStateTest, ZoomInStopsAtTheImageWidth)
{
    // Chosen so that one step overshoots: the width is cut to the image's 2550 instead of the step
    // being refused.
    const ViewSize client { 2200, 600 };
    state.Load(Portrait(), client);
    ASSERT_EQ(state.ZoomWidth(), 2200);
    ASSERT_TRUE(state.CanZoomIn());
    state.ZoomIn(client); // 2640 is more than the image has
    EXPECT_EQ(state.ZoomWidth(), 2550);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 2550, 3300 }));
    EXPECT_FALSE(state.CanZoomIn());
}

// Nothing is loaded here. The zoom step must not switch to zoom mode, and the check of the mode
// also shows that a new state starts in fit width.
TEST_F(DocumentStateTest, ZoomIsDisabledWithoutABitmap)
{
    EXPECT_FALSE(state.CanZoomIn());
    EXPECT_FALSE(state.CanZoomOut());
    state.ZoomIn({ 800, 600 });
    EXPECT_EQ(state.FitMode(), kFitWidth);
}

TEST_F(DocumentStateTest, TheBitmapIsRebuiltOnlyWhenSizeRotationOrGrayChange)
{
    state.Load(Portrait(), { 800, 600 });
    EXPECT_EQ(builds, 1);
    // Kept to compare addresses: an equal size alone would not show that the bitmap was left in
    // place.
    const PageDib *first = state.Bitmap();
    state.Resize({ 800, 300 }); // fit width: same bitmap for any height
    EXPECT_EQ(state.Bitmap(), first);
    state.ZoomIn({ 800, 300 });
    EXPECT_EQ(builds, 2);
    state.Resize({ 500, 900 }); // zoom survives a resize
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 960, 1242 }));
    state.RefreshGray({ 500, 900 }); // same gray setting: the gray image is remade, not the bitmap
    EXPECT_EQ(builds, 2);
    // This time the setting differs from the one the bitmap was built with, so RefreshGray has to
    // build.
    state.SetGray(false);
    state.RefreshGray({ 500, 900 });
    EXPECT_EQ(builds, 3);
    state.RotateLeft({ 500, 900 });
    EXPECT_EQ(builds, 4);
    // The quarter turn survives the change of mode: 500 wide gives 3300 * 500 / 2550 = 647 high,
    // which turned is 647 x 500.
    state.SetFitMode(kFitWidth, { 500, 900 });
    EXPECT_EQ(builds, 5);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 647, 500 }));
}

TEST_F(DocumentStateTest, ChoosingTheCurrentFitModeKeepsTheOffsetsOtherChangesResetThem)
{
    const ViewSize client { 800, 600 };
    state.Load(Portrait(), client);
    // A negative distance moves the page up and so raises the offset. At 800 x 1035 in 600 rows
    // there are 435 to scroll, so 200 is not cut.
    ASSERT_TRUE(state.Pan(0, -200));
    ASSERT_EQ(state.ScrollY(), 200);
    state.SetFitMode(kFitWidth, client);
    EXPECT_EQ(state.ScrollY(), 200);
    state.ZoomIn(client); // zoom keeps the point at the centre in place: 960 x 1242 now
    EXPECT_EQ(state.ScrollX(), 80); // 400 -> 480, less the 400 to the centre
    EXPECT_EQ(state.ScrollY(), 300); // 500 -> 600, less 300
    state.SetFitMode(kFitWindow, client);
    EXPECT_EQ(state.ScrollY(), 0);
    state.SetFitMode(kFitWidth, client);
    // Gives the turn an offset to reset. The turned page, 1035 x 800, has room both ways, so the
    // zeros below come from the reset and not from clamping.
    ASSERT_TRUE(state.Pan(0, -100));
    state.RotateLeft(client);
    EXPECT_EQ(state.ScrollX(), 0);
    EXPECT_EQ(state.ScrollY(), 0);
}

TEST_F(DocumentStateTest, ZoomingAboutAPointKeepsItAndZoomingOutLeavesNoBlankView)
{
    const ViewSize client { 800, 600 };
    state.Load(Portrait(), client); // 800 x 1035
    ASSERT_TRUE(state.ScrollTo(0, 435)); // the bottom
    // The corner lies at 800, 1035 on the page and moves to 960, 1242 after the step; less the
    // client's 800 x 600 that leaves offsets 160 and 642.
    state.ZoomIn(client, ViewSize { 800, 600 }); // about the bottom-right corner: 960 x 1242
    EXPECT_EQ(state.ScrollX(), 160);
    EXPECT_EQ(state.ScrollY(), 642);
    state.ZoomOut(client, ViewSize { 0, 0 }); // back to 800 x 1035 about the top-left
    EXPECT_EQ(state.ScrollX(), 0); // 160 * 800 / 960 = 133, but the page is as wide as the client
    EXPECT_EQ(state.ScrollY(), 435); // 642 * 1035 / 1242 = 535, cut to the bottom: no blank band
    // Three steps of 1.2 from 800 end just under 463, so 462 wide and 3300 * 462 / 2550 = 597
    // high, the first size that fits the client's 600 rows.
    for (int i = 0; i < 3; ++i)
        state.ZoomOut(client);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 462, 597 }));
    EXPECT_EQ(state.ScrollY(), 0); // smaller than the client: shown whole, centred
}

TEST_F(DocumentStateTest, ScrollBarsComeOffTheClientOnlyWhenThePageNeedsThem)
{
    // Without this call bars take no room, which is why the other tests see the client at its full
    // size.
    state.SetScrollBarExtents({ 16, 16 });
    const ViewSize area { 800, 600 };
    // At 800 wide the page would be 1035 high, more than 600, so the vertical bar takes 16
    // columns. The page is then fitted to the remaining 784 and needs no horizontal bar.
    state.Load(Portrait(), area);
    EXPECT_EQ(state.ScrollBars(), (ScrollBarNeed { false, true }));
    EXPECT_EQ(state.Client(), (ViewSize { 784, 600 }));
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 784, 1014 })); // fit width beside the bar
    state.SetFitMode(kFitWindow, area);
    EXPECT_EQ(state.ScrollBars(), (ScrollBarNeed {}));
    EXPECT_EQ(state.Client(), area);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 463, 600 }));
    state.SetFitMode(kActualSize, area);
    EXPECT_EQ(state.ScrollBars(), (ScrollBarNeed { true, true }));
    EXPECT_EQ(state.Client(), (ViewSize { 784, 584 }));
    // Asking for too much still counts as a move; each offset is cut to the page size less the
    // client beside the bars, here 1766 and 2716.
    EXPECT_TRUE(state.ScrollTo(5000, 5000));
    EXPECT_EQ(state.ScrollX(), 2550 - 784);
    EXPECT_EQ(state.ScrollY(), 3300 - 584);
    EXPECT_EQ(state.WantedSize(area), (ViewSize { 2550, 3300 }));
}

TEST_F(DocumentStateTest, InvertingFlipsTheBitmapInPlaceAndFollowsRebuilds)
{
    const ViewSize client { 400, 300 };
    state.Load(Portrait(), client);
    const PageDib *shown = state.Bitmap();
    const std::size_t bytes = shown->RowPitch() * shown->Height();
    // A copy, since inverting overwrites the same memory. It covers whole rows with their padding,
    // which is inverted as well.
    const std::vector<std::uint8_t> plain(shown->Bits(), shown->Bits() + bytes);
    state.SetInvert(true);
    EXPECT_EQ(state.Bitmap(), shown); // no rebuild
    // The step of 97 samples about one byte in a hundred and falls on other columns from row to
    // row. ASSERT stops at the first difference instead of reporting thousands.
    for (std::size_t i = 0; i < bytes; i += 97)
        ASSERT_EQ(shown->Bits()[i], 255 - plain[i]) << i;
    // A rebuild while inverted is inverted too; switching off gives the plain picture again.
    state.RotateLeft(client);
    // The opposite turn brings back the original layout, so the bytes can be compared with plain
    // one by one.
    state.RotateRight(client);
    // The bitmap is asked for again from here on, because the turns rebuilt it and shown may point
    // to freed memory. The size is checked before plain is used as its equal in length.
    ASSERT_EQ(state.Bitmap()->RowPitch() * state.Bitmap()->Height(), bytes);
    for (std::size_t i = 0; i < bytes; i += 97)
        ASSERT_EQ(state.Bitmap()->Bits()[i], 255 - plain[i]) << i;
    state.SetInvert(false);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), state.Bitmap()->Bits()));
}

TEST_F(DocumentStateTest, PanningIsClampedToTheBitmap)
{
    const ViewSize client { 800, 600 };
    state.Load(Portrait(), client); // 800 x 1035: no horizontal room, 435 vertical
    // Pan tells whether the page moved. At full width there is no room sideways, so this call
    // returns false; the next one returns true for its vertical part alone.
    EXPECT_FALSE(state.Pan(-50, 0));
    EXPECT_TRUE(state.Pan(-50, -1000));
    EXPECT_EQ(state.ScrollX(), 0);
    EXPECT_EQ(state.ScrollY(), 435);
    EXPECT_TRUE(state.Pan(0, 1000));
    EXPECT_EQ(state.ScrollY(), 0);
    state.Resize({ 800, 2000 }); // now shorter than the client: the offset goes back to 0
    EXPECT_FALSE(state.Pan(0, -30));
    EXPECT_EQ(state.ScrollY(), 0);
}

TEST_F(DocumentStateTest, LoadFailureKeepsTheOldBitmapAndFileName)
{
    const ViewSize client { 800, 600 };
    state.Load(Portrait(), client);
    const PageDib *shown = state.Bitmap();
    // The file is opened and rejected before the old page's bitmap and name are given up, so a
    // failed load leaves the view as it was. A missing file fails with the same exception type.
    EXPECT_THROW(state.Load(Garbage(), client), tiff_except);
    EXPECT_EQ(state.Bitmap(), shown);
    EXPECT_EQ(state.FileName(), Portrait());
    EXPECT_THROW(state.Load(s_dir->File("missing.tif"), client), tiff_except);
    EXPECT_EQ(state.Bitmap(), shown);
    // The failed page has no image: rebuilds leave the old bitmap alone.
    state.Resize({ 300, 300 });
    // Fit width would want a bitmap 300 wide now; the same address shows that no build replaced
    // the old one.
    EXPECT_EQ(state.Bitmap(), shown);
    // A good page afterwards loads normally.
    state.Load(Landscape(), client);
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 800, 618 }));
    EXPECT_EQ(state.FileName(), Landscape());
}

// Unlike a failed read, this failure comes only when the new page is drawn, after it has taken the
// old page's place. There is nothing to go back to, so bitmap, page and name are all dropped.
TEST_F(DocumentStateTest, APageThatLoadsButCannotBeDrawnLeavesNoPage)
{
    const ViewSize client { 800, 600 };
    state.Load(Portrait(), client);
    // A try block rather than EXPECT_THROW, because the message is checked too.
    try {
        state.Load(EightBit(), client);
        FAIL() << "an 8-bit TIFF must not be drawn";
    } catch (const tiff_except &e) {
        EXPECT_STREQ(e.what(), "Only bilevel TIFFs supported");
    }
    EXPECT_EQ(state.Bitmap(), nullptr);
    EXPECT_FALSE(state.HasPage());
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(state.FileName().empty());
}

TEST_F(DocumentStateTest, AJpegPageKeepsItsDecodedImageWhenTheGraySettingChanges)
{
    const ViewSize client { 800, 600 };
    state.Load(JpegOnly(), client);
    ASSERT_TRUE(slot->IsJpeg());
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 800, 1035 }));
    // A JPEG decodes only once: dropping its gray image here would leave nothing to draw.
    state.SetGray(false);
    EXPECT_NO_THROW(state.RefreshGray(client));
    // One build for the load and one for the changed gray setting, both from the same decoded
    // image.
    EXPECT_EQ(builds, 2);
    EXPECT_NO_THROW(state.RotateLeft(client));
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 1035, 800 }));
}

TEST_F(DocumentStateTest, ACollapsedWindowHasNoBitmapUntilItHasASizeAgain)
{
    // An empty client is no error: the page is read and kept, only the bitmap is left out, and the
    // later Resize draws it without another Load.
    state.Load(Portrait(), { 0, 0 });
    EXPECT_EQ(state.Bitmap(), nullptr);
    EXPECT_TRUE(state.HasPage());
    // Zooming depends on the bitmap, not on the page, so it is off even though a page is loaded.
    EXPECT_FALSE(state.CanZoomIn());
    state.Resize({ 800, 600 });
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 800, 1035 }));
    // One side of zero is enough to drop the bitmap.
    state.Resize({ 0, 600 });
    EXPECT_EQ(state.Bitmap(), nullptr);
}

TEST_F(DocumentStateTest, ThePathIsComparedWithoutRegardToCase)
{
    state.Load(Portrait(), { 800, 600 });
    std::string upper = Portrait();
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char may hold in a path.
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(state.IsShowing(upper));
    EXPECT_FALSE(state.IsShowing(Landscape()));
}

// The slot belongs to the fixture and the state holds no page of its own, so Clear must empty the
// slot itself.
TEST_F(DocumentStateTest, ClearingDeletesThePage)
{
    state.Load(Portrait(), { 800, 600 });
    ASSERT_NE(slot, nullptr);
    state.Clear();
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(state.Bitmap(), nullptr);
    EXPECT_FALSE(state.HasPage());
    EXPECT_FALSE(state.IsShowing(Portrait()));
}

} // namespace
