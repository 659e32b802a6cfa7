// Disc images read in place: label, case-insensitive look-up, listing, and the damaged or hostile
// images of the corruption table (each a small image made by xorriso, then changed in one place).

#include "atomic_file.h"
#include "disc_image.h"
#include "disc_image_damage.h"
#include "disc_image_writer.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
// Both byte orders of an ISO 9660 both-endian 32-bit field.
void PutBothEndian(std::string &bytes, std::size_t at, std::uint32_t value)
{
    // The low byte goes to both ends: 0x7FFFFFF0 is stored as F0 FF FF 7F, then 7F FF FF F0.
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        bytes[at + 7 - static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
}

// The directory record whose ISO name is `isoName` (e.g. "0001.TIF;1"); its name starts 33 bytes
// into the record, after a length byte.
std::size_t RecordOf(const std::string &bytes, const std::string &isoName)
{
    // With the length byte in front, "95" matches only where a two-byte name is recorded, not
    // inside a longer name. That byte is at offset 32 of the record, hence the subtraction below.
    const std::string key = std::string(1, static_cast<char>(isoName.size())) + isoName;
    const auto at = bytes.find(key);
    if (at == std::string::npos || at < 32)
        ADD_FAILURE() << isoName << " not found in the image";
    return at - 32;
}

// Each test gets its own directory with a small source tree. The image itself does not exist until
// Make is called.
class DiscImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running.
        if (!DiscImageWriterAvailable())
            GTEST_SKIP() << "xorriso is not installed";
        WriteText(fs::path(m_dir.Path()) / "tree/MAG/95/0001.TIF", "page one");
        // 5000 bytes take more than one 2048-byte sector and exceed the 4096-byte cap used in a
        // test below.
        WriteText(fs::path(m_dir.Path()) / "tree/MAG/95/0002.jpg", std::string(5000, 'j'));
        WriteText(fs::path(m_dir.Path()) / "tree/README.TXT", "hello");
        m_image = m_dir.File("MAG_1995.iso");
    }

    // Each call writes to the same path, so a later image replaces an earlier one.
    std::string Make(bool joliet = true)
    {
        WriteDiscImage(m_dir.File("tree"), "MAG_1995", m_image, joliet);
        return m_image;
    }

    TempDir m_dir;
    std::string m_image;
};
} // namespace

// Written to a descriptor (the tools hand it an AtomicFile's), the image is the same as by name.
TEST_F(DiscImageTest, AnImageWrittenToADescriptorReadsAsOneWrittenByName)
{
    const std::string path = m_dir.File("by-descriptor.iso");
    {
        // The inner scope ends the AtomicFile's life before the image is opened by name.
        AtomicFile file(path);
        WriteDiscImage(m_dir.File("tree"), "MAG_1995", file.Descriptor(), path);
        file.Commit();
    }
    const auto image = DiscImage::Open(path);
    EXPECT_EQ(image->Label(), "MAG_1995");
    EXPECT_EQ(image->ReadFile("MAG/95/0002.jpg", 1 << 20)->size(), 5000u);
    EXPECT_EQ(fs::file_size(path), fs::file_size(Make()));
}

TEST_F(DiscImageTest, TheLabelAndTheFilesAreReadInPlaceWhateverTheLetterCase)
{
    for (bool joliet : { true, false }) {
        SCOPED_TRACE(joliet ? "Joliet and Rock Ridge" : "Rock Ridge only");
        const auto image = DiscImage::Open(Make(joliet));
        EXPECT_EQ(image->Label(), "MAG_1995");
        EXPECT_EQ(image->ReadFile("MAG/95/0001.TIF", 1 << 20),
            std::vector<std::uint8_t>({ 'p', 'a', 'g', 'e', ' ', 'o', 'n', 'e' }));
        // A leading slash and lower case must lead to the same 8 bytes.
        EXPECT_EQ(image->ReadFile("/mag/95/0001.tif", 1 << 20)->size(), 8u);
        EXPECT_EQ(image->ReadFile("MAG/95/0002.jpg", 1 << 20)->size(), 5000u);
        EXPECT_FALSE(image->ReadFile("MAG/95/0003.TIF", 1 << 20));
        EXPECT_FALSE(image->ReadFile("MAG/95", 1 << 20)); // a directory is no file
        const auto listing = image->List("MAG/95");
        ASSERT_TRUE(listing);
        ASSERT_EQ(listing->size(), 2u);
        EXPECT_FALSE((*listing)[0].directory);
        EXPECT_TRUE(image->List("/")->size() == 2u);
    }
}

TEST_F(DiscImageTest, PathsThatStepOutAreRefusedAndBigFilesAreCapped)
{
    const auto image = DiscImage::Open(Make());
    // README.TXT exists at the root, so following the ".." would have found it; the empty result
    // shows the path was refused.
    EXPECT_FALSE(image->ReadFile("MAG/../README.TXT", 1 << 20));
    EXPECT_FALSE(image->ReadFile("./README.TXT", 1 << 20));
    // A file over the cap is an error, not a shortened result.
    EXPECT_THROW(image->ReadFile("MAG/95/0002.jpg", 4096), DiscImageError);
}

TEST_F(DiscImageTest, DamagedAndForeignImagesGiveAClearErrorOrNothing)
{
    // Without Joliet there is no second directory tree with its own records, which a change to one
    // record would leave intact.
    const std::string good = ReadAll(Make(false));
    // The volume descriptors start at sector 16, byte 32768, so an image cut to 20000 bytes has
    // none.
    const DamageCase cases[] = {
        { "truncated before the volume descriptors", [](std::string b) { return b.substr(0, 20000); },
            "not an ISO 9660 or UDF image", nullptr },
        { "truncated inside the file",
            [](std::string b) {
                const std::size_t record = RecordOf(b, "0001.TIF;1");
                // The extent's sector number is at byte 2 of the record, low byte first, so the
                // loop starts from the highest byte.
                std::uint32_t extent = 0;
                for (int i = 3; i >= 0; --i)
                    extent = extent << 8 | static_cast<unsigned char>(b[record + 2 + static_cast<std::size_t>(i)]);
                // Keeps 4 bytes of the file's sector: "page" remains of "page one", while the
                // record still claims 8.
                return b.substr(0, std::size_t(extent) * 2048 + 4);
            },
            nullptr, "outside the image" },
        { "a file's extent beyond the end",
            [](std::string b) {
                PutBothEndian(b, RecordOf(b, "0001.TIF;1") + 2, 0x7FFFFFF0u);
                return b;
            },
            nullptr, "outside the image" },
        { "a directory claiming 2 GB",
            [](std::string b) {
                // Byte 10 holds the data length. The location stays valid, so it is the size that
                // must be refused: 2 GB less one sector.
                PutBothEndian(b, RecordOf(b, "95") + 10, 0x7FFFF800u);
                return b;
            },
            nullptr, "too large" },
        { "a file name holding a slash",
            [](std::string b) {
                // The Rock Ridge name of the file becomes "../1.TIF".
                const auto at = b.find("NM", RecordOf(b, "0001.TIF;1"));
                // The ISO name comes earlier in the record, so the search starts at the NM entry
                // to change the Rock Ridge name instead.
                const auto name = b.find("0001.TIF", at);
                // Both names are 8 characters, so the record's lengths stay right. The page is
                // then no longer found under its old name, which is why neither error is expected.
                b.replace(name, 8, "../1.TIF");
                return b;
            },
            nullptr, nullptr },
        { "not an image at all", [](std::string b) { return std::string(b.size(), 'x'); },
            "not an ISO 9660 or UDF image", nullptr },
    };
    for (const DamageCase &c : cases)
        ExpectDamage(c, good, m_dir.File("damaged.iso"));
}

TEST_F(DiscImageTest, ADirectoryThatPointsAtItsParentEndsAtTheDepthLimit)
{
    std::string bytes = ReadAll(Make(false));
    // "MAG"'s record takes the root's extent: MAG/MAG/MAG/... is the root again and again.
    const std::size_t rootRecord = 156; // the root's record in the primary volume descriptor
    const std::size_t pvd = 16 * 2048;
    // Eight bytes, because the location is stored in both byte orders; copying the whole field
    // keeps the two halves in agreement.
    const std::string rootExtent = bytes.substr(pvd + rootRecord + 2, 8);
    bytes.replace(RecordOf(bytes, "MAG") + 2, 8, rootExtent);
    const std::string path = m_dir.File("loop.iso");
    WriteAll(path, bytes);
    const auto image = DiscImage::Open(path);
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "MAG/";
    // README.TXT would be found at any depth if the reader kept following the loop, so only a
    // limit can give nothing here.
    EXPECT_FALSE(image->ReadFile(deep + "README.TXT", 1 << 20));
    EXPECT_TRUE(image->ReadFile("MAG/MAG/README.TXT", 1 << 20)); // the loop is real, and bounded
}

TEST_F(DiscImageTest, NonRegularAndSparseFilesNamedIsoAreRefused)
{
    // Opening a FIFO for reading normally waits for a writer, so a reader that did so would hang
    // this test.
    const std::string fifo = m_dir.File("pipe.iso");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        DiscImage::Open(fifo);
        ADD_FAILURE() << "a FIFO opened";
    } catch (const DiscImageError &e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
    const std::string sparse = m_dir.File("sparse.iso");
    {
        std::ofstream(sparse, std::ios::binary);
    }
    // Extends the empty file to 4 GiB without writing data; the hole reads as zeros. The LL keeps
    // the shift from overflowing a 32-bit int.
    ASSERT_EQ(::truncate(sparse.c_str(), 4LL << 30), 0);
    EXPECT_THROW(DiscImage::Open(sparse), DiscImageError);
    EXPECT_THROW(DiscImage::Open(m_dir.File("missing.iso")), DiscImageError);
}

TEST_F(DiscImageTest, APathIsSplitAtTheImageFileItPassesThrough)
{
    // The image must be on disk, since the split depends on what the path really names, as
    // folder.iso shows below.
    Make();
    const auto split = SplitDiscImagePath(m_image + "/MAG/95/0001.TIF");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->image, m_image);
    EXPECT_EQ(split->inner, "MAG/95/0001.TIF");
    EXPECT_FALSE(SplitDiscImagePath(m_dir.File("tree/MAG/95/0001.TIF")));
    fs::create_directories(m_dir.File("folder.iso/MAG"));
    EXPECT_FALSE(SplitDiscImagePath(m_dir.File("folder.iso/MAG/x.TIF"))); // a folder named .iso is a folder
    EXPECT_TRUE(HasDiscImageSuffix("A.ISO"));
    // A bare ".iso" has no name before the suffix.
    EXPECT_FALSE(HasDiscImageSuffix(".iso"));
}

TEST_F(DiscImageTest, NamesThatCouldStepOutOfTheirFolderAreNotListed)
{
    std::string bytes = ReadAll(Make(false));
    const auto at = bytes.find("NM", RecordOf(bytes, "0001.TIF;1"));
    bytes.replace(bytes.find("0001.TIF", at), 8, "../1.TIF");
    const std::string path = m_dir.File("slash.iso");
    WriteAll(path, bytes);
    // The image is destroyed at the end of this statement, so the listing is used after it is
    // gone.
    const auto listing = DiscImage::Open(path)->List("MAG/95");
    ASSERT_TRUE(listing);
    // One bad name drops only its own entry; the rest of the folder is still listed.
    ASSERT_EQ(listing->size(), 1u); // only 0002.jpg
    EXPECT_EQ((*listing)[0].name, "0002.jpg");
}
