#include "halftone_screen.h"

#include <cmath>
#include <numbers>

bool HalftoneScreen::IsBlack(std::uint32_t x, std::uint32_t y, double darkness) const
{
    const double turn = degrees * std::numbers::pi / 180, cells = lpi / dpi;
    const double px = x + 0.5, py = y + 0.5;
    const double u = (px * std::cos(turn) + py * std::sin(turn)) * cells;
    const double v = (-px * std::sin(turn) + py * std::cos(turn)) * cells;
    // The cosine spot: 1 at a cell's centre, -1 at its corners; half the cell above 0.
    const double spot = (std::cos(2 * std::numbers::pi * u) + std::cos(2 * std::numbers::pi * v)) / 2;
    return spot > 1 - 2 * darkness;
}
