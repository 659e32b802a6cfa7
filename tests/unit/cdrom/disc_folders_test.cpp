// The drive list over the machine's volumes as the program sees them: a fake mount table with
// a mounted disc and two disc folders; finding discs by label while folders come and go.

#include "cd_drive_list.h"
#include "memory_registry.h"
#include "system_volumes.h"
#include "volume_change.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DiscFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *sub : { "media/cd1", "mnt/data", "dev", "by-label", "discs/MAG_1994", "discs/MAG_1995" })
            ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
        QFile sr0(Path("dev/sr0"));
        ASSERT_TRUE(sr0.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link("../dev/sr0", Path("by-label/RCM_1994")));
        const QByteArray table = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                 "2 1 8:2 / "
            + Path("mnt/data").toUtf8() + " rw - ext4 /dev/sda2 rw\n3 1 11:0 / " + Path("media/cd1").toUtf8()
            + " ro - iso9660 " + Path("dev/sr0").toUtf8() + " ro\n";
        QFile mounts(Path("mountinfo"));
        ASSERT_TRUE(mounts.open(QIODevice::WriteOnly));
        mounts.write(table);
        mounts.close();
        VolumeSources sources;
        sources.mountInfoPath = Path("mountinfo");
        sources.byLabelDir = Path("by-label");
        sources.discFolderBases = { Path("discs") };
        volumes = std::make_unique<SystemVolumes>(sources);
        BuildCdDriveList(registry, *volumes);
    }

    QString Path(const QString &relative) const { return QDir(dir.path()).filePath(relative); }
    QString Root(const QString &relative) const { return Path(relative) + "/"; }

    QTemporaryDir dir;
    MemoryRegistry registry;
    std::unique_ptr<SystemVolumes> volumes;
};

TEST_F(DiscFoldersTest, TheListHoldsTheMountedDiscThenTheFoldersAndFindsLabelsInAnyCase)
{
    EXPECT_EQ(CdDrives().Roots(), (QStringList { Root("media/cd1"), Root("discs/MAG_1994"), Root("discs/MAG_1995") }));
    EXPECT_EQ(CurrentCdDrive(), Root("media/cd1"));
    EXPECT_EQ(CdDrives().FindDriveWithLabel("mag_1995", *volumes), Root("discs/MAG_1995"));
    EXPECT_EQ(CdDrives().FindDriveWithLabel("rcm_1994", *volumes), Root("media/cd1")) << "the file system's label";
    EXPECT_FALSE(CdDrives().FindDriveWithLabel("cd1", *volumes)) << "a mount point with a label is not its name";
    EXPECT_EQ(CurrentCdDrive(), Root("media/cd1"));
    EXPECT_EQ(CdDrives().CdLabels(CdDriveList::kRebuild, *volumes), QString("RCM_1994"));
    EXPECT_EQ(CdDrives().CdLabels(0, *volumes), QString("MAG_1994"));
    EXPECT_EQ(CdDrives().CdLabels(0, *volumes), QString("MAG_1995"));
    EXPECT_EQ(CurrentCdDrive(), Root("discs/MAG_1995"));
}

TEST_F(DiscFoldersTest, AFolderTakenAwayAndBroughtBackConcernsTheListEachTime)
{
    const QString away = Path("MAG_1995.away");
    ASSERT_TRUE(QDir().rename(Path("discs/MAG_1995"), away));
    EXPECT_TRUE(HandleVolumeChange(registry, *volumes, {}, { Root("discs/MAG_1995") }));
    EXPECT_EQ(CdDrives().Count(), 2);
    EXPECT_FALSE(CdDrives().FindDriveWithLabel("MAG_1995", *volumes));

    ASSERT_TRUE(QDir().rename(away, Path("discs/MAG_1995")));
    EXPECT_TRUE(HandleVolumeChange(registry, *volumes, { Root("discs/MAG_1995") }, {}));
    // The walk stopped at the drive that came: it is current, not the first drive.
    EXPECT_EQ(CurrentCdDrive(), Root("discs/MAG_1995"));
    EXPECT_EQ(CdDrives().Count(), 3);
}

TEST_F(DiscFoldersTest, TheWalkStopsAtTheFirstDriveConcerned)
{
    EXPECT_TRUE(HandleVolumeChange(registry, *volumes, { Root("discs/MAG_1994"), Root("discs/MAG_1995") }, {}));
    EXPECT_EQ(CurrentCdDrive(), Root("discs/MAG_1994"));
    // Nothing of the list concerned: the walk went through it all, the last drive is current.
    EXPECT_FALSE(HandleVolumeChange(registry, *volumes, { Root("mnt/data") }, {}));
    EXPECT_EQ(CurrentCdDrive(), Root("discs/MAG_1995"));
}

TEST_F(DiscFoldersTest, AVanishedFolderReadsAsAnEmptyDrive)
{
    ASSERT_TRUE(QDir(Path("discs/MAG_1994")).removeRecursively());
    // The list still names it until the next rebuild; its label cannot be read.
    EXPECT_FALSE(CdDrives().FindDriveWithLabel("MAG_1994", *volumes));
    EXPECT_EQ(CdDrives().CdLabels(CdDriveList::kRebuild, *volumes), QString("RCM_1994"));
    EXPECT_EQ(CdDrives().CdLabels(0, *volumes), QString(""));
}

} // namespace
