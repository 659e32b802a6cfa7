#pragma once
// Paths of drives and their files as plain strings (UTF-8 on this system), with the rules the
// viewer's Qt classes apply, so that every program names a drive and its files alike.

#include <string>
#include <string_view>

/// As QDir::cleanPath: repeated "/" and "." taken out, "dir/.." resolved where it can be, no
/// trailing "/" except for "/" itself; "" stays "", a relative path that cleans to nothing
/// is ".", and ".." above the start is kept ("/.." too).
std::string CleanPath(std::string_view path);

/// As QDir(dir).filePath(name): `name` when it is absolute, otherwise `dir` ("." when empty,
/// one trailing "/" dropped) and `name` with one "/" between them. Not cleaned.
std::string JoinPath(std::string_view dir, std::string_view name);

/// As QFileInfo::absoluteFilePath: relative paths below the working directory, cleaned but for
/// a trailing "/", which is kept; "" stays "".
std::string AbsolutePath(std::string_view path);

/// The last component of `path` ("" for "/").
std::string FileNameOf(std::string_view path);

/// `path` as a drive root: cleaned, absolute paths keep their form, and a "/" is added when missing.
std::string AsDriveRoot(std::string_view path);

/// A page image path: `root` without its trailing "/", then `relativeName` (backslashes become
/// "/", exactly one "/" between them).
std::string DrivePath(std::string_view root, std::string_view relativeName);
