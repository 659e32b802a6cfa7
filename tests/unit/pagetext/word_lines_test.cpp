// Lines of a page's text rebuilt from the word boxes: the reading order of copied text.

#include "word_lines.h"

#include <gtest/gtest.h>

namespace {
PageWord W(const char *text, std::int32_t x, std::int32_t y, std::int32_t width = 100, std::int32_t height = 40)
{
    return { text, { x, y, width, height }, 90 };
}
} // namespace

TEST(WordLinesTest, WordsGoIntoLinesByTheirBoxesAndLinesKeepTheStoredOrder)
{
    struct Case {
        const char *what;
        std::vector<PageWord> words;
        const char *text;
    };
    const Case cases[] = {
        { "no words", {}, "" },
        { "one line in order", { W("a", 0, 0), W("b", 120, 2), W("c", 240, 4) }, "a b c\n" },
        { "a line stored right to left", { W("c", 240, 0), W("b", 120, 0), W("a", 0, 0) }, "a b c\n" },
        { "two lines stored shuffled",
            { W("world", 220, 100), W("second", 100, 206), W("hello", 100, 102), W("line", 220, 212) },
            "hello world\nsecond line\n" },
        { "a skewed line: each word level with the next", { W("a", 0, 0), W("b", 120, 15), W("c", 240, 30) },
            "a b c\n" },
        { "half a height apart is the next line", { W("a", 0, 0), W("b", 120, 21) }, "a\nb\n" },
        // Two columns side by side: the gutter (wider than a word is high) keeps them apart, and
        // the recogniser's order (the left column first) stays.
        { "two columns", { W("left1", 0, 0), W("left2", 0, 50), W("right1", 200, 0), W("right2", 200, 50) },
            "left1\nleft2\nright1\nright2\n" },
        { "a gap the height of the words is still one line", { W("a", 0, 0), W("b", 140, 0) }, "a b\n" },
        // Justified text: the recogniser's next word, level and to the right, across wide spaces.
        { "a justified line stored in order", { W("a", 0, 0), W("b", 200, 0), W("c", 400, 0) }, "a b c\n" },
        { "out of order only stored neighbours join across them", { W("c", 400, 0), W("a", 0, 0), W("b", 200, 0) },
            "c\na b\n" },
        { "a gutter wider than three heights parts even stored neighbours", { W("left", 0, 0), W("right", 230, 0) },
            "left\nright\n" },
        { "words of different sizes on one line", { W("Big", 0, 0, 200, 80), W("small", 210, 40, 80, 30) },
            "Big small\n" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextInReadingOrder(c.words), c.text) << c.what;
}

TEST(WordLinesTest, TheWordsInsideARectangleAreThoseWhoseCentreItHolds)
{
    const std::vector<PageWord> words { W("hello", 100, 100, 150), W("world", 270, 100, 150),
        W("second", 100, 200, 160), W("line", 280, 200) };
    struct Case {
        WordBox area;
        const char *text;
    };
    const Case cases[] = {
        { { 260, 80, 200, 200 }, "world\nline\n" },
        { { 0, 0, 1000, 1000 }, "hello world\nsecond line\n" },
        { { 0, 0, 177, 1000 }, "hello\n" }, // "second" is centred at x 180
        { { 0, 0, 180, 1000 }, "hello\nsecond\n" },
        { { 500, 500, 10, 10 }, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextInReadingOrder(WordsInside(words, c.area)), c.text) << c.area.x << "," << c.area.width;
}
