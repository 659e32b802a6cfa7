#pragma once
// The imaging tests' helpers around the page fixtures (page_fixtures.h, the one writer of TIFF
// and JPEG fixtures): raw bytes, a temporary directory to put files in, open descriptors and
// thrown texts.

#include "page_fixtures.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The bytes of a file.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path &path);
void WriteBytes(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes);

/// A fresh directory under the system's temporary directory, removed on destruction.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    ~TempDir();
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }
    const std::filesystem::path &Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Number of open file descriptors of this process.
int OpenFileCount();

/// The text of the tiff_except that `f` throws, or "(nothing thrown)".
std::string ThrownText(const std::function<void()> &f);
