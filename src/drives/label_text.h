#pragma once
// Text rules of drive labels and setting values on UTF-8 strings, as the viewer's Qt strings
// apply them, so that a program without Qt finds the same discs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Labels compared without regard to ASCII letter case (other letters must match exactly).
bool SameLabel(std::string_view a, std::string_view b);

/// `text` (UTF-8) without the blanks QString::trimmed() removes at either end: ASCII 9-13 and
/// 32, and the Unicode space, line and paragraph separators.
std::string TrimSpace(std::string_view text);

/// Latin-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

/// The first `units` UTF-16 code units of `text` (UTF-8), as QString::left() keeps them; a
/// character that would be cut in two is left out whole.
std::string LeftUtf16(std::string_view text, std::size_t units);

/// The parts of `text` between the separators (an empty text is one empty part).
std::vector<std::string_view> SplitText(std::string_view text, char separator);
