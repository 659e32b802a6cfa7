#pragma once
// Writing a folder as an ISO 9660 disc image (Rock Ridge and Joliet names) with xorriso, the
// Debian tool for it: libcdio reads images but does not write them. Used by the sample archive
// and the tests.

#include <string>

/// True when xorriso can be run.
bool DiscImageWriterAvailable();

/// Writes the tree under `folder` as the image `out` with volume identifier `label`. Throws
/// std::runtime_error when xorriso is missing or fails. `joliet` adds Joliet names (Rock Ridge
/// names are always written).
void WriteDiscImage(const std::string &folder, const std::string &label, const std::string &out, bool joliet = true);

/// The same image written to the open descriptor `fd` (xorriso's standard output), so the caller
/// chooses how the file is made (the tools: an AtomicFile); `name` is the file named in errors.
void WriteDiscImage(
    const std::string &folder, const std::string &label, int fd, const std::string &name, bool joliet = true);
