// Bringing the current hit into view: offsets stay where the hit is shown already (the page
// does not jump while the reader steps through the hits in view), otherwise the hit is centred,
// and the offsets never leave the bitmap.

#include "hit_overlay.h"

#include <gtest/gtest.h>

TEST(HitOverlay, TheCurrentHitIsBroughtIntoViewOnlyWhenItIsNotShown)
{
    const ViewSize bitmap { 2000, 3000 };
    const ViewSize client { 800, 600 };
    struct Case {
        const char *what;
        WordBox hit;
        ScrollOffsets from;
        ScrollOffsets want;
    };
    const Case cases[] = {
        { "wholly shown: kept", { 100, 700, 200, 40 }, { 0, 500 }, { 0, 500 } },
        { "below: centred down there", { 100, 2000, 200, 40 }, { 0, 500 }, { 0, 1720 } },
        { "partly above: centred", { 100, 480, 200, 40 }, { 0, 500 }, { 0, 200 } },
        { "right of the view, line shown: only across", { 1500, 700, 200, 40 }, { 0, 500 }, { 1200, 500 } },
        { "near the end: cut to the bitmap", { 1900, 2980, 100, 20 }, { 0, 0 }, { 1200, 2400 } },
        { "near the start: cut to 0", { 10, 10, 100, 20 }, { 600, 900 }, { 0, 0 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScrollToShow(c.hit, bitmap, client, c.from), c.want) << c.what;
    // A bitmap smaller than the client is not scrolled at all.
    EXPECT_EQ(ScrollToShow({ 300, 300, 50, 20 }, { 600, 500 }, client, { 0, 0 }), (ScrollOffsets { 0, 0 }));
}
