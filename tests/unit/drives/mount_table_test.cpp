// Reading the kernel's mount table and udev's label names.

#include "mount_table.h"

#include <gtest/gtest.h>

TEST(MountTableTest, ParsesFieldsAroundTheOptionalOnes)
{
    // Between the mount options and the lone "-" these lines hold one, two, none and none of the
    // optional fields, so type and source have to be found from the "-", not at a fixed column.
    const std::string text
        = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
          "40 22 11:0 / /media/user/MAG\\0401995 ro,nosuid shared:30 master:2 - iso9660 /dev/sr0 ro,nojoliet\n"
          "41 22 7:0 / /mnt/back\\134slash/ rw - udf /dev/loop0 rw\n"
          "42 22 0:5 / /proc rw - proc proc rw\n";
    const std::vector<MountEntry> entries = ParseMountInfo(text);
    // Stops the test on a wrong count, as the indexing below would otherwise read past the end.
    ASSERT_EQ(entries.size(), 4u);
    // The root keeps its only slash, though entries[2] loses a trailing one; cutting it here would
    // leave an empty path.
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fsType, "ext4");
    EXPECT_EQ(entries[0].source, "/dev/sda1");
    EXPECT_EQ(entries[1].mountPoint, "/media/user/MAG 1995"); // \040 is a blank
    EXPECT_EQ(entries[1].fsType, "iso9660");
    EXPECT_EQ(entries[1].source, "/dev/sr0");
    EXPECT_EQ(entries[2].mountPoint, "/mnt/back\\slash"); // \134 is a backslash; trailing "/" cut
    EXPECT_EQ(entries[3].mountPoint, "/proc");
}

TEST(MountTableTest, SkipsLinesWithoutTheSeparatorOrMountPoint)
{
    // Good lines stand first and last, so a rejected line must be skipped without ending the
    // parse.
    const std::string text = "garbage\n"
                             "\n"
                             "1 2 3:4 / /ok rw - ext4 /dev/x rw\n"
                             "1 2 3:4 / /no-separator rw ext4 /dev/x rw\n"
                             "1 2 3:4 / relative rw - ext4 /dev/x rw\n"
                             "1 2 3:4 / /short rw -\n"
                             "1 2 3:4 / /bad\\9escape rw - ext4 /dev/y rw\n";
    const std::vector<MountEntry> entries = ParseMountInfo(text);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].mountPoint, "/ok");
    EXPECT_EQ(entries[1].mountPoint, "/bad\\9escape"); // not an octal escape: kept as it is
}

TEST(MountTableTest, CdRomMountsAreTheDiscFileSystemsAndOpticalDevices)
{
    struct Case {
        const char *fsType;
        const char *source;
        bool cd;
    };
    // Type or source alone is enough: iso9660 counts on a loop device, vfat counts on /dev/sr0.
    // The device name needs digits after "sr", and a type merely containing "iso" does not match.
    const Case cases[] = {
        { "iso9660", "/dev/loop3", true },
        { "udf", "/dev/sdb1", true },
        { "vfat", "/dev/sr0", true },
        { "auto", "/dev/sr12", true },
        { "ext4", "/dev/sda1", false },
        { "ext4", "/dev/sr", false },
        { "ext4", "/dev/srx", false },
        { "tmpfs", "tmpfs", false },
        { "fuse.iso", "/dev/sdb", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsCdRomMount(MountEntry { "/m", c.fsType, c.source }), c.cd) << c.fsType << " " << c.source;
}

TEST(MountTableTest, UdevLabelEscapesAreDecoded)
{
    EXPECT_EQ(DecodeUdevLabel("MAG\\x201995"), "MAG 1995");
    EXPECT_EQ(DecodeUdevLabel("A\\x2fB"), "A/B");
    EXPECT_EQ(DecodeUdevLabel("plain"), "plain");
    // Without two hex digits after "\x" the text stays as written; the next label ends after one
    // digit, so the length matters too.
    EXPECT_EQ(DecodeUdevLabel("bad\\xZZ"), "bad\\xZZ");
    EXPECT_EQ(DecodeUdevLabel("short\\x2"), "short\\x2");
}
