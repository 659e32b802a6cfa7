#include "main_win_placement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Decimal conversion as atol does it, but saturating instead of overflowing.
long long ReadDecimal(std::string_view piece)
{
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+'))
        negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        if (value > 0xFFFFFFFFLL)
            value = 0xFFFFFFFFLL + 1; // saturate well beyond both target ranges
    }
    return negative ? -value : value;
}

int ToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
} // namespace

StoredPlacement ParseMainWin(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    StoredPlacement p;
    std::optional<int> *fields[] = { &p.left, &p.top, &p.width, &p.height };
    for (std::size_t i = 0; i < 4 && i < pieces.size(); ++i)
        *fields[i] = ToInt(ReadDecimal(pieces[i]));
    if (pieces.size() > 4) {
        // "%u" as strtoul reads it: a negative number wraps, values too large saturate.
        const long long v = ReadDecimal(pieces[4]);
        p.showCommand = v > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
    }
    return p;
}

RestoredPlacement RestorePlacement(std::string_view text, const PlacementRect &work, int defaultWidth,
    int defaultHeight, unsigned applicationShowCommand, double savedScale)
{
    const StoredPlacement stored = ParseMainWin(text);
    // Work in 64 bits: stored values may be anywhere in the range of int.
    const auto scaled = [&](int v) {
        if (savedScale == 1.0 || savedScale <= 0)
            return static_cast<long long>(v);
        return static_cast<long long>(std::llround(std::clamp(v * savedScale, -4e18, 4e18)));
    };
    long long left = stored.left ? scaled(*stored.left) : INT_MIN; // "chosen by the system": the left edge
    long long top = stored.top ? scaled(*stored.top) : 0;
    long long width = stored.width ? scaled(*stored.width) : 0;
    long long height = stored.height ? scaled(*stored.height) : 0;
    // A window of no size cannot be shown; the system's default size stands in for it.
    if (width <= 0)
        width = defaultWidth;
    if (height <= 0)
        height = defaultHeight;
    if (!stored.left && !stored.top) {
        // A first start: in the middle of the work area (the design's corner is a poor welcome).
        left = work.left + (static_cast<long long>(work.width) - std::min<long long>(width, work.width)) / 2;
        top = work.top + (static_cast<long long>(work.height) - std::min<long long>(height, work.height)) / 2;
    }

    const long long right = static_cast<long long>(work.left) + work.width;
    const long long bottom = static_cast<long long>(work.top) + work.height;
    width = std::min<long long>(width, work.width);
    height = std::min<long long>(height, work.height);
    if (left < work.left)
        left = work.left;
    if (left + width > right)
        left = right - width;
    if (top < work.top)
        top = work.top;
    if (top + height > bottom)
        top = bottom - height;

    RestoredPlacement r;
    r.rect = { ToInt(left), ToInt(top), ToInt(width), ToInt(height) };
    r.showCommand = applicationShowCommand;
    if (stored.showCommand == ShowCommand::Maximized && applicationShowCommand != ShowCommand::Hide
        && applicationShowCommand != ShowCommand::Minimize && applicationShowCommand != ShowCommand::ShowMinNoActive)
        r.showCommand = ShowCommand::Maximized;
    return r;
}

std::string FormatMainWin(const PlacementRect &normal, unsigned showCommand)
{
    char text[80];
    std::snprintf(
        text, sizeof text, "%d,%d,%d,%d,%u", normal.left, normal.top, normal.width, normal.height, showCommand);
    return text;
}
