/*
 * Packs a page's words into a compact byte block and reads such a block back. A word is stored as
 * its text, its distance from the word before, its size and confidence, and from version 2 on also
 * line flags and alternative readings. The block carries no word count, so the encoder reports how
 * many words it kept and the decoder has to be given that number. Field order, limits and the
 * starting point (0, 0) are shared, so both functions must change together.
 */
#include "page_text.h"

#include "byte_cursor.h"

namespace {

bool FitsPage(const WordBox &b, std::int64_t width, std::int64_t height)
{
    // Added in 64 bits so that a large x plus width cannot wrap. Touching the edge is allowed: on
    // a page 100 wide, x 90 with width 10 fits, x 91 does not.
    return b.x >= 0 && b.y >= 0 && b.width >= 0 && b.height >= 0 && std::int64_t(b.x) + b.width <= width
        && std::int64_t(b.y) + b.height <= height;
}

} // namespace

namespace {

// Bits of a word's flag byte: a line start with alternatives is 1 + 4 = 5. The decoder refuses
// other bits.
constexpr std::uint8_t kLineStart = 1;
constexpr std::uint8_t kBlockStart = 2;
constexpr std::uint8_t kHasAlternatives = 4;

} // namespace

std::string EncodePageWords(const PageText &page, std::uint32_t *wordCount, std::uint32_t version)
{
    std::string out;
    std::uint32_t count = 0;
    std::int64_t prevX = 0;
    std::int64_t prevY = 0;
    for (const PageWord &w : page.words) {
        // A skipped word leaves prevX, prevY and count alone, so the next distance is taken from
        // the last word written, as the decoder does.
        if (w.text.empty() || !FitsPage(w.box, page.width, page.height))
            continue;
        // The length is stored in one byte, so kMaxWordBytes may not exceed 255.
        const std::size_t length = std::min(w.text.size(), kMaxWordBytes);
        out += static_cast<char>(length);
        out.append(w.text, 0, length);
        // Signed, since a new line jumps back: x positions 100, 180, 100 are stored as 100, 80,
        // -80.
        AppendSignedVarint(out, w.box.x - prevX);
        AppendSignedVarint(out, w.box.y - prevY);
        AppendVarint(out, static_cast<std::uint64_t>(w.box.width));
        AppendVarint(out, static_cast<std::uint64_t>(w.box.height));
        out += static_cast<char>(std::min<std::uint8_t>(w.confidence, 100));
        if (version >= kWordsVersion2) {
            std::vector<std::string_view> alternatives;
            // Empty alternatives are dropped because the decoder refuses a size of 0.
            for (const auto &a : w.alternatives)
                if (!a.empty() && alternatives.size() < kMaxAlternatives)
                    alternatives.push_back(std::string_view(a).substr(0, kMaxWordBytes));
            out += static_cast<char>((w.lineStart ? kLineStart : 0) | (w.blockStart ? kBlockStart : 0)
                | (alternatives.empty() ? 0 : kHasAlternatives));
            if (!alternatives.empty()) {
                out += static_cast<char>(alternatives.size());
                for (auto a : alternatives) {
                    out += static_cast<char>(a.size());
                    out += a;
                }
            }
        }
        prevX = w.box.x;
        prevY = w.box.y;
        ++count;
    }
    if (wordCount)
        *wordCount = count;
    return out;
}

bool DecodePageWords(std::string_view block, std::uint32_t wordCount, std::int32_t width, std::int32_t height,
    std::vector<PageWord> &words, std::uint32_t version)
{
    // After a false return `words` may hold the words read before the bad one.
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
        // The 64-bit sums are tested too, so a position altered by the narrowing to 32 bits cannot
        // pass.
        if (x < 0 || y < 0 || x > width || y > height || !FitsPage(box, width, height))
            return false;
        PageWord word { std::string(text), box, confidence };
        if (version >= kWordsVersion2) {
            std::uint8_t flags = 0;
            if (!c.U8(flags) || (flags & ~(kLineStart | kBlockStart | kHasAlternatives)) != 0)
                return false;
            word.lineStart = (flags & kLineStart) != 0;
            word.blockStart = (flags & kBlockStart) != 0;
            if (flags & kHasAlternatives) {
                std::uint8_t count = 0;
                if (!c.U8(count) || count == 0 || count > kMaxAlternatives)
                    return false;
                for (std::uint8_t k = 0; k < count; ++k) {
                    std::uint8_t size = 0;
                    std::string_view alternative;
                    if (!c.U8(size) || size == 0 || !c.Bytes(size, alternative))
                        return false;
                    word.alternatives.emplace_back(alternative);
                }
            }
        }
        words.push_back(std::move(word));
    }
    // Bytes left over mean the count or version does not match the block.
    return c.AtEnd();
}
