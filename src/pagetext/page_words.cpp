#include "page_text.h"

#include "byte_cursor.h"

namespace {

bool FitsPage(const WordBox &b, std::int64_t width, std::int64_t height)
{
    return b.x >= 0 && b.y >= 0 && b.width >= 0 && b.height >= 0 && std::int64_t(b.x) + b.width <= width
        && std::int64_t(b.y) + b.height <= height;
}

} // namespace

std::string EncodePageWords(const PageText &page, std::uint32_t *wordCount)
{
    std::string out;
    std::uint32_t count = 0;
    std::int64_t prevX = 0;
    std::int64_t prevY = 0;
    for (const PageWord &w : page.words) {
        if (w.text.empty() || !FitsPage(w.box, page.width, page.height))
            continue;
        const std::size_t length = std::min(w.text.size(), kMaxWordBytes);
        out += static_cast<char>(length);
        out.append(w.text, 0, length);
        AppendSignedVarint(out, w.box.x - prevX);
        AppendSignedVarint(out, w.box.y - prevY);
        AppendVarint(out, static_cast<std::uint64_t>(w.box.width));
        AppendVarint(out, static_cast<std::uint64_t>(w.box.height));
        out += static_cast<char>(std::min<std::uint8_t>(w.confidence, 100));
        prevX = w.box.x;
        prevY = w.box.y;
        ++count;
    }
    if (wordCount)
        *wordCount = count;
    return out;
}

bool DecodePageWords(std::string_view block, std::uint32_t wordCount, std::int32_t width, std::int32_t height,
    std::vector<PageWord> &words)
{
    words.clear();
    // Each word takes at least 6 bytes: checked before anything is allocated.
    if (wordCount > block.size() / 6)
        return false;
    words.reserve(wordCount);
    ByteCursor c(block);
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (std::uint32_t i = 0; i < wordCount; ++i) {
        std::uint8_t length = 0;
        std::string_view text;
        std::int64_t dx = 0;
        std::int64_t dy = 0;
        std::uint64_t w = 0;
        std::uint64_t h = 0;
        std::uint8_t confidence = 0;
        if (!c.U8(length) || length == 0 || !c.Bytes(length, text) || !c.SignedVarint(dx) || !c.SignedVarint(dy)
            || !c.Varint(w) || !c.Varint(h) || !c.U8(confidence) || confidence > 100)
            return false;
        // Deltas are bounded by the page, so these sums cannot overflow before the test.
        if (dx < -kMaxPageSide || dx > kMaxPageSide || dy < -kMaxPageSide || dy > kMaxPageSide || w > kMaxPageSide
            || h > kMaxPageSide)
            return false;
        x += dx;
        y += dy;
        const WordBox box { static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(w),
            static_cast<std::int32_t>(h) };
        if (x < 0 || y < 0 || x > width || y > height || !FitsPage(box, width, height))
            return false;
        words.push_back({ std::string(text), box, confidence });
    }
    return c.AtEnd();
}
