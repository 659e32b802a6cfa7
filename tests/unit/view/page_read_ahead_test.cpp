// Reading the next page ahead: the page handed over is the one asked for, with the gray setting
// asked for and its display bitmap for the view asked for; a file that cannot be read, or a page
// asked for under another name, gives none; the window's state takes a bitmap made for it.

#include "document_state.h"
#include "page.h"
#include "page_read_ahead.h"
#include "read_ahead_pair.h"
#include "temp_dir.h"
#include "test_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TestPageSpec SmallPage()
{
    TestPageSpec spec;
    spec.width = 400;
    spec.height = 500;
    return spec;
}

ReadAheadView FitWidth200()
{
    ReadAheadView view;
    view.gray = true;
    view.clientWidth = 200;
    view.clientHeight = 150;
    view.fitMode = 1;
    return view;
}

TEST(PageReadAheadTest, ThePageAskedForIsHandedOverReadAndDrawn)
{
    TempDir dir;
    const std::string first = dir.File("0001.TIF");
    const std::string second = dir.File("0002.TIF");
    WriteTestPage(first, SmallPage());
    WriteTestPage(second, SmallPage());
    PageReadAhead ahead;
    ahead.Start(first, FitWidth200());
    ahead.Start(second, FitWidth200()); // the newer wish replaces the older
    EXPECT_EQ(ahead.Take(first, true).loaded, nullptr);
    ReadAheadPage taken = ahead.Take(second, true);
    ASSERT_NE(taken.loaded, nullptr);
    EXPECT_EQ(taken.loaded->FileName(), second);
    EXPECT_TRUE(taken.loaded->Gray);
    ASSERT_NE(taken.bitmap, nullptr);
    EXPECT_EQ(taken.bitmap->Width(), 200u);
    EXPECT_EQ(taken.bitmap->Height(), 250u);
    EXPECT_EQ(taken.view, FitWidth200());
    // The gray image is left to the bitmap that needs it: one at the page's own size makes it.
    const std::int32_t width = taken.loaded->GetWidth(), height = taken.loaded->GetHeight();
    const std::unique_ptr<PageDib> whole = taken.loaded->MakeDisplayBitmap(width, -height, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Width(), static_cast<std::uint32_t>(width));
    EXPECT_NE(taken.loaded->GrayImage(), nullptr);
    EXPECT_EQ(ahead.Take(second, true).loaded, nullptr) << "handed over once";
}

TEST(PageReadAheadTest, AnotherGraySettingOrAnUnreadableFileGivesNothing)
{
    TempDir dir;
    const std::string good = dir.File("0001.TIF");
    WriteTestPage(good, SmallPage());
    PageReadAhead ahead;
    ReadAheadView plain = FitWidth200();
    plain.gray = false;
    ahead.Start(good, plain);
    EXPECT_EQ(ahead.Take(good, true).loaded, nullptr);

    const std::string bad = dir.File("0002.TIF");
    WriteNotAnImage(bad);
    ahead.Start(bad, FitWidth200());
    EXPECT_EQ(ahead.Take(bad, true).loaded, nullptr);
    ahead.Start(dir.File("missing.TIF"), FitWidth200());
    EXPECT_EQ(ahead.Take(dir.File("missing.TIF"), true).loaded, nullptr);
    ahead.Start(good, FitWidth200()); // still being read when the reader ends: the end waits for it
}

TEST(PageReadAheadTest, TheWindowTakesTheBitmapOnlyWhenItWasMadeForItsViewAsItIsNow)
{
    TempDir dir;
    const std::string path = dir.File("0001.TIF");
    WriteTestPage(path, SmallPage());
    struct Case {
        const char *name;
        ViewSize client; // at the time the page is shown
        bool bitmapTaken;
    };
    const Case cases[] = {
        { "the same window", { 200, 150 }, true },
        { "the window was resized meanwhile", { 300, 150 }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<page> slot;
        DocumentState state(slot);
        PageReadAhead ahead;
        ahead.Start(path, state.ViewFor({ 200, 150 }));
        ReadAheadPage ready = ahead.Take(path, state.Gray());
        ASSERT_NE(ready.bitmap, nullptr);
        const PageDib *made = ready.bitmap.get();
        state.Adopt(std::move(ready), path, c.client);
        EXPECT_EQ(state.Bitmap() == made, c.bitmapTaken);
        EXPECT_EQ(state.BitmapSize(), (ViewSize { c.client.width, c.client.width * 500 / 400 }));
        EXPECT_EQ(state.FileName(), path);
        EXPECT_EQ(slot.get() != nullptr, true);
    }
}

TEST(PageReadAheadTest, ATakenBitmapIsInvertedAndSizedBesideTheScrollBarLikeARebuiltOne)
{
    TempDir dir;
    const std::string path = dir.File("0001.TIF");
    WriteTestPage(path, SmallPage());
    // The window shows another page of the issue, inverted, with the vertical bar.
    std::unique_ptr<page> slot;
    DocumentState state(slot);
    state.SetScrollBarExtents({ 16, 16 });
    state.SetInvert(true);
    state.Load(path, { 216, 150 });
    ASSERT_EQ(state.Client(), (ViewSize { 200, 150 }));
    std::vector<std::uint8_t> rebuilt(
        state.Bitmap()->Bits(), state.Bitmap()->Bits() + state.Bitmap()->RowPitch() * state.Bitmap()->Height());
    PageReadAhead ahead;
    ahead.Start(path, state.ViewFor(state.Client()));
    ReadAheadPage ready = ahead.Take(path, state.Gray());
    ASSERT_NE(ready.bitmap, nullptr);
    const PageDib *made = ready.bitmap.get();
    state.Clear();
    state.Adopt(std::move(ready), path, { 216, 150 });
    EXPECT_EQ(state.Bitmap(), made);
    EXPECT_EQ(state.ScrollBars(), (ScrollBarNeed { false, true }));
    EXPECT_EQ(state.BitmapSize(), (ViewSize { 200, 250 }));
    EXPECT_TRUE(std::equal(rebuilt.begin(), rebuilt.end(), state.Bitmap()->Bits()));
}

TEST(ReadAheadPairTest, BothPagesOfASpreadAreReadAtOnceWithoutDroppingOneAskedForAlready)
{
    TempDir dir;
    const std::string left = dir.File("0002.TIF");
    const std::string right = dir.File("0003.TIF");
    WriteTestPage(left, SmallPage());
    WriteTestPage(right, SmallPage());
    {
        ReadAheadPair readers;
        readers.ReadSpread(left, right, FitWidth200());
        EXPECT_NE(readers.Take(left, true).loaded, nullptr);
        EXPECT_NE(readers.Take(right, true).loaded, nullptr);
    }
    // The right page was read ahead as the next page, or as the next partner: the left one
    // goes to the other reader, not over it.
    for (const bool asPartner : { false, true }) {
        ReadAheadPair readers;
        readers.ReadNext(asPartner ? std::string() : right, asPartner ? right : std::string(), FitWidth200());
        readers.ReadSpread(left, right, FitWidth200());
        EXPECT_NE(readers.Take(right, true).loaded, nullptr) << asPartner;
        EXPECT_NE(readers.Take(left, true).loaded, nullptr) << asPartner;
        EXPECT_EQ(readers.Take(left, true).loaded, nullptr) << "handed over once";
    }
}

} // namespace
