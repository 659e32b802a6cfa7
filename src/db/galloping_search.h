#pragma once
// Galloping search: the first index where a predicate turns true, probed from the start of
// the range outwards in doubling steps and then by halving the last step. Cheap when the answer
// lies near the start, which is where the walks of the search usually end.

#include <algorithm>
#include <cstdint>

/// The first index in [from, end) at which `past(i)` holds, for a predicate that is false up
/// to some index and true from there on; `end` when it never holds. Probes from, from + 1,
/// from + 3, ... (each step twice the last), then halves the step that passed.
template <class Past> std::int32_t GallopToFirst(std::int32_t from, std::int32_t end, const Past &past)
{
    std::int32_t low = from;
    std::int32_t high = end;
    // 64-bit steps: a range of more than 2^30 entries would overflow a 32-bit doubling.
    for (std::int64_t step = 1; low < high; step *= 2) {
        const auto probe = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(low) + step, high) - 1);
        if (past(probe)) {
            high = probe;
            break;
        }
        low = probe + 1;
    }
    while (low < high) {
        const std::int32_t mid = low + (high - low) / 2;
        if (past(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}
