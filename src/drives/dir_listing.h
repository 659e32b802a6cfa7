#pragma once
// A folder's entries by kind, as the drive search lists them (QDir's rules without QDir): hidden
// entries (".name") are passed over, links count as what they point to, names are sorted.

#include <string>
#include <string_view>
#include <vector>

enum class EntryKind {
    Folders, ///< folders (and links to folders)
    ReadableFiles, ///< regular files this process may read (and links to them)
    Any, ///< every entry, links as they are (broken ones too)
};

/// The names of the entries of `dir` ("" is the working directory) of that kind, in byte
/// order; none when it cannot be read.
std::vector<std::string> ListDirectory(std::string_view dir, EntryKind kind);
