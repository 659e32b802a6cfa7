/*
 * Converts packed 1-bit rows to planes of one byte a pixel and back, and filters, despeckles and
 * scales those planes. The median, its dry-run count and the gray mean share one walk that hands
 * them the ink count around each pixel, so all three treat the page edge alike. Finding blobs and
 * removing specks share a labelling pass, followed by a search for foreign ink near a blob's box.
 * No state is kept between calls; the median filter and the speck removal change the plane they
 * are given, while the other functions leave it untouched.
 */
#include "ink_plane.h"

#include <algorithm>
#include <cmath>

namespace {

// Blob labels, one a pixel (0 paper), and the blobs they name (label - 1).
struct Labels {
    std::vector<std::uint32_t> of;
    std::vector<InkBlob> blobs;
};

// Flood fill with an explicit stack, so a large blob cannot exhaust the call stack. The scan runs
// row by row, which gives the blobs the order of their first pixels. An empty plane never enters
// the loop, so the division by the width is not reached with zero.
Labels Label(const InkPlane &p)
{
    Labels out;
    const std::size_t w = std::size_t(p.width);
    out.of.assign(p.ink.size(), 0);
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < p.ink.size(); ++start) {
        if (!p.ink[start] || out.of[start])
            continue;
        const auto label = static_cast<std::uint32_t>(out.blobs.size() + 1);
        InkBlob blob;
        // The box starts inside out, so the first pixel popped sets all four sides.
        std::int32_t x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
        out.of[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            ++blob.area;
            const auto x = static_cast<std::int32_t>(at % w);
            const auto y = static_cast<std::int32_t>(at / w);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            for (std::int32_t dy = -1; dy <= 1; ++dy)
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    const std::int32_t nx = x + dx;
                    const std::int32_t ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height)
                        continue;
                    const std::size_t n = std::size_t(ny) * w + std::size_t(nx);
                    if (p.ink[n] && !out.of[n]) {
                        // Labelled when pushed, not when popped: otherwise a pixel with several
                        // ink neighbours would be stacked more than once and counted repeatedly in
                        // the area.
                        out.of[n] = label;
                        stack.push_back(n);
                    }
                }
        }
        blob.x = x0;
        blob.y = y0;
        blob.width = x1 - x0 + 1;
        blob.height = y1 - y0 + 1;
        out.blobs.push_back(blob);
    }
    return out;
}

// Searches the bounding box widened by the ring and clipped to the page, not the blob's outline.
// Foreign ink inside the box, such as a dot within a circle, therefore also makes the blob not
// isolated.
bool Isolated(const InkPlane &p, const Labels &labels, std::uint32_t label, const InkBlob &b, std::int32_t ring)
{
    const std::int32_t xa = std::max(0, b.x - ring), xb = std::min(p.width - 1, b.x + b.width - 1 + ring);
    const std::int32_t ya = std::max(0, b.y - ring), yb = std::min(p.height - 1, b.y + b.height - 1 + ring);
    for (std::int32_t y = ya; y <= yb; ++y)
        for (std::int32_t x = xa; x <= xb; ++x) {
            const std::uint32_t l = labels.of[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
            if (l != 0 && l != label)
                return false;
        }
    return true;
}

// Ink count of the 3x3 neighbourhood of every pixel, row by row, handed to `f(index, count)`.
template <class F> void ForEachNeighbourhood(const InkPlane &p, F &&f)
{
    const std::size_t w = std::size_t(p.width);
    std::vector<std::uint8_t> columns(w); // ink of rows y-1..y+1 in each column
    for (std::int32_t y = 0; y < p.height; ++y) {
        for (std::size_t x = 0; x < w; ++x)
            columns[x] = static_cast<std::uint8_t>(
                p.At(std::int32_t(x), y - 1) + p.At(std::int32_t(x), y) + p.At(std::int32_t(x), y + 1));
        for (std::size_t x = 0; x < w; ++x) {
            // Three column sums make the 3x3 count, 0 to 9; columns beyond the page edge add
            // nothing, as paper.
            const int sum = columns[x] + (x > 0 ? columns[x - 1] : 0) + (x + 1 < w ? columns[x + 1] : 0);
            f(std::size_t(y) * w + x, sum);
        }
    }
}

} // namespace

InkPlane InkFromBits(
    const std::uint8_t *bits, std::int32_t width, std::int32_t height, std::size_t stride, bool oneIsInk)
{
    InkPlane p;
    p.width = std::max(0, width);
    p.height = std::max(0, height);
    p.ink.resize(std::size_t(p.width) * std::size_t(p.height));
    for (std::int32_t y = 0; y < p.height; ++y) {
        const std::uint8_t *row = bits + std::size_t(y) * stride;
        std::uint8_t *out = p.ink.data() + std::size_t(y) * std::size_t(p.width);
        for (std::int32_t x = 0; x < p.width; ++x) {
            // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
            const bool set = (row[x >> 3] >> (7 - (x & 7))) & 1;
            out[x] = set == oneIsInk ? 1 : 0;
        }
    }
    return p;
}

std::vector<std::uint8_t> InkToBits(const InkPlane &p, std::size_t stride, bool oneIsInk)
{
    // Starting from all paper settles the padding bits and any spare bytes of the stride, which
    // the loop below never touches.
    std::vector<std::uint8_t> bits(stride * std::size_t(p.height), oneIsInk ? 0x00 : 0xff);
    for (std::int32_t y = 0; y < p.height; ++y) {
        std::uint8_t *row = bits.data() + std::size_t(y) * stride;
        const std::uint8_t *in = p.ink.data() + std::size_t(y) * std::size_t(p.width);
        for (std::int32_t x = 0; x < p.width; ++x)
            if ((in[x] != 0) == oneIsInk)
                row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
            else
                row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] & ~(0x80 >> (x & 7)));
    }
    return bits;
}

std::size_t MedianChanges3x3(const InkPlane &p)
{
    std::size_t changes = 0;
    ForEachNeighbourhood(p, [&](std::size_t i, int sum) { changes += (sum >= 5) != (p.ink[i] != 0); });
    return changes;
}

std::size_t MedianFilter3x3(InkPlane &p)
{
    // The result goes to a second buffer because the walk still reads the old pixels of this row
    // and the next ones; writing in place would feed filtered pixels into later counts.
    std::vector<std::uint8_t> out(p.ink.size());
    std::size_t changes = 0;
    ForEachNeighbourhood(p, [&](std::size_t i, int sum) {
        out[i] = sum >= 5 ? 1 : 0;
        changes += out[i] != p.ink[i];
    });
    p.ink = std::move(out);
    return changes;
}

std::vector<std::uint8_t> GrayMean3x3(const InkPlane &p, std::size_t stride)
{
    std::vector<std::uint8_t> out(stride * std::size_t(p.height), 255);
    ForEachNeighbourhood(p, [&](std::size_t i, int sum) {
        const std::size_t y = i / std::size_t(p.width), x = i % std::size_t(p.width);
        // Adding 4 before dividing by 9 rounds to nearest: one ink pixel gives 259 / 9 = 28, so
        // gray 227; nine give 255, so gray 0.
        out[y * stride + x] = static_cast<std::uint8_t>(255 - (sum * 255 + 4) / 9);
    });
    return out;
}

std::vector<InkBlob> FindBlobs(const InkPlane &p, std::size_t smallArea, std::int32_t ring)
{
    Labels labels = Label(p);
    for (std::size_t i = 0; i < labels.blobs.size(); ++i) {
        InkBlob &b = labels.blobs[i];
        // The area is tested first, which spares large blobs the search of their surroundings.
        b.isolated = b.area < smallArea && Isolated(p, labels, static_cast<std::uint32_t>(i + 1), b, ring);
    }
    return std::move(labels.blobs);
}

std::size_t RemoveSpecks(InkPlane &p, std::size_t minArea, std::int32_t ring)
{
    // The labels are taken once and not updated as specks go. Two specks within each other's ring
    // thus both stay, whatever the order they are visited in.
    const Labels labels = Label(p);
    std::size_t removed = 0;
    for (std::size_t i = 0; i < labels.blobs.size(); ++i) {
        const InkBlob &b = labels.blobs[i];
        const auto label = static_cast<std::uint32_t>(i + 1);
        if (b.area >= minArea || !Isolated(p, labels, label, b, ring))
            continue;
        for (std::int32_t y = b.y; y < b.y + b.height; ++y)
            for (std::int32_t x = b.x; x < b.x + b.width; ++x) {
                const std::size_t at = std::size_t(y) * std::size_t(p.width) + std::size_t(x);
                if (labels.of[at] == label)
                    p.ink[at] = 0;
            }
        ++removed;
    }
    return removed;
}

InkPlane ScaledInk(const InkPlane &p, double factor)
{
    // The clamp also keeps the divisions by the factor below away from zero.
    factor = std::clamp(factor, 0.25, 4.0);
    InkPlane out;
    out.width = static_cast<std::int32_t>(std::lround(p.width * factor));
    out.height = static_cast<std::int32_t>(std::lround(p.height * factor));
    out.ink.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    // Source positions of the output columns, computed once: the left neighbour and the weight
    // of the right one in 256ths.
    std::vector<std::int32_t> x0(std::size_t(out.width));
    std::vector<int> wx(std::size_t(out.width));
    for (std::int32_t x = 0; x < out.width; ++x) {
        // Pixel centres are mapped, not corners. At factor 2, column 0 maps to -0.25: left
        // neighbour -1, which At reads as paper, and right weight 192. At factor 1 the weights are
        // 0 and the plane is copied unchanged.
        const double s = (x + 0.5) / factor - 0.5;
        x0[std::size_t(x)] = static_cast<std::int32_t>(std::floor(s));
        wx[std::size_t(x)] = static_cast<int>(std::lround((s - std::floor(s)) * 256));
    }
    for (std::int32_t y = 0; y < out.height; ++y) {
        const double s = (y + 0.5) / factor - 0.5;
        const auto y0 = static_cast<std::int32_t>(std::floor(s));
        const int wy = static_cast<int>(std::lround((s - std::floor(s)) * 256));
        std::uint8_t *row = out.ink.data() + std::size_t(y) * std::size_t(out.width);
        for (std::int32_t x = 0; x < out.width; ++x) {
            const std::int32_t a = x0[std::size_t(x)];
            const int w = wx[std::size_t(x)];
            const int top = p.At(a, y0) * (256 - w) + p.At(a + 1, y0) * w;
            const int bottom = p.At(a, y0 + 1) * (256 - w) + p.At(a + 1, y0 + 1) * w;
            // The four weights add up to 256 x 256, so 128 x 256 is half ink, and a tie becomes
            // ink. At factor 2 a lone ink pixel gives 192 x 192 = 36864 in the output pixels it
            // covers, above 32768, and becomes a 2 x 2 square.
            row[x] = top * (256 - wy) + bottom * wy >= 128 * 256 ? 1 : 0;
        }
    }
    return out;
}
