/*
 * Turns the results list's column widths and window placement into comma-separated decimal text
 * and back, and works out where the window fits on the screen. Reading goes through DecimalPieces,
 * which accepts any text and yields numbers within the range of int, so damaged settings give odd
 * values rather than errors. Restored placements are then forced into the work area, while column
 * widths are taken as they are read.
 */
#include "result_list_settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
// atol's reading of one piece, saturating at the range of int instead of overflowing.
int ReadDecimal(std::string_view piece)
{
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t' || piece[i] == '\n' || piece[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+'))
        negative = piece[i++] == '-';
    long long value = 0;
    // The cap of 2^40 lies far above int yet leaves room for another multiplication by ten, so a
    // digit string of any length cannot overflow. Reading stops at the first other character:
    // "12px" gives 12 and "px" gives 0.
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (piece[i] - '0'), 1LL << 40);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
} // namespace

std::vector<int> DecimalPieces(std::string_view text)
{
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        // Empty pieces are dropped, not read as 0, so later numbers move up: "10,,20" gives 10 and
        // 20.
        if (comma > start)
            numbers.push_back(ReadDecimal(text.substr(start, comma - start)));
        // After the last piece this is one past the size, which ends the loop.
        start = comma + 1;
    }
    return numbers;
}

void ReadResultColumns(std::string_view text, ResultColumnWidths &widths)
{
    const std::vector<int> pieces = DecimalPieces(text);
    // Widths without a matching piece keep the value the caller passed in, and surplus pieces are
    // ignored.
    for (std::size_t i = 0; i < widths.size() && i < pieces.size(); ++i)
        widths[i] = pieces[i];
}

std::string FormatResultColumns(const ResultColumnWidths &widths)
{
    std::string text;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(widths[i]);
    }
    return text;
}

ResultColumnWidths &ResultColumnWidthTable()
{
    static ResultColumnWidths widths = kDefaultResultColumnWidths;
    // The caller gets the shared table itself, so a change made through the reference is seen by
    // each later caller.
    return widths;
}

ResultWinPlacement RestoreResultWin(std::string_view text, const ResultWinRect &work)
{
    ResultWinPlacement p;
    const std::vector<int> pieces = DecimalPieces(text);
    int *fields[] = { &p.rect.left, &p.rect.top, &p.rect.width, &p.rect.height };
    for (std::size_t i = 0; i < 4 && i < pieces.size(); ++i)
        *fields[i] = pieces[i];

    // In 64 bits: the stored numbers may be anywhere in the range of int.
    long long left = p.rect.left, top = p.rect.top, width = p.rect.width, height = p.rect.height;
    // The size is settled before the position: once the width is no larger than the work area,
    // moving the window left to fit cannot push it past the left edge. In a work area 1000 wide
    // starting at 0, left 900 with width 300 becomes left 700.
    if (width > work.width || width < 1)
        width = work.width;
    if (height > work.height || height < 1)
        height = work.height;
    const long long right = static_cast<long long>(work.left) + work.width;
    const long long bottom = static_cast<long long>(work.top) + work.height;
    if (left < work.left)
        left = work.left;
    if (left + width > right)
        left = right - width;
    if (top < work.top)
        top = work.top;
    if (top + height > bottom)
        top = bottom - height;
    p.rect = { static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height) };
    // The fifth number is the show state FormatResultWin writes; when it is absent the window is
    // not maximized.
    p.maximized = pieces.size() > 4 && pieces[4] == 3;
    return p;
}

ResultWinRect ResultWinBesideFrame(
    const ResultWinRect &frame, const ResultWinRect &work, int width, int height, int minWidth, int minHeight)
{
    // In 64 bits: a frame may lie anywhere.
    const long long workRight = static_cast<long long>(work.left) + work.width;
    const long long workBottom = static_cast<long long>(work.top) + work.height;
    const long long frameRight = static_cast<long long>(frame.left) + frame.width;
    const long long frameBottom = static_cast<long long>(frame.top) + frame.height;
    const auto inside = [](long long from, long long size, long long low, long long high) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a size too large for the range starts at its low end.
        return std::clamp(from, low, std::max(low, high - size));
    };
    struct Side {
        long long roomWidth, roomHeight;
        bool horizontal; // right or left of the frame
        bool after; // right or below
    };
    const Side sides[] = {
        { workRight - std::max<long long>(frameRight, work.left), work.height, true, true },
        { work.width, workBottom - std::max<long long>(frameBottom, work.top), false, true },
        { std::min<long long>(frame.left, workRight) - work.left, work.height, true, false },
        { work.width, std::min<long long>(frame.top, workBottom) - work.top, false, false },
    };
    const Side *best = nullptr;
    long long bestArea = 0;
    for (const Side &side : sides) {
        const long long w = std::min<long long>(width, side.roomWidth);
        const long long h = std::min<long long>(height, side.roomHeight);
        // Only a strictly larger area replaces the best so far, so on a tie the earlier side wins:
        // right, below, left, above. With a 1920x1080 work area at 0,0, a 1200x1080 frame in its
        // corner, 800x600 wanted and a minimum of 300x200, only the right side has room, and the
        // result is 720x600 at 1200,0.
        if (w < minWidth || h < minHeight || w * h <= bestArea)
            continue;
        best = &side;
        bestArea = w * h;
    }
    if (!best) {
        // Over the frame's lower right (its page, not its toolbar and tabs), at most a quarter
        // of the work area.
        const int w = std::min({ width, work.width, std::max(minWidth, work.width / 2) });
        const int h = std::min({ height, work.height, std::max(minHeight, work.height / 2) });
        return { static_cast<int>(workRight - w), static_cast<int>(workBottom - h), w, h };
    }
    const long long w = std::min<long long>(width, best->roomWidth);
    const long long h = std::min<long long>(height, best->roomHeight);
    long long x = 0, y = 0;
    if (best->horizontal) {
        // The window touches the frame's edge, or the work area's edge where the frame lies beyond
        // it; on the other axis it lines up with the frame as far as it fits.
        x = best->after ? std::max<long long>(frameRight, work.left) : std::min<long long>(frame.left, workRight) - w;
        y = inside(frame.top, h, work.top, workBottom);
    } else {
        y = best->after ? std::max<long long>(frameBottom, work.top) : std::min<long long>(frame.top, workBottom) - h;
        x = inside(frame.left, w, work.left, workRight);
    }
    return { static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h) };
}

std::string FormatResultWin(const ResultWinRect &normal, unsigned showState)
{
    char text[80];
    // The longest text is four numbers of 11 characters, four commas, 10 digits and the
    // terminator, 59 in all, so nothing is cut off.
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%u", normal.left, normal.top, normal.width, normal.height, showState);
    return text;
}
