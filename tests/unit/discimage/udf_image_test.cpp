// UDF disc images read in place: label (as blkid reports it), look-up, listing, the bridge disc's
// two sides, and damaged or hostile images (each a small image made by genisoimage, then changed
// in one place).

#include "disc_image.h"
#include "disc_image_damage.h"
#include "disc_image_writer.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kSector = 2048;

std::uint32_t Get32(const std::string &b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

void Put32(std::string &b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

std::uint16_t Get16(const std::string &b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// The places in a UDF image that the damage cases change, found the way a reader finds them.
struct UdfPlaces {
    const std::string &b;

    // The descriptor with tag `id` in the main volume descriptor sequence (sectors 32..63 here).
    std::size_t Descriptor(std::uint16_t id) const
    {
        for (std::size_t s = 32; s < 64; ++s) {
            if (Get16(b, s * kSector) == id)
                return s * kSector;
        }
        ADD_FAILURE() << "no descriptor " << id;
        return 0;
    }
    std::size_t PartitionStart() const { return Get32(b, Descriptor(5) + 188) * kSector; }
    // The File Identifier Descriptor named `name` (8-bit compressed, as genisoimage writes).
    std::size_t Fid(const std::string &name) const
    {
        const std::string cs0 = std::string(1, '\x08') + name;
        for (std::size_t at = 0; at + 38 < b.size(); at += 4) {
            if (Get16(b, at) != 257 || static_cast<unsigned char>(b[at + 19]) != cs0.size())
                continue;
            if (b.compare(at + 38 + Get16(b, at + 36), cs0.size(), cs0) == 0)
                return at;
        }
        ADD_FAILURE() << "no entry " << name;
        return 0;
    }
    std::size_t NameOf(const std::string &name) const { return Fid(name) + 38 + Get16(b, Fid(name) + 36) + 1; }
    // The File Entry the directory entry `name` points at.
    std::size_t Entry(const std::string &name) const { return PartitionStart() + Get32(b, Fid(name) + 24) * kSector; }
    // The first allocation descriptor of that entry (genisoimage writes File Entries).
    std::size_t FirstExtent(const std::string &name) const
    {
        const std::size_t fe = Entry(name);
        return fe + 176 + Get32(b, fe + 168);
    }
};

// The checksum of the descriptor tag at `at` (byte 4: the sum of the tag's other 15 bytes).
void FixTagChecksum(std::string &b, std::size_t at)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < 16; ++i)
        sum += i == 4 ? 0 : static_cast<unsigned char>(b[at + i]);
    b[at + 4] = static_cast<char>(sum);
}

// `text` as a UDF dstring of `size` bytes, compressed with `comp` (8: Latin-1 bytes, 16: UCS-2
// big-endian bytes, given as they are).
void PutDString(std::string &b, std::size_t at, std::size_t size, char comp, const std::string &bytes)
{
    b.replace(at, size, std::string(size, '\0'));
    b[at] = comp;
    b.replace(at + 1, bytes.size(), bytes);
    b[at + size - 1] = static_cast<char>(bytes.size() + 1);
}

// What blkid reports for the image as `tag` (LABEL, TYPE), or nothing when blkid cannot be run.
std::optional<std::string> Blkid(const std::string &image, const char *tag)
{
    const std::string command = std::string("blkid -p -o value -s ") + tag + " '" + image + "' 2>/dev/null";
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (::pclose(pipe) != 0)
        return std::nullopt;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class UdfImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UdfImageWriterAvailable())
            GTEST_SKIP() << "genisoimage is not installed";
        WriteText(fs::path(m_dir.Path()) / "tree/MAG/95/0001.TIF", "page one");
        WriteText(fs::path(m_dir.Path()) / "tree/MAG/95/0002.jpg", std::string(5000, 'j'));
        WriteText(fs::path(m_dir.Path()) / "tree/README.TXT", "hello");
        WriteText(fs::path(m_dir.Path()) / "tree/A long folder name/Some Long File Name.txt", "long");
    }

    std::string Make(UdfImage kind, const std::string &name = "MAG_1995.iso")
    {
        const std::string path = m_dir.File(name);
        WriteUdfDiscImage(m_dir.File("tree"), "MAG_1995", path, kind);
        return path;
    }

    std::string Write(const std::string &name, const std::string &bytes)
    {
        const std::string path = m_dir.File(name);
        WriteAll(path, bytes);
        return path;
    }

    TempDir m_dir;
};
} // namespace

TEST_F(UdfImageTest, TheLabelAndTheFilesAreReadInPlaceWhateverTheLetterCase)
{
    for (UdfImage kind : { UdfImage::UdfOnly, UdfImage::Bridge }) {
        SCOPED_TRACE(kind == UdfImage::UdfOnly ? "UDF only" : "UDF/ISO 9660 bridge");
        const auto image = DiscImage::Open(Make(kind));
        EXPECT_EQ(image->Label(), "MAG_1995");
        EXPECT_EQ(image->ReadFile("MAG/95/0001.TIF", 1 << 20),
            std::vector<std::uint8_t>({ 'p', 'a', 'g', 'e', ' ', 'o', 'n', 'e' }));
        EXPECT_EQ(image->ReadFile("/mag/95/0001.tif", 1 << 20)->size(), 8u);
        EXPECT_EQ(image->ReadFile("MAG/95/0002.jpg", 1 << 20), std::vector<std::uint8_t>(5000, 'j'));
        EXPECT_EQ(image->ReadFile("a LONG folder name/some long file name.TXT", 1 << 20)->size(), 4u);
        EXPECT_FALSE(image->ReadFile("MAG/95/0003.TIF", 1 << 20));
        EXPECT_FALSE(image->ReadFile("MAG/95", 1 << 20)); // a directory is no file
        EXPECT_TRUE(image->Has("MAG/95"));
        EXPECT_FALSE(image->Has("MAG/96"));
        const auto listing = image->List("MAG/95");
        ASSERT_TRUE(listing);
        ASSERT_EQ(listing->size(), 2u);
        for (const DiscImage::Entry &e : *listing) {
            EXPECT_FALSE(e.directory) << e.name;
            EXPECT_EQ(e.size, e.name == "0001.TIF" ? 8u : 5000u) << e.name;
        }
        const auto top = image->List("/");
        ASSERT_TRUE(top);
        std::vector<std::string> names;
        for (const DiscImage::Entry &e : *top)
            names.push_back(e.name + (e.directory ? "/" : ""));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string> { "A long folder name/", "MAG/", "README.TXT" }));
    }
}

TEST_F(UdfImageTest, PathsThatStepOutAreRefusedAndBigFilesAreCapped)
{
    const auto image = DiscImage::Open(Make(UdfImage::UdfOnly));
    EXPECT_FALSE(image->ReadFile("MAG/../README.TXT", 1 << 20));
    EXPECT_FALSE(image->ReadFile("./README.TXT", 1 << 20));
    EXPECT_THROW(image->ReadFile("MAG/95/0002.jpg", 4096), DiscImageError);
}

// The label is the logical volume identifier, as blkid (and so udev's by-label names, which the
// drive list uses for a mounted disc) reports it. Where blkid can be run, its answer is checked too.
TEST_F(UdfImageTest, TheLabelIsWhatBlkidReportsForTheDisc)
{
    const std::string good = ReadAll(Make(UdfImage::UdfOnly));
    struct Case {
        const char *name;
        char comp;
        std::string bytes;
        const char *label;
    };
    const Case cases[] = {
        { "Latin-1", 8, "Mag \xC4 1995", "Mag \xC3\x84 1995" },
        { "UCS-2", 16, std::string("\0M\0a\0g\x03\xA9", 8), "Mag\xCE\xA9" },
        { "trailing blanks", 8, "RCM_1995   ", "RCM_1995" },
        { "empty, though the volume identifier is not", 8, "", "" },
    };
    if (const auto type = Blkid(Write("plain.iso", good), "TYPE")) {
        EXPECT_EQ(*type, "udf");
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string b = good;
        PutDString(b, UdfPlaces { b }.Descriptor(6) + 84, 128, c.comp, c.bytes);
        const std::string path = Write("label.iso", b);
        EXPECT_EQ(DiscImage::Open(path)->Label(), c.label);
        if (const auto reported = Blkid(path, "LABEL")) {
            EXPECT_EQ(*reported, c.label) << "blkid";
        }
    }
}

// A bridge disc is read through its UDF side (as blkid and a mount take it), and through its
// ISO 9660 side when the UDF one cannot be read.
TEST_F(UdfImageTest, ABridgeDiscIsReadThroughItsUdfSideElseItsIsoSide)
{
    std::string b = ReadAll(Make(UdfImage::Bridge));
    PutDString(b, UdfPlaces { b }.Descriptor(6) + 84, 128, 8, "UDF_SIDE");
    const auto udfSide = DiscImage::Open(Write("bridge.iso", b));
    EXPECT_EQ(udfSide->Label(), "UDF_SIDE");
    b[256 * kSector + 4] ^= 1; // the anchor's checksum
    const auto isoSide = DiscImage::Open(Write("bridge.iso", b));
    EXPECT_EQ(isoSide->Label(), "MAG_1995");
    EXPECT_EQ(isoSide->ReadFile("MAG/95/0002.jpg", 1 << 20)->size(), 5000u);
}

TEST_F(UdfImageTest, DamagedAndHostileImagesGiveAClearErrorOrNothing)
{
    const std::string good = ReadAll(Make(UdfImage::UdfOnly));
    const DamageCase cases[] = {
        { "truncated before the anchor", [](std::string b) { return b.substr(0, 200 * kSector); },
            "not an ISO 9660 or UDF image", nullptr },
        { "truncated inside the file",
            [](std::string b) {
                const UdfPlaces u { b };
                return b.substr(0, u.PartitionStart() + Get32(b, u.FirstExtent("0001.TIF") + 4) * kSector + 4);
            },
            nullptr, "outside the image" },
        { "a file's extent beyond the end",
            [](std::string b) {
                Put32(b, UdfPlaces { b }.FirstExtent("0001.TIF") + 4, 0x7FFFFFF0u);
                return b;
            },
            nullptr, "outside the image" },
        { "a directory claiming 2 GB",
            [](std::string b) {
                Put32(b, UdfPlaces { b }.Entry("95") + 56, 0x7FFFF800u);
                return b;
            },
            nullptr, "too large" },
        { "a directory whose extent has no length",
            [](std::string b) {
                Put32(b, UdfPlaces { b }.FirstExtent("95"), 0);
                return b;
            },
            nullptr, "shorter than its size" },
        { "a file entry whose descriptors overrun it",
            [](std::string b) {
                Put32(b, UdfPlaces { b }.Entry("0001.TIF") + 168, 0xFFFFFF00u);
                return b;
            },
            nullptr, "overrun" },
        { "a directory entry that overruns its directory",
            [](std::string b) {
                const std::size_t fid = UdfPlaces { b }.Fid("0001.TIF");
                b[fid + 36] = '\xFF';
                b[fid + 37] = '\xFF';
                return b;
            },
            nullptr, "overruns it" },
        { "a file name that steps out",
            [](std::string b) {
                b.replace(UdfPlaces { b }.NameOf("0001.TIF"), 8, "../1.TIF");
                return b;
            },
            nullptr, nullptr },
        { "a file name holding a slash",
            [](std::string b) {
                b.replace(UdfPlaces { b }.NameOf("0001.TIF"), 8, "00/1.TIF");
                return b;
            },
            nullptr, nullptr },
        { "a damaged anchor",
            [](std::string b) {
                b[256 * kSector + 4] ^= 1; // its checksum
                return b;
            },
            "not an ISO 9660 or UDF image", nullptr },
        { "a volume descriptor sequence of 4 GB",
            [](std::string b) {
                Put32(b, 256 * kSector + 16, 0xFFFFFFFFu);
                return b;
            },
            "volume descriptors are damaged", nullptr },
        { "a partition beyond the end",
            [](std::string b) {
                Put32(b, UdfPlaces { b }.Descriptor(5) + 188, 0x7FFFFFF0u);
                return b;
            },
            "outside the image", nullptr },
        { "a file set in a virtual (written-once) partition",
            [](std::string b) {
                const std::size_t lvd = UdfPlaces { b }.Descriptor(6);
                const std::size_t maps = lvd + 440 + Get32(b, lvd + 264);
                b.replace(maps, 64, std::string(64, '\0'));
                b[maps] = 2;
                b[maps + 1] = 64;
                b.replace(maps + 5, 22, "*UDF Virtual Partition");
                Put32(b, lvd + 264, Get32(b, lvd + 264) + 64);
                Put32(b, lvd + 268, Get32(b, lvd + 268) + 1);
                b[lvd + 256] = 1; // the file set's partition reference: the new map
                return b;
            },
            "virtual (written-once) partitions are not supported", nullptr },
        { "a Nero footer at the end", [](std::string b) { return b + "NER5" + std::string(8, '\0'); },
            "not an ISO 9660 or UDF image", nullptr },
        { "not an image at all", [](std::string b) { return std::string(b.size(), 'x'); },
            "not an ISO 9660 or UDF image", nullptr },
    };
    for (const DamageCase &c : cases) {
        // Where the read gives nothing, the other file of the folder is still there and the
        // stepping name is not listed.
        if (const auto image = ExpectDamage(c, good, m_dir.File("damaged.iso"))) {
            SCOPED_TRACE(c.name);
            const auto listing = image->List("MAG/95");
            ASSERT_TRUE(listing);
            ASSERT_EQ(listing->size(), 1u);
            EXPECT_EQ((*listing)[0].name, "0002.jpg");
        }
    }
}

TEST_F(UdfImageTest, ADirectoryThatPointsAtAnAncestorEndsAtTheDepthLimit)
{
    std::string b = ReadAll(Make(UdfImage::UdfOnly));
    const UdfPlaces u { b };
    // "MAG"'s entry in the root takes the root's File Entry: MAG/MAG/MAG/... is the root again.
    const std::size_t fsd = u.PartitionStart() + Get32(b, u.Descriptor(6) + 252) * kSector;
    Put32(b, u.Fid("MAG") + 24, Get32(b, fsd + 404));
    const auto image = DiscImage::Open(Write("loop.iso", b));
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "MAG/";
    EXPECT_FALSE(image->ReadFile(deep + "README.TXT", 1 << 20));
    EXPECT_EQ(image->ReadFile("MAG/MAG/README.TXT", 1 << 20)->size(), 5u); // the loop is real, and bounded
}

// A file's bytes are found however its entry records them: genisoimage writes a File Entry with
// a short extent; the same file is given as a long extent, with its bytes in the entry itself,
// and as an Extended File Entry (whose fields lie elsewhere).
TEST_F(UdfImageTest, AFileIsReadWhicheverWayItsEntryRecordsIt)
{
    const std::string good = ReadAll(Make(UdfImage::UdfOnly));
    struct Case {
        const char *name;
        void (*rewrite)(std::string &b, std::size_t fe);
        const char *bytes;
    };
    const Case cases[] = {
        { "a short extent, as written", [](std::string &, std::size_t) {}, "page one" },
        { "a long extent",
            [](std::string &b, std::size_t fe) {
                const std::size_t ad = fe + 176 + Get32(b, fe + 168);
                const std::string shortAd = b.substr(ad, 8);
                b.replace(ad, 16, shortAd + std::string(8, '\0')); // length, block, partition 0
                Put32(b, fe + 172, 16);
                b[fe + 34] = static_cast<char>((b[fe + 34] & ~7) | 1);
            },
            "page one" },
        { "its bytes in the entry",
            [](std::string &b, std::size_t fe) {
                b.replace(fe + 176 + Get32(b, fe + 168), 8, "in entry");
                Put32(b, fe + 172, 8);
                b[fe + 34] = static_cast<char>(b[fe + 34] | 3);
            },
            "in entry" },
        { "an Extended File Entry",
            [](std::string &b, std::size_t fe) {
                const std::string old = b.substr(fe, kSector);
                std::string e(kSector, '\0');
                e.replace(0, 64, old.substr(0, 64)); // tag, ICB tag, owner, permissions, information length
                e.replace(64, 8, old.substr(56, 8)); // object size
                e.replace(72, 8, old.substr(64, 8)); // blocks recorded
                e.replace(80, 24, old.substr(72, 24)); // access and modification times
                e.replace(116, 16, old.substr(96, 16)); // attribute time, checkpoint
                e.replace(136, 16, old.substr(112, 16)); // extended attribute ICB
                e.replace(168, 40, old.substr(128, 40)); // implementation, unique id
                e.replace(208, kSector - 216, old.substr(168, kSector - 216)); // lengths, attributes, extents
                e[0] = static_cast<char>(266 & 0xFF);
                e[1] = static_cast<char>(266 >> 8);
                b.replace(fe, kSector, e);
                FixTagChecksum(b, fe);
            },
            "page one" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string b = good;
        c.rewrite(b, UdfPlaces { b }.Entry("0001.TIF"));
        const auto image = DiscImage::Open(Write("entry.iso", b));
        const std::string expected = c.bytes;
        EXPECT_EQ(
            image->ReadFile("MAG/95/0001.TIF", 1 << 20), std::vector<std::uint8_t>(expected.begin(), expected.end()));
        const auto listing = image->List("MAG/95");
        ASSERT_TRUE(listing);
        EXPECT_EQ(listing->size(), 2u);
    }
}
