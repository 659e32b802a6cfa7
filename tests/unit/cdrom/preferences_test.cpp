// What the preferences pages read and store: the Search options and enabled publications, the
// disc rows and their owned flags, the drive settings and the drive list they make.

#include "catalogue.h"
#include "cd_drive_list.h"
#include "db_fixture.h"
#include "fake_volumes.h"
#include "memory_registry.h"
#include "preferences.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "volumes.h"

#include <gtest/gtest.h>

using namespace RegistryValues;

namespace {

// Loads preferences into plain values, edits them as a page would, confirms them, and checks what
// reached the registry, the publications and the drive list. The publications are added through
// the database fixture before the rows are made, and the confirm calls carry the row flags back to
// them. The drive settings go one step further: confirming them also rebuilds the program-wide
// drive list, so that list must be built before the settings are first loaded.
MasterSpec SharedLabelSpec()
{
    MasterSpec s = SmallSpec(); // MAG_1994, MAG_1995
    s.disks.push_back({ 1996, "mag_1995" }); // one disc for 1995 and 1996, spelt in other case
    return s;
}

// Year 0 stands for all years, so this single entry replaces the yearly discs of the small spec.
// The other short name keeps the stored discs under ONE/Disks, apart from MAG/Disks.
MasterSpec AllYearsSpec()
{
    MasterSpec s = SmallSpec();
    s.shortName = "ONE";
    s.title = "One Disc";
    s.disks = { { 0, "ONE_ALL" } };
    return s;
}

class PreferencesTest : public DatabaseTest { };

TEST_F(PreferencesTest, SearchOptionsAreWrittenEvenWhenNoPublicationIsSelected)
{
    MemoryRegistry registry;
    // The stored value has the opposite sense of the option: 7, like 1, means no automatic
    // display, and confirming the option as true writes 0.
    registry.WriteDword(Hive::CurrentUser, ScribKey(), kNoAutoResults.name, 7);
    Publication &mag = AddPublication("MAG.DAT", SmallSpec());
    mag.Enabled = true;
    SearchPrefs prefs = LoadSearchPrefs(registry);
    EXPECT_FALSE(prefs.findOnlyViewable);
    EXPECT_FALSE(prefs.autoDisplayResults);
    ASSERT_EQ(prefs.rows.size(), 1u);
    EXPECT_EQ(prefs.rows[0].title, "Monthly Antenna Gazette");
    EXPECT_TRUE(prefs.rows[0].checked);

    RecordingPrompt prompt;
    prefs.findOnlyViewable = true;
    prefs.autoDisplayResults = true;
    prefs.rows[0].checked = false;
    // The only row is unticked, so the result is false and a box appears, yet both options and the
    // cleared Enabled flag are stored all the same.
    EXPECT_FALSE(ConfirmSearchPrefs(registry, prefs, prompt, nullptr));
    ASSERT_EQ(prompt.Requests().size(), 1u);
    EXPECT_EQ(prompt.Requests()[0].text, "At least one publication must be selected\r\nin the Search tab.");
    EXPECT_EQ(prompt.Requests()[0].icon, PromptIcon::Warning);
    EXPECT_EQ(registry.ReadDword(Hive::CurrentUser, ScribKey(), kSearchAvailable.name), 1u);
    EXPECT_EQ(registry.ReadDword(Hive::CurrentUser, ScribKey(), kNoAutoResults.name), 0u);
    EXPECT_FALSE(mag.Enabled);

    prefs.rows[0].checked = true;
    EXPECT_TRUE(ConfirmSearchPrefs(registry, prefs, prompt, nullptr));
    EXPECT_TRUE(mag.Enabled);
    // Still the one request from the first attempt: the accepted one shows no box.
    EXPECT_EQ(prompt.Requests().size(), 1u);
}

TEST_F(PreferencesTest, ASharedLabelIsOneRowAndOwnsEveryYearItHolds)
{
    MemoryRegistry registry;
    Publication &mag = AddPublication("MAG.DAT", SharedLabelSpec());
    Publication &one = AddPublication("ONE.DAT", AllYearsSpec());
    mag.SetDiskPresent(1994, true);
    std::vector<CDROM> rows = MakeCdRomRows();
    // MAG lists three years, but "MAG_1995" and "mag_1995" differ only in case and share a row;
    // two rows for MAG and one for ONE make three.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(CdRomRowText(rows[0]), "MAG - MAG_1994");
    EXPECT_TRUE(rows[0].Owned);
    EXPECT_EQ(CdRomRowText(rows[1]), "MAG - MAG_1995");
    EXPECT_EQ(CdRomRowText(rows[2]), "ONE - ONE_ALL") << "one row for the disc of all years";

    rows[0].Owned = false;
    rows[1].Owned = true;
    rows[2].Owned = true;
    EXPECT_TRUE(ConfirmCdRomRows(rows, registry));
    EXPECT_FALSE(mag.IsDiskPresent(1994));
    EXPECT_TRUE(mag.IsDiskPresent(1995));
    // The one ticked row covers 1996 too, though that year spells the label differently.
    EXPECT_TRUE(mag.IsDiskPresent(1996));
    EXPECT_TRUE(one.IsDiskPresent(0));
    // One value is stored for each owned label, in the spelling of the row; the unticked MAG_1994
    // has none.
    EXPECT_EQ(registry.ValueNames(Hive::LocalMachine, "MAG/Disks"), QStringList { "MAG_1995" });
    EXPECT_EQ(registry.ValueNames(Hive::LocalMachine, "ONE/Disks"), QStringList { "ONE_ALL" });
}

TEST_F(PreferencesTest, TheDriveSettingsMakeTheDriveList)
{
    MemoryRegistry registry;
    FakeVolumes volumes;
    // cdRoots is what detection finds, while allRoots is what the page offers to choose from.
    volumes.cdRoots = { "/media/cd/", "/discs/MAG_1995/" };
    volumes.allRoots = { "/media/cd/", "/", "/home/", "/discs/MAG_1995/" };
    BuildCdDriveList(registry, volumes);
    MiscPrefs prefs = LoadMiscPrefs(registry, volumes);
    EXPECT_EQ(prefs.drives, (QStringList { "/", "/discs/MAG_1995/", "/home/", "/media/cd/" })) << "all drives, sorted";
    // The selection is the current drive, the first detected one, and not the first of the sorted
    // choices.
    EXPECT_EQ(prefs.selected, QString("/media/cd/"));
    EXPECT_TRUE(prefs.autoDetect);
    EXPECT_TRUE(prefs.promptForCd);

    // Detection on: the chosen drive is not stored.
    prefs.selected = "/discs/MAG_1995/";
    prefs.promptForCd = false;
    ConfirmMiscPrefs(registry, volumes, prefs);
    EXPECT_FALSE(registry.HasValue(Hive::LocalMachine, ScribKey(), kCD.name));
    EXPECT_EQ(registry.ReadDword(Hive::CurrentUser, ScribKey(), kPromptCD.name), 0u);
    EXPECT_EQ(registry.ReadDword(Hive::LocalMachine, ScribKey(), kAutoCD.name), 1u);
    // The list is still the two detected roots, although a single drive was selected.
    EXPECT_EQ(CdDrives().Count(), 2);

    // Detection off with a drive chosen: that drive alone, kept as it is spelt.
    prefs.autoDetect = false;
    ConfirmMiscPrefs(registry, volumes, prefs);
    EXPECT_EQ(registry.ReadString(Hive::LocalMachine, ScribKey(), kCD.name), QString("/discs/MAG_1995/"));
    EXPECT_EQ(CdDrives().Roots(), QStringList { "/discs/MAG_1995/" });
    EXPECT_EQ(LoadMiscPrefs(registry, volumes).selected, QString("/discs/MAG_1995/"));
}

} // namespace
