#pragma once
// Opening a page file for reading without ever blocking: a FIFO, a device or a socket given as
// a page file would hold open() (or the first read) for as long as nobody writes to it.

#include <string>

/// Opens `path` read-only and non-blocking and checks that it is a regular file. Returns the
/// descriptor (the caller closes it), or -1 with `reason` set to the system's text for the
/// error ("No such file or directory") or to "Not a regular file".
int OpenRegularFile(const std::string &path, std::string &reason);

/// True when something (of any kind) exists at `path`.
bool PathExists(const std::string &path);
