#pragma once
// Which page of which issue a page image file is, when it lies on a disc of the drive list: the
// drive's label names the disc of some years of a publication, and the file's path below the
// drive root is the image file name of one page of those years' issues (its TIFF name, or the
// JPEG name of the same page). Used for page files given by name (the command line, a second
// copy), so that they can be turned like any page of their issue.

#include <QString>

#include <cstdint>
#include <optional>

class Part;
class Publication;
class Volumes;

struct IssuePage {
    Publication *publication = nullptr;
    const Part *issue = nullptr;
    std::int32_t ordinal = 0;
};

/// The issue page of `path` (an absolute file path), or none. Looks at the drives of the
/// program-wide list and the publications of the catalogue; the current drive does not move.
std::optional<IssuePage> FindIssuePage(const QString &path, const Volumes &volumes);
