/*
 * Moves whole files between disk and memory, provides temporary directories that clean up after
 * themselves, and turns open descriptors and thrown errors into values a test can compare.
 */
#include "image_fixtures.h"

#include "tiff_except.h"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteBytes(const fs::path &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TempDir::TempDir()
{
    std::random_device rd;
    for (;;) {
        m_path = fs::temp_directory_path() / ("scrib-imaging-" + std::to_string(rd()));
        // False means the name already exists, so another number is drawn instead of sharing the
        // directory. Other failures throw and end the loop.
        if (fs::create_directory(m_path))
            break;
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

int OpenFileCount()
{
    int n = 0;
    // The listing's own descriptor is counted too, so only the difference between two calls is
    // meaningful.
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

std::string ThrownText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const tiff_except &e) {
        return e.what();
    }
    return "(nothing thrown)";
}
