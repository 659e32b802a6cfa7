/*
 * Ties a scratch directory to an object's lifetime: the constructor makes it, Path hands out names
 * inside it, the destructor deletes it.
 */
#pragma once
// A fresh directory below the system's temporary directory, removed with its contents.

#include <filesystem>
#include <random>
#include <string>

class SampleTempDir {
public:
    SampleTempDir()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path()
            / ("scrib-sample-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~SampleTempDir()
    {
        // With an error_code a failed removal is ignored; an exception leaving the destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    SampleTempDir(const SampleTempDir &) = delete;
    SampleTempDir &operator=(const SampleTempDir &) = delete;

    std::string Path(const std::string &child = {}) const
    {
        return child.empty() ? m_path.string() : (m_path / child).string();
    }

private:
    std::filesystem::path m_path;
};
