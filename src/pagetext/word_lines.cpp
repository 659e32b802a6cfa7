#include "word_lines.h"

#include <algorithm>
#include <cstdint>

namespace {
bool Level(const WordBox &a, const WordBox &b)
{
    const std::int64_t overlap = std::int64_t { std::min(a.y + a.height, b.y + b.height) } - std::max(a.y, b.y);
    return overlap * 2 >= std::min(a.height, b.height);
}

bool Beside(const WordBox &a, const WordBox &b)
{
    const std::int64_t gap = std::int64_t { std::max(a.x, b.x) } - std::min(a.x + a.width, b.x + b.width);
    return gap <= std::max(a.height, b.height);
}

// The widest space between two words of a justified line, in word heights.
constexpr std::int64_t kJustifiedGap = 3;

// The recogniser stores a line's words one after the other: the next word, level and to the
// right, continues the line across the wide spaces of justified text (but not across a gutter).
bool Continues(const WordBox &previous, const WordBox &next)
{
    const std::int64_t gap = std::int64_t { next.x } - (std::int64_t { previous.x } + previous.width);
    return Level(previous, next) && next.x > previous.x
        && gap <= std::int64_t { std::max(previous.height, next.height) } * kJustifiedGap;
}
} // namespace

std::vector<std::vector<std::size_t>> WordLines(const std::vector<PageWord> &words)
{
    std::vector<std::vector<std::size_t>> lines;
    std::size_t previousLine = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const WordBox &box = words[i].box;
        if (i > 0 && Continues(words[i - 1].box, box)) {
            lines[previousLine].push_back(i);
            continue;
        }
        const auto joins = [&](const std::vector<std::size_t> &line) {
            return std::any_of(line.begin(), line.end(),
                [&](std::size_t j) { return Level(box, words[j].box) && Beside(box, words[j].box); });
        };
        // The most recent line first: a page's words mostly come line by line.
        const auto line = std::find_if(lines.rbegin(), lines.rend(), joins);
        if (line == lines.rend()) {
            lines.push_back({ i });
            previousLine = lines.size() - 1;
        } else {
            line->push_back(i);
            previousLine = static_cast<std::size_t>(lines.rend() - line) - 1;
        }
    }
    for (std::vector<std::size_t> &line : lines)
        std::stable_sort(
            line.begin(), line.end(), [&](std::size_t a, std::size_t b) { return words[a].box.x < words[b].box.x; });
    return lines;
}

std::vector<PageWord> WordsInside(const std::vector<PageWord> &words, const WordBox &area)
{
    std::vector<PageWord> inside;
    for (const PageWord &w : words) {
        const std::int64_t cx = std::int64_t { w.box.x } * 2 + w.box.width;
        const std::int64_t cy = std::int64_t { w.box.y } * 2 + w.box.height;
        if (cx >= std::int64_t { area.x } * 2 && cx <= (std::int64_t { area.x } + area.width) * 2
            && cy >= std::int64_t { area.y } * 2 && cy <= (std::int64_t { area.y } + area.height) * 2)
            inside.push_back(w);
    }
    return inside;
}

std::string TextInReadingOrder(const std::vector<PageWord> &words)
{
    std::string text;
    for (const std::vector<std::size_t> &line : WordLines(words)) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (k > 0)
                text += ' ';
            text += words[line[k]].text;
        }
        text += '\n';
    }
    return text;
}
