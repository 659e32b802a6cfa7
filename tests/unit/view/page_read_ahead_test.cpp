// Reading the next page ahead: the page handed over is the one asked for, with the gray setting
// asked for; a file that cannot be read, or a page asked for under another name, gives none.

#include "page.h"
#include "page_read_ahead.h"
#include "temp_dir.h"
#include "test_pages.h"

#include <gtest/gtest.h>

namespace {

TestPageSpec SmallPage()
{
    TestPageSpec spec;
    spec.width = 400;
    spec.height = 500;
    return spec;
}

TEST(PageReadAheadTest, ThePageAskedForIsHandedOverReadAndGrayed)
{
    TempDir dir;
    const std::string first = dir.File("0001.TIF");
    const std::string second = dir.File("0002.TIF");
    WriteTestPage(first, SmallPage());
    WriteTestPage(second, SmallPage());
    PageReadAhead ahead;
    ahead.Start(first, true);
    ahead.Start(second, true); // the newer wish replaces the older
    EXPECT_EQ(ahead.Take(first, true), nullptr);
    std::unique_ptr<page> taken = ahead.Take(second, true);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->FileName(), second);
    EXPECT_TRUE(taken->Gray);
    EXPECT_NE(taken->GrayImage(), nullptr);
    EXPECT_EQ(taken->GetWidth(), 400);
    EXPECT_EQ(ahead.Take(second, true), nullptr) << "handed over once";
}

TEST(PageReadAheadTest, AnotherGraySettingOrAnUnreadableFileGivesNothing)
{
    TempDir dir;
    const std::string good = dir.File("0001.TIF");
    WriteTestPage(good, SmallPage());
    PageReadAhead ahead;
    ahead.Start(good, false);
    EXPECT_EQ(ahead.Take(good, true), nullptr);

    const std::string bad = dir.File("0002.TIF");
    WriteNotAnImage(bad);
    ahead.Start(bad, true);
    EXPECT_EQ(ahead.Take(bad, true), nullptr);
    ahead.Start(dir.File("missing.TIF"), true);
    EXPECT_EQ(ahead.Take(dir.File("missing.TIF"), true), nullptr);
    ahead.Start(good, true); // still being read when the reader ends: the end waits for it
}

} // namespace
