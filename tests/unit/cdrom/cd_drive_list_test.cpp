// The CD-ROM drive list: what the settings ask for, walking it, finding a disc by its label,
// and how volume changes reach it.

#include "cd_drive_list.h"
#include "fake_volumes.h"
#include "memory_registry.h"
#include "registry_values.h"
#include "volume_change.h"
#include "volumes.h"

#include <QMap>
#include <QRect>

#include <gtest/gtest.h>

using namespace RegistryValues;

namespace {

// Exercises the list of CD roots over fake volumes and an in-memory registry, either as a local
// CdDriveList made from given roots or as the program-wide one that BuildCdDriveList fills and
// CdDrives and CurrentCdDrive read. The program-wide list outlives a test, so a test that reads it
// builds it first. Walking, label searches and label rebuilds share one current drive, which is
// why it is checked again after such calls. The volume change tests alter the fake's roots before
// reporting a change, because the handler takes the new list from the volumes.
const QStringList kTwoDrives { "/media/cd1/", "/media/cd2/" };

} // namespace

TEST(CdDriveListTest, TheSettingsChooseDetectionOrTheOneGivenDrive)
{
    struct Case {
        const char *name;
        // std::nullopt leaves the value unstored; a QVariant can also hold a value of the wrong
        // type.
        std::optional<QVariant> autoCD;
        std::optional<QVariant> cd;
        QStringList expected;
    };
    // CD decides only when AutoCD is stored as the number 0 and CD is a non-empty string; the
    // other rows fall back to the two detected roots. A given root gains a closing slash if it
    // lacks one, so "E:" becomes "E:/", and it need not be among the detected roots.
    const Case cases[] = {
        { "nothing stored: detection", std::nullopt, std::nullopt, kTwoDrives },
        { "AutoCD 1 ignores CD", QVariant(1u), QVariant("/mnt/fixed/"), kTwoDrives },
        { "AutoCD 0 with CD: exactly CD, though no CD-ROM", QVariant(0u), QVariant("/some/root/"), { "/some/root/" } },
        { "AutoCD 0 with CD lacking its slash", QVariant(0u), QVariant("/mnt/disc"), { "/mnt/disc/" } },
        { "AutoCD 0 with a CD that is no path: kept", QVariant(0u), QVariant("E:"), { "E:/" } },
        { "AutoCD 0 without CD: detection", QVariant(0u), std::nullopt, kTwoDrives },
        { "AutoCD 0 with an empty CD: detection", QVariant(0u), QVariant(""), kTwoDrives },
        { "AutoCD 0 with CD of the wrong type: detection", QVariant(0u), QVariant(QRect(1, 2, 3, 4)), kTwoDrives },
        { "AutoCD of the wrong type counts as 1", QVariant("off"), QVariant("/mnt/fixed/"), kTwoDrives },
        { "AutoCD 7 is on", QVariant(7u), QVariant("/mnt/fixed/"), kTwoDrives },
    };
    FakeVolumes volumes;
    volumes.cdRoots = kTwoDrives;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new registry for each row, so that no row sees the values of the one before.
        MemoryRegistry registry;
        if (c.autoCD)
            registry.SetRaw(Hive::LocalMachine, ScribKey(), kAutoCD.name, *c.autoCD);
        if (c.cd)
            registry.SetRaw(Hive::LocalMachine, ScribKey(), kCD.name, *c.cd);
        // The current-user hive is not where these values live.
        registry.WriteDword(Hive::CurrentUser, ScribKey(), kAutoCD.name, 0);
        // Together with the 0 above, this would give the single root "/wrong/hive/" if the builder
        // read this hive, so even the row with nothing stored would notice.
        registry.WriteString(Hive::CurrentUser, ScribKey(), kCD.name, "/wrong/hive/");
        const CdDriveList list = MakeCdDriveList(registry, volumes);
        EXPECT_EQ(list.Roots(), c.expected);
        // Each row expects at least one root, so front() is valid. A new list starts on its first
        // drive without any walk.
        EXPECT_EQ(list.Current(), c.expected.front());
    }
}

TEST(CdDriveListTest, NoDrivesGiveAnEmptyListWithoutCurrentDrive)
{
    MemoryRegistry registry;
    FakeVolumes none;
    BuildCdDriveList(registry, none);
    EXPECT_TRUE(CdDrives().IsEmpty());
    EXPECT_FALSE(CurrentCdDrive());
    EXPECT_FALSE(CdDrives().NextCdDrive(true));
    EXPECT_FALSE(CdDrives().FindDriveWithLabel("MAG_1995", none));
    // Even a rebuild gives no label at all here, not an empty one, which would mean an unreadable
    // drive.
    EXPECT_FALSE(CdDrives().CdLabels(CdDriveList::kRebuild, none));
}

TEST(CdDriveListTest, BuildingReplacesTheProgramWideListAndItsCurrentDrive)
{
    MemoryRegistry registry;
    FakeVolumes volumes;
    volumes.cdRoots = kTwoDrives;
    BuildCdDriveList(registry, volumes);
    EXPECT_EQ(CdDrives().Roots(), kTwoDrives);
    // true starts at the first drive and false steps on, so the current drive is the second one
    // when the list is replaced below.
    CdDrives().NextCdDrive(true);
    CdDrives().NextCdDrive(false);
    EXPECT_EQ(CurrentCdDrive(), QString("/media/cd2/"));

    registry.WriteDword(Hive::LocalMachine, ScribKey(), kAutoCD.name, 0);
    registry.WriteString(Hive::LocalMachine, ScribKey(), kCD.name, "/mnt/fixed/");
    BuildCdDriveList(registry, volumes);
    EXPECT_EQ(CdDrives().Roots(), QStringList { "/mnt/fixed/" });
    EXPECT_EQ(CurrentCdDrive(), QString("/mnt/fixed/"));
}

// The volumes bound the mounted drives and the disc copies apart; the list keeps its own bound
// of the two together.
TEST(CdDriveListTest, TheListIsBoundedAsAWhole)
{
    QStringList many;
    for (int i = 0; i < CdDriveList::kMaxDrives + 4; ++i)
        many.append(QStringLiteral("/media/d%1/").arg(i));
    CdDriveList list(many);
    EXPECT_EQ(list.Count(), CdDriveList::kMaxDrives);
    // The names count from 0, so the last root kept is number kMaxDrives - 1: the first ones stay
    // and the four beyond the bound are dropped.
    EXPECT_EQ(list.Roots().back(), QStringLiteral("/media/d%1/").arg(CdDriveList::kMaxDrives - 1));
    int walked = 0;
    // The empty optional after the last drive ends the loop.
    for (auto d = list.NextCdDrive(true); d; d = list.NextCdDrive(false))
        ++walked;
    EXPECT_EQ(walked, CdDriveList::kMaxDrives);
}

TEST(CdDriveListTest, WalkingMakesEachDriveCurrentAndStopsAfterTheLast)
{
    CdDriveList list(QStringList { "/a/", "/b/", "/c/" });
    EXPECT_EQ(list.NextCdDrive(true), QString("/a/"));
    EXPECT_EQ(list.NextCdDrive(false), QString("/b/"));
    EXPECT_EQ(list.Current(), QString("/b/"));
    EXPECT_EQ(list.NextCdDrive(false), QString("/c/"));
    EXPECT_FALSE(list.NextCdDrive(false));
    EXPECT_EQ(list.Current(), QString("/c/")); // none leaves the last one current
    EXPECT_EQ(list.NextCdDrive(true), QString("/a/"));
}

TEST(CdDriveListTest, FindingALabelIgnoresCaseAndPassesOverUnreadableDrives)
{
    FakeVolumes volumes;
    // /b/ has no entry and so cannot be read. /c/ and /d/ carry the same label apart from case,
    // and the first in list order wins.
    volumes.labels = { { "/a/", "MAG_1994" }, { "/c/", "disc_1996" }, { "/d/", "DISC_1996" } };
    CdDriveList list(QStringList { "/a/", "/b/", "/c/", "/d/" });
    EXPECT_EQ(list.FindDriveWithLabel("DISC_1996", volumes), QString("/c/"));
    EXPECT_EQ(list.Current(), QString("/c/"));
    // No match: the current drive stays.
    EXPECT_FALSE(list.FindDriveWithLabel("MAG_2001", volumes));
    EXPECT_EQ(list.Current(), QString("/c/"));
    // /a/ lies before the current /c/, so the search does not merely go on from the current drive.
    EXPECT_EQ(list.FindDriveWithLabel("mag_1994", volumes), QString("/a/"));
    // An unreadable drive has no label, not an empty one.
    EXPECT_FALSE(list.FindDriveWithLabel("", volumes));
}

TEST(CdDriveListTest, RebuildingTheLabelsLeavesTheLastDriveCurrent)
{
    FakeVolumes volumes;
    volumes.labels = { { "/a/", "MAG_1994" }, { "/c/", "MAG_1996" } };
    CdDriveList list(QStringList { "/a/", "/b/", "/c/" });
    EXPECT_FALSE(list.CdLabels(CdDriveList::kRestart, volumes)); // nothing read yet
    // The rebuild reads the labels of all drives, which walks the list to /c/, but returns the
    // first label.
    EXPECT_EQ(list.CdLabels(CdDriveList::kRebuild, volumes), QString("MAG_1994"));
    EXPECT_EQ(list.Current(), QString("/c/"));
    // 0 steps through the labels already read. An unreadable drive keeps its place as an empty
    // string, so labels and drives stay in step; only the end of the list gives no value.
    EXPECT_EQ(list.CdLabels(0, volumes), QString("")); // /b/ cannot be read
    EXPECT_EQ(list.CdLabels(0, volumes), QString("MAG_1996"));
    EXPECT_FALSE(list.CdLabels(0, volumes));
    const int reads = volumes.labelReads;
    EXPECT_EQ(list.CdLabels(CdDriveList::kRestart, volumes), QString("MAG_1994"));
    EXPECT_EQ(volumes.labelReads, reads); // restart reads nothing again
}

TEST(CdDriveListTest, LabelsAreCutAt255Characters)
{
    FakeVolumes volumes;
    volumes.labels = { { "/a/", QString(300, QLatin1Char('L')) } };
    CdDriveList list(QStringList { "/a/" });
    EXPECT_EQ(list.CdLabels(CdDriveList::kRebuild, volumes)->size(), 255);
}

TEST(CdDriveListTest, PagePathsJoinTheRootAndTheRelativeName)
{
    struct Case {
        const char *root, *relative, *expected;
    };
    // Backslashes turn into slashes, and the slashes where the two parts meet shrink to one:
    // "/media/cd//" with "//MAG/1.TIF" gives "/media/cd/MAG/1.TIF". An empty name leaves the root
    // with its slash.
    const Case cases[] = {
        { "/media/cd/", "MAG/9501005.TIF", "/media/cd/MAG/9501005.TIF" },
        { "/media/cd/", "\\MAG\\9501005.TIF", "/media/cd/MAG/9501005.TIF" },
        { "/media/cd", "/MAG/9501005.TIF", "/media/cd/MAG/9501005.TIF" },
        { "/", "MAG/1.TIF", "/MAG/1.TIF" },
        { "/media/cd//", "//MAG/1.TIF", "/media/cd/MAG/1.TIF" },
        { "/media/cd/", "", "/media/cd/" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DrivePath(c.root, c.relative), c.expected) << c.root << " " << c.relative;
}

TEST(VolumeChangeTest, ADiscMountedWhileDetectingJoinsTheListAndConcernsIt)
{
    MemoryRegistry registry;
    FakeVolumes volumes;
    volumes.cdRoots = { "/media/cd1/" };
    BuildCdDriveList(registry, volumes);

    volumes.cdRoots = { "/media/cd1/", "/media/MAG_1995/" };
    EXPECT_TRUE(HandleVolumeChange(registry, volumes, { "/media/MAG_1995/" }, {}));
    EXPECT_EQ(CdDrives().Roots(), volumes.cdRoots);

    volumes.cdRoots = { "/media/MAG_1995/" };
    // The root that went is absent from the new roots, so comparing the change with the rebuilt
    // list alone would miss it.
    EXPECT_TRUE(HandleVolumeChange(registry, volumes, {}, { "/media/cd1/" }));
    EXPECT_EQ(CdDrives().Roots(), volumes.cdRoots);
}

TEST(VolumeChangeTest, OtherVolumesLeaveTheListAndItsCurrentDriveAlone)
{
    MemoryRegistry registry;
    FakeVolumes volumes;
    volumes.cdRoots = { "/media/cd1/", "/media/cd2/" };
    BuildCdDriveList(registry, volumes);
    CdDrives().NextCdDrive(true);
    // This makes the second drive current, so a rebuild that went back to the first would show.
    CdDrives().NextCdDrive(false);
    EXPECT_FALSE(HandleVolumeChange(registry, volumes, { "/media/usb/" }, { "/mnt/backup/" }));
    EXPECT_EQ(CurrentCdDrive(), QString("/media/cd2/"));
}

TEST(VolumeChangeTest, TheFixedDriveIsConcernedWhenADiscComesOrGoesThere)
{
    MemoryRegistry registry;
    registry.WriteDword(Hive::LocalMachine, ScribKey(), kAutoCD.name, 0);
    registry.WriteString(Hive::LocalMachine, ScribKey(), kCD.name, "/media/cdrom/");
    FakeVolumes volumes;
    volumes.cdRoots = { "/media/other/" };
    BuildCdDriveList(registry, volumes);
    // The change is reported without the closing slash and still matches the stored
    // "/media/cdrom/".
    EXPECT_TRUE(HandleVolumeChange(registry, volumes, { "/media/cdrom" }, {}));
    // With detection off, a disc in a detected root does not concern the list, which holds the
    // fixed drive alone.
    EXPECT_FALSE(HandleVolumeChange(registry, volumes, { "/media/other/" }, {}));
    EXPECT_EQ(CdDrives().Roots(), QStringList { "/media/cdrom/" });
}
