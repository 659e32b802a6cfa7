#include "bin_search.h"

// Iterative form of the recursive halving: the same leftmost-not-before answer, without the
// recursion depth. Compare() is called for the same probes in the same order as the halving
// of [low, high) at (low + high) / 2, so subclasses that read entries see the same reads.
std::int32_t BinSearch::Search(std::int32_t low, std::int32_t high)
{
    std::int32_t found = -1;
    while (low < high) {
        const std::int32_t mid = static_cast<std::int32_t>((static_cast<std::int64_t>(low) + high) / 2);
        if (Compare(mid) < 0) {
            low = mid + 1;
        } else {
            found = mid;
            high = mid;
        }
    }
    return found;
}
