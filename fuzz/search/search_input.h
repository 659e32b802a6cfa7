#pragma once
// The input of the search fuzzer: a 4-byte little-endian length L (its top bit selects the
// word-root table read from the file instead of memory), L bytes of w2r.bin, then the bytes of
// one master file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct SearchInput {
    bool readFromFile = false;
    std::string w2r;
    std::string master;
};

inline SearchInput SplitSearchInput(std::string_view data)
{
    SearchInput in;
    if (data.size() < 4)
        return in;
    const auto *p = reinterpret_cast<const unsigned char *>(data.data());
    const std::uint32_t header
        = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    in.readFromFile = (header & 0x80000000u) != 0;
    const std::size_t length = header & 0x7fffffffu;
    data.remove_prefix(4);
    const std::size_t w2r = length < data.size() ? length : data.size();
    in.w2r = std::string(data.substr(0, w2r));
    in.master = std::string(data.substr(w2r));
    return in;
}

inline std::string JoinSearchInput(const std::string &w2r, const std::string &master, bool readFromFile)
{
    std::uint32_t header = static_cast<std::uint32_t>(w2r.size()) | (readFromFile ? 0x80000000u : 0u);
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((header >> (8 * i)) & 0xff);
    return out + w2r + master;
}
