#pragma once
// Name rules shared by the ISO 9660 and the UDF readers, so a path finds the same file in either
// kind of image and the same names are refused.

#include <optional>
#include <string>
#include <vector>

namespace disc_image_paths {
/// Names compared without regard to (ASCII) letter case, as names on a mounted disc are matched.
bool SameName(const std::string &a, const std::string &b);
/// False for names that could step out of their directory when joined to a path.
bool SafeName(const std::string &name);
/// The components of a path inside an image; none when a component is "." or "..".
std::optional<std::vector<std::string>> Components(const std::string &path);
} // namespace disc_image_paths
