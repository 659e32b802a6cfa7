#pragma once
// The frame's placement in the "MainWin" setting: the text "%d,%d,%d,%d,%u" of left, top, width
// and height of the normal (restored) rectangle and the show command. Reading it clamps the
// rectangle to the screen's work area, so a value of any text yields a window inside the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct PlacementRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PlacementRect &, const PlacementRect &) = default;
};

/// Show commands of the window placement.
namespace ShowCommand {
inline constexpr unsigned Hide = 0;
inline constexpr unsigned Normal = 1;
inline constexpr unsigned ShowMinimized = 2;
inline constexpr unsigned Maximized = 3;
inline constexpr unsigned Minimize = 6;
inline constexpr unsigned ShowMinNoActive = 7;
} // namespace ShowCommand

/// The fields of a "MainWin" text as stored: pieces split at commas, empty pieces skipped, each
/// read as a decimal number up to its first non-digit (so "x" reads 0); values beyond the range
/// of int are cut to it. Missing fields are none.
struct StoredPlacement {
    std::optional<int> left, top, width, height;
    std::optional<std::uint32_t> showCommand;
};
StoredPlacement ParseMainWin(std::string_view text);

struct RestoredPlacement {
    PlacementRect rect;
    /// The show command the frame opens with: the application's, or Maximized when the stored
    /// one asks for it and the application is not starting hidden or minimized.
    unsigned showCommand = ShowCommand::Normal;
};

/// The frame's placement from a stored text. A text without a position (a first start) centres
/// the frame on the work area; a missing left or top alone takes the work area's edge; a missing
/// (or non-positive) size the system's default. The stored numbers are first multiplied by
/// `savedScale`, the scale they were written at over the scale now (2 for a text saved at 200 %
/// and read at 100 %). Then width and height are cut to the work area and the rectangle is moved
/// inside it.
RestoredPlacement RestorePlacement(std::string_view text, const PlacementRect &workArea, int defaultWidth,
    int defaultHeight, unsigned applicationShowCommand, double savedScale = 1.0);

/// The stored text of a normal rectangle and a show command.
std::string FormatMainWin(const PlacementRect &normal, unsigned showCommand);
