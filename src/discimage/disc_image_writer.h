#pragma once
// Writing a folder as a disc image: ISO 9660 (Rock Ridge and Joliet names) with xorriso, UDF with
// genisoimage, the Debian tools for them (libcdio reads images but does not write them). Used by
// the sample archive and the tests.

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

/// A UDF image: a UDF/ISO 9660 bridge as genisoimage writes it, or the same with its ISO 9660
/// volume descriptors taken out, so that only the UDF file system can be found (as on a disc
/// written UDF only).
enum class UdfImage { Bridge, UdfOnly };

/// True when genisoimage can be run.
bool UdfImageWriterAvailable();

/// Writes the tree under `folder` as the UDF image `out` with label `label` (the UDF logical
/// volume and volume identifiers; the ISO 9660 one of a bridge). Throws std::runtime_error when
/// genisoimage is missing or fails.
void WriteUdfDiscImage(const std::string &folder, const std::string &label, const std::string &out, UdfImage kind);

/// The same image written to the open descriptor `fd` (which must be readable, as a UDF-only
/// image is made by rewriting the start of the bridge); `name` is the file named in errors.
void WriteUdfDiscImage(
    const std::string &folder, const std::string &label, int fd, const std::string &name, UdfImage kind);
