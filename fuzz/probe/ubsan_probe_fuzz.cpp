// A target with one deliberate signed overflow. Its test proves that the fuzz build stops on an
// undefined-behaviour report: if this probe exits 0, a real finding would pass unseen too.
#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    volatile int value = INT_MAX;
    if (size > 0)
        value = value + (data[0] | 1);
    return value == 0 ? 1 : 0;
}
