#pragma once
// A small deterministic random source for the sample archive. The standard distributions are
// implementation-defined, so the archive would differ between standard libraries; this one
// gives the same catalogue and pages everywhere for the same seed.

#include <cstdint>
#include <span>
#include <string_view>

class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }

    /// splitmix64: tiny, fast and well mixed, which is all the sample needs.
    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    /// A number in [0, n); 0 when n <= 0.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    /// A number in [lo, hi].
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

    template <typename T> const T &Pick(std::span<const T> items)
    {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }
    template <typename T, std::size_t N> const T &Pick(const T (&items)[N])
    {
        return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
    }

    /// A seed for a sub-stream, so that one page's drawing does not shift another's.
    std::uint64_t Fork() { return Next(); }

private:
    std::uint64_t m_state;
};

/// Mixes a text into a seed (FNV-1a), for seeds derived from names.
inline std::uint64_t SeedOf(std::string_view text, std::uint64_t seed = 0xcbf29ce484222325ULL)
{
    for (unsigned char c : text) {
        seed ^= c;
        seed *= 0x100000001b3ULL;
    }
    return seed;
}
