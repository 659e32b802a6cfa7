/*
 * Groups a page's words into lines in one pass, relying on their reading order. PageLines keeps
 * the stored line marks where it can and otherwise has them rebuilt from the boxes; LinesOf then
 * cuts the list at the marks. Marking must come first, since the grouping itself looks at no
 * geometry.
 */
#include "page_lines.h"

#include "page_text_index.h"

#include <algorithm>

namespace {

WordBox Union(const WordBox &a, const WordBox &b)
{
    const std::int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const std::int32_t x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return { x0, y0, x1 - x0, y1 - y0 };
}

} // namespace

void MarkLinesFromBoxes(std::vector<PageWord> &words)
{
    WordBox line;
    WordBox previousLine;
    bool havePrevious = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        PageWord &w = words[i];
        const std::int64_t centre = std::int64_t(w.box.y) + w.box.height / 2;
        bool starts = i == 0;
        if (!starts) {
            const PageWord &before = words[i - 1];
            // Testing the centre keeps a word that dips a little below its line on it. After a
            // word at x 100, width 40, one at x 120 continues the line and one at 119 starts a new
            // one.
            starts = centre < line.y || centre > std::int64_t(line.y) + line.height
                || w.box.x < before.box.x + before.box.width / 2;
        }
        w.lineStart = starts;
        w.blockStart = false;
        if (!starts) {
            line = Union(line, w.box);
            continue;
        }
        // Here line still holds the finished line, so it is saved before the new word replaces it.
        if (i > 0) {
            previousLine = line;
            havePrevious = true;
        }
        line = w.box;
        // After a line at y 100, height 20, a word at y 140 stays in the block and one at 141
        // opens another.
        w.blockStart = !havePrevious || w.box.y + w.box.height <= previousLine.y
            || w.box.y > std::int64_t(previousLine.y) + 2 * std::int64_t(previousLine.height);
    }
}

std::vector<PageLine> LinesOf(std::vector<PageWord> words)
{
    std::vector<PageLine> lines;
    for (std::size_t i = 0; i < words.size(); ++i) {
        PageWord &w = words[i];
        if (i == 0 || w.lineStart || w.blockStart) {
            PageLine line;
            line.box = w.box;
            line.blockStart = i == 0 || w.blockStart;
            lines.push_back(std::move(line));
        } else {
            lines.back().box = Union(lines.back().box, w.box);
        }
        lines.back().words.push_back(std::move(w));
    }
    return lines;
}

std::vector<PageLine> PageLines(const PageTextIndex &index, std::uint32_t page)
{
    std::vector<PageWord> words = index.Words(page);
    // A page of many words in one line was stored without its lines (version 1, or a writer
    // that had none to give): they come from the boxes then.
    const bool marked = std::any_of(
        words.begin() + (words.empty() ? 0 : 1), words.end(), [](const PageWord &w) { return w.lineStart; });
    // A page that really has one line is marked again too; an empty one passes through unchanged.
    if (index.Version() < kWordsVersion2 || !marked)
        MarkLinesFromBoxes(words);
    return LinesOf(std::move(words));
}
