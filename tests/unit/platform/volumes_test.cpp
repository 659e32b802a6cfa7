// Drives and labels over a fake mount table, a fake by-label folder and disc folders.

#include "mount_table_file.h"
#include "system_volumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "disc_image_writer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class VolumesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path();
        for (const char *sub : { "media/cd1", "media/dvd", "media/over", "mnt/data", "media/usb", "dev", "by-label",
                 "base1/B_DISC", "base1/A_DISC", "base1/.hidden", "base2/C_DISC" })
            ASSERT_TRUE(QDir(root).mkpath(sub));
        Touch("dev/sr0", {});
        Touch("base1/not-a-folder", "x");
        // An ISO 9660 image whose primary volume descriptor names the disc.
        QByteArray image(18 * 2048, '\0');
        image[16 * 2048] = 1;
        image.replace(16 * 2048 + 1, 5, "CD001");
        image.replace(16 * 2048 + 40, 32, QByteArray("ISO_LABEL").leftJustified(32, ' '));
        Touch("dev/image.iso", image);
        ASSERT_TRUE(QFile::link("../dev/sr0", Path("by-label/MAG\\x201995")));
        ASSERT_TRUE(QFile::link("/dev/does-not-exist", Path("by-label/DANGLING")));

        // Mount-table order: the data disk, cd1, the DVD, an overmounted folder (ext4, then a
        // disc on top of it), the image, and an ext4 USB stick.
        const QByteArray table = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                 "2 1 8:2 / "
            + Path("mnt/data").toUtf8()
            + " rw - ext4 /dev/sda2 rw\n"
              "3 1 11:0 / "
            + Path("media/cd1").toUtf8() + " ro - iso9660 " + Path("dev/sr0").toUtf8()
            + " ro\n"
              "4 1 11:1 / "
            + Path("media/dvd").toUtf8()
            + " ro - udf /dev/sr1 ro\n"
              "5 1 8:3 / "
            + Path("media/over").toUtf8()
            + " rw - ext4 /dev/sdc1 rw\n"
              "6 5 11:2 / "
            + Path("media/over").toUtf8() + " ro - iso9660 " + Path("dev/image.iso").toUtf8()
            + " ro\n"
              "7 1 8:4 / "
            + Path("media/usb").toUtf8() + " rw - ext4 /dev/sdd1 rw\n";
        Touch("mountinfo", table);

        sources.mountInfoPath = Path("mountinfo");
        sources.byLabelDir = Path("by-label");
        sources.discFolderBases = { Path("base1"), Path("base2"), Path("missing-base") };
    }

    QString Path(const QString &relative) const { return QDir(root).filePath(relative); }
    QString Root(const QString &relative) const { return Path(relative) + "/"; }
    void Touch(const QString &relative, const QByteArray &bytes)
    {
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    QString root;
    VolumeSources sources;
};

} // namespace

TEST_F(VolumesTest, CdRomDrivesAreDiscMountsInTableOrderThenDiscFolders)
{
    const SystemVolumes volumes(sources);
    EXPECT_EQ(volumes.CdRomRoots(),
        (QStringList { Root("media/cd1"), Root("media/dvd"), Root("media/over"), Root("base1/A_DISC"),
            Root("base1/B_DISC"), Root("base2/C_DISC") }));
}

// The drive letters bound the mounted CD-ROM drives: 26 of 30 mounts, and the disc folders
// after them all the same.
TEST_F(VolumesTest, TwentySixMountedDrivesAtMostThenTheDiscFolders)
{
    QFile table(Path("mountinfo"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QStringList expected;
    for (int i = 0; i < 30; ++i) {
        const QString point = QStringLiteral("/media/cd%1").arg(i);
        table.write(QStringLiteral("%1 1 11:%1 / %2 ro - iso9660 /dev/sr%1 ro\n").arg(i + 2).arg(point).toUtf8());
        if (i < 26)
            expected << point + "/";
    }
    table.close();
    expected << Root("base1/A_DISC") << Root("base1/B_DISC") << Root("base2/C_DISC");
    EXPECT_EQ(SystemVolumes(sources).CdRomRoots(), expected);
}

TEST_F(VolumesTest, AllDrivesAreEveryMountPointThenDiscFolders)
{
    const SystemVolumes volumes(sources);
    EXPECT_EQ(volumes.AllRoots(),
        (QStringList { "/", Root("mnt/data"), Root("media/cd1"), Root("media/dvd"), Root("media/over"),
            Root("media/usb"), Root("base1/A_DISC"), Root("base1/B_DISC"), Root("base2/C_DISC") }));
}

TEST_F(VolumesTest, TheKernelsOwnFileSystemsAreNoDrives)
{
    QFile table(Path("mountinfo"));
    ASSERT_TRUE(table.open(QIODevice::Append));
    table.write("8 1 0:5 / /proc rw - proc proc rw\n"
                "9 1 0:6 / /sys rw - sysfs sysfs rw\n"
                "10 9 0:7 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                "11 1 0:8 / /dev/pts rw - devpts devpts rw\n"
                "12 1 0:9 / /run rw - tmpfs tmpfs rw\n"
                "13 1 0:10 / /dev rw - devtmpfs udev rw\n"
                "14 9 0:11 / /sys/fs/cgroup ro - tmpfs tmpfs ro\n"
                "15 13 0:12 / /dev/shm rw - tmpfs tmpfs rw\n");
    table.close();
    const SystemVolumes volumes(sources);
    const QStringList all = volumes.AllRoots();
    for (const char *pseudo : { "/proc/", "/sys/", "/sys/fs/cgroup/", "/dev/pts/", "/dev/", "/dev/shm/" })
        EXPECT_FALSE(all.contains(pseudo)) << pseudo;
    EXPECT_TRUE(all.contains("/run/")) << "a tmpfs can hold files";
    EXPECT_TRUE(all.contains(Root("mnt/data")));
}

TEST_F(VolumesTest, LabelsComeFromTheFileSystemElseFromTheFolderName)
{
    const SystemVolumes volumes(sources);
    struct Case {
        QString root;
        std::optional<QString> label;
    };
    const Case cases[] = {
        { Root("media/cd1"), QString("MAG 1995") }, // by-label link to its device
        { Path("media/cd1"), QString("MAG 1995") }, // the trailing "/" is optional
        { Root("media/over"), QString("ISO_LABEL") }, // the disc on top, read from its volume descriptor
        { Root("media/dvd"), QString("dvd") }, // no label known: the mount point's name
        { Root("base1/A_DISC"), QString("A_DISC") }, // a disc folder
        { Root("mnt/data"), QString("data") },
        { Root("media/nothing"), std::nullopt }, // no such folder: an empty drive
        { Root("base1/not-a-folder"), std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(volumes.VolumeLabel(c.root), c.label) << c.root.toStdString();
}

TEST_F(VolumesTest, AnUnreadableMountTableLeavesOnlyDiscFolders)
{
    sources.mountInfoPath = Path("no-such-table");
    sources.byLabelDir = Path("no-such-dir");
    const SystemVolumes volumes(sources);
    EXPECT_EQ(volumes.CdRomRoots(), (QStringList { Root("base1/A_DISC"), Root("base1/B_DISC"), Root("base2/C_DISC") }));
    EXPECT_EQ(volumes.AllRoots(), volumes.CdRomRoots());
    EXPECT_EQ(volumes.VolumeLabel(Root("media/cd1")), QString("cd1"));
}

TEST_F(VolumesTest, DiscImagesAreDrivesLabelledWithTheirVolumeIdentifier)
{
    if (!DiscImageWriterAvailable())
        GTEST_SKIP() << "xorriso is not installed";
    QDir(root).mkpath("tree/MAG");
    Touch("tree/MAG/0001.TIF", "page");
    WriteDiscImage(Path("tree").toStdString(), "MAG_1995", Path("base2/z.iso").toStdString());
    WriteDiscImage(Path("tree").toStdString(), "MAG_1996", Path("elsewhere.ISO").toStdString());
    Touch("base2/damaged.iso", QByteArray(40000, 'x')); // listed, but an empty drive
    ASSERT_EQ(::mkfifo(Path("base2/pipe.iso").toUtf8().constData(), 0600), 0); // never listed: it would block
    Touch("base2/notes.txt", "not a disc");
    sources.discImages = { Path("elsewhere.ISO"), Path("missing.iso") };
    const SystemVolumes volumes(sources);

    const QStringList cd = volumes.CdRomRoots();
    const QStringList images = { Root("base2/damaged.iso"), Root("base2/z.iso"), Root("elsewhere.ISO") };
    EXPECT_EQ(cd.mid(cd.size() - 3), images);
    EXPECT_EQ(volumes.AllRoots().mid(volumes.AllRoots().size() - 3), images);
    EXPECT_EQ(volumes.VolumeLabel(Root("base2/z.iso")), QString("MAG_1995"));
    EXPECT_EQ(volumes.VolumeLabel(Path("elsewhere.ISO")), QString("MAG_1996"));
    EXPECT_EQ(volumes.VolumeLabel(Root("base2/damaged.iso")), std::nullopt);
    EXPECT_EQ(volumes.VolumeLabel(Root("base2/pipe.iso")), std::nullopt);
}

TEST_F(VolumesTest, AnImageWrittenAgainWithAnotherLabelIsReadAgain)
{
    if (!DiscImageWriterAvailable())
        GTEST_SKIP() << "xorriso is not installed";
    QDir(root).mkpath("tree/MAG");
    Touch("tree/MAG/0001.TIF", "page");
    const std::string image = Path("base2/disc.iso").toStdString();
    WriteDiscImage(Path("tree").toStdString(), "MAG_1995", image);
    const SystemVolumes volumes(sources);
    EXPECT_EQ(volumes.VolumeLabel(Root("base2/disc.iso")), QString("MAG_1995"));
    EXPECT_EQ(volumes.VolumeLabel(Root("base2/disc.iso")), QString("MAG_1995")); // from what was read
    Touch("tree/MAG/0002.TIF", std::string(70000, 'x').c_str()); // a larger image, so its size changes
    WriteDiscImage(Path("tree").toStdString(), "MAG_1996", image);
    EXPECT_EQ(volumes.VolumeLabel(Root("base2/disc.iso")), QString("MAG_1996"));
}

// A UDF image is labelled as the same disc mounted would be: udev names its by-label link after
// the UDF logical volume identifier (in UTF-8, blanks as \x20), which the mounted drive's label
// is decoded from.
TEST_F(VolumesTest, AUdfImageIsLabelledAsTheDiscMountedWouldBe)
{
    if (!UdfImageWriterAvailable())
        GTEST_SKIP() << "genisoimage is not installed";
    QDir(root).mkpath("tree/MAG");
    Touch("tree/MAG/0001.TIF", "page");
    const QString label = QString::fromUtf8("Mag \xC3\x84 1995");
    WriteUdfDiscImage(
        Path("tree").toStdString(), label.toStdString(), Path("base2/udf.iso").toStdString(), UdfImage::UdfOnly);
    const SystemVolumes volumes(sources);
    EXPECT_TRUE(volumes.CdRomRoots().contains(Root("base2/udf.iso")));
    EXPECT_EQ(volumes.VolumeLabel(Root("base2/udf.iso")), label);
    EXPECT_EQ(DecodeUdevLabel("Mag\\x20\xC3\x84\\x201995"), label.toStdString());

    // Mounted where udev gave it no by-label link, the disc's label is read from its device.
    WriteUdfDiscImage(
        Path("tree").toStdString(), label.toStdString(), Path("dev/sr2").toStdString(), UdfImage::UdfOnly);
    ASSERT_TRUE(QDir(root).mkpath("media/udf"));
    QFile table(Path("mountinfo"));
    ASSERT_TRUE(table.open(QIODevice::Append));
    table.write("8 1 11:2 / " + Path("media/udf").toUtf8() + " ro - udf " + Path("dev/sr2").toUtf8() + " ro\n");
    table.close();
    EXPECT_EQ(SystemVolumes(sources).VolumeLabel(Root("media/udf")), label);
}

TEST(DriveRootTest, RootsEndInOneSlash)
{
    EXPECT_EQ(AsDriveRoot("/media/cd"), "/media/cd/");
    EXPECT_EQ(AsDriveRoot("/media/cd/"), "/media/cd/");
    EXPECT_EQ(AsDriveRoot("/media//cd/./"), "/media/cd/");
    EXPECT_EQ(AsDriveRoot("/"), "/");
}

// The kernel's table is kept between reads while nothing is mounted or unmounted: asked again,
// it is still the whole table as a fresh read gives it.
TEST(MountTableFileTest, TheKernelsTableAskedAgainIsTheTableAsReadAfresh)
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /proc/self/mountinfo";
    const std::vector<MountEntry> fresh = ParseMountInfo(file.readAll().toStdString());
    ASSERT_FALSE(fresh.empty());
    MountTableFile table("/proc/self/mountinfo");
    for (int ask = 0; ask < 3; ++ask) {
        const std::vector<MountEntry> entries = table.Entries();
        ASSERT_EQ(entries.size(), fresh.size()) << "ask " << ask;
        for (std::size_t i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(entries[i].mountPoint, fresh[i].mountPoint) << "ask " << ask;
    }
}

// Any other file is read at every ask: a test's table rewritten is seen at once.
TEST_F(VolumesTest, AMountTableFileRewrittenIsReadAgain)
{
    MountTableFile table(sources.mountInfoPath.toStdString());
    ASSERT_EQ(table.Entries().size(), 7U);
    Touch("mountinfo", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n");
    ASSERT_EQ(table.Entries().size(), 1U);
    EXPECT_EQ(table.Entries()[0].mountPoint, "/");
    QFile::remove(Path("mountinfo"));
    EXPECT_TRUE(table.Entries().empty());
}
