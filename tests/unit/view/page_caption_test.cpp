// The texts that say where the reader is, for every combination of what is known.

#include "page_caption.h"

#include <gtest/gtest.h>

namespace {

// Publication, issue, page label and number of pages; an optional fifth value gives the page's
// position in the issue.
const PagePlace kFull { "MAG", "March 1995", "45", 120 };

// Known parts are joined by commas and unknown ones left out. The file name steps in only when no
// part is known, and a zoom of 0 leaves out the brackets. With neither place nor file the zoom is
// dropped too.
TEST(PageCaption, CaptionSaysPublicationIssuePageAndZoom)
{
    struct Case {
        const char *what;
        PagePlace place;
        const char *file;
        int zoom;
        const char *caption;
    };
    const Case cases[] = {
        { "everything", kFull, "p045.tif", 120, "MAG, March 1995, page 45 (120 %) - Scrib" },
        { "no zoom yet", kFull, "p045.tif", 0, "MAG, March 1995, page 45 - Scrib" },
        { "no label", { "MAG", "March 1995", "", 0 }, "p045.tif", 80, "MAG, March 1995 (80 %) - Scrib" },
        { "only the page", { "", "", "iv", 0 }, "x.tif", 100, "page iv (100 %) - Scrib" },
        { "place unknown: the file", {}, "p045.tif", 33, "p045.tif (33 %) - Scrib" },
        { "nothing shown", {}, "", 0, "Scrib" },
        { "nothing shown, a zoom left over", {}, "", 120, "Scrib" },
    };
    for (const Case &c : cases) {
        const std::string caption = CaptionText(c.place, c.file, c.zoom);
        EXPECT_EQ(caption, c.caption) << c.what;
        // The single-copy hand-over and the tests find the window by these.
        EXPECT_TRUE(caption.starts_with("Scrib") || caption.ends_with(" - Scrib")) << c.what;
    }
}

TEST(PageCaption, DescriptionAndPageCount)
{
    EXPECT_EQ(PageDescriptionText(kFull, "p045.tif"), "MAG, March 1995, page 45");
    EXPECT_EQ(PageDescriptionText({}, "p045.tif"), "p045.tif");
    EXPECT_EQ(PageDescriptionText({}, ""), "No page");
    EXPECT_EQ(PageOfTotalText(kFull), "Page 45 of 120");
    EXPECT_EQ(PageOfTotalText({ "MAG", "March 1995", "45", 0 }), "");
    EXPECT_EQ(PageOfTotalText({ "MAG", "March 1995", "", 120 }), "");
    // The label the field shows, and the page's place in the issue when the two differ.
    EXPECT_EQ(PageOfTotalText({ "HBT", "March 1995", "24", 17, 5 }), "Page 24 (5 of 17)") << "labels from 21 on";
    EXPECT_EQ(PageOfTotalText({ "MAG", "March 1995", "A2", 124, 2 }), "Page A2 (2 of 124)");
    EXPECT_EQ(PageOfTotalText({ "RCM", "January 1994", "3", 24, 5 }), "Page 3 (5 of 24)") << "after two covers";
    EXPECT_EQ(PageOfTotalText({ "MAG", "March 1995", "5", 24, 5 }), "Page 5 of 24");
}

} // namespace
