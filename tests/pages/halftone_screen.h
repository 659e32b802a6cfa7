#pragma once
// Clustered-dot halftone screens as magazines printed photographs, for tests and benchmarks:
// round dots on a square grid of `lpi` lines per inch turned by `degrees`, drawn at `dpi`.

#include <cstdint>

struct HalftoneScreen {
    double lpi = 133;
    double degrees = 45;
    double dpi = 300;
    /// True where page pixel (x, y) is black for a tone of `darkness` (0 white to 1 black):
    /// the dot of each cell grows from its centre as the tone darkens.
    bool IsBlack(std::uint32_t x, std::uint32_t y, double darkness) const;
    /// The screen's period in page pixels.
    double Period() const { return dpi / lpi; }
};
