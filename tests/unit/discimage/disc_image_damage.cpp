/*
 * Writes and reads test files byte for byte, and runs one damage case against the disc image
 * reader. ExpectDamage overwrites the given path with the changed bytes, opens it, reads one page,
 * and holds each outcome against the two expected texts of the case. Mismatches are recorded
 * without stopping, so a caller's loop goes on to its next case.
 */
#include "disc_image_damage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

void WriteText(const std::filesystem::path &path, const std::string &text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void WriteAll(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::unique_ptr<DiscImage> ExpectDamage(const DamageCase &c, const std::string &good, const std::string &path)
{
    SCOPED_TRACE(c.name);
    WriteAll(path, c.damage(good));
    std::unique_ptr<DiscImage> image;
    try {
        image = DiscImage::Open(path);
        EXPECT_EQ(c.openError, nullptr) << "opened";
    } catch (const DiscImageError &e) {
        EXPECT_NE(c.openError, nullptr) << e.what();
        // EXPECT_NE does not leave the function, and find must not be given a null pointer.
        if (c.openError) {
            EXPECT_NE(std::string(e.what()).find(c.openError), std::string::npos) << e.what();
        }
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        return nullptr;
    }
    try {
        const auto bytes = image->ReadFile("MAG/95/0001.TIF", 1 << 20);
        EXPECT_EQ(c.readError, nullptr) << "read " << (bytes ? bytes->size() : 0) << " bytes";
        // The image is handed back only when nothing was expected and nothing was read.
        if (c.readError || bytes) {
            EXPECT_FALSE(bytes);
            return nullptr;
        }
        return image;
    } catch (const DiscImageError &e) {
        EXPECT_NE(c.readError, nullptr) << e.what();
        if (c.readError) {
            EXPECT_NE(std::string(e.what()).find(c.readError), std::string::npos) << e.what();
        }
        return nullptr;
    }
}
