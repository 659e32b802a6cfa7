#pragma once
// For the fuzz targets that read files: a folder of the run's own under /tmp, removed when the
// fuzzer exits, and the input written into it. A failure of either is the harness's, not the
// input's, so it stops the fuzzer at once.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

class FuzzScratchDir {
public:
    /// Makes /tmp/scrib-<name>-XXXXXX.
    explicit FuzzScratchDir(std::string_view name)
    {
        std::string pattern = "/tmp/scrib-" + std::string(name) + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~FuzzScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    FuzzScratchDir(const FuzzScratchDir &) = delete;
    FuzzScratchDir &operator=(const FuzzScratchDir &) = delete;

    const std::string &Path() const { return m_path; }
    std::string File(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

/// Writes `bytes` to `path`, replacing what was there.
inline void WriteFuzzFile(const std::string &path, std::string_view bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()))
        std::abort();
    std::fclose(f);
}
