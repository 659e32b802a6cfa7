// The progress bar of scrib-tool ocr: the share done, the rate and the time left.

#include "ocr_progress.h"

#include <gtest/gtest.h>

TEST(OcrProgress, BarShowsShareRateAndTimeLeft)
{
    struct Row {
        std::size_t done, total;
        double seconds;
        const char *text;
    };
    const Row rows[] = {
        { 0, 100, 0.0, "RCM [..........] 0/100 pages" },
        { 50, 100, 10.0, "RCM [#####.....] 50/100 pages  5.00 pages/s  0:10 left" },
        { 1, 400, 2.5, "RCM [..........] 1/400 pages  0.40 pages/s  16:38 left" },
        { 100, 100, 20.0, "RCM [##########] 100/100 pages  5.00 pages/s  0:00 left" },
        { 0, 0, 1.0, "RCM [##########] 0/0 pages" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(OcrProgress::BarText("RCM", r.done, r.total, r.seconds, 10), r.text);
}
