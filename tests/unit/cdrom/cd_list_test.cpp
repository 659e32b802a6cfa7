// The disk registry: which discs are owned after loading the settings, what saving writes, and
// settings that are damaged.

#include "catalogue.h"
#include "cd_list.h"
#include "db_fixture.h"
#include "ini_registry.h"
#include "memory_registry.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

MasterSpec YearsSpec()
{
    MasterSpec s = SmallSpec(); // MAG_1994, MAG_1995
    s.disks.push_back({ 1996, "MAG_1995" }); // 1995 and 1996 share a disc
    s.disks.push_back({ 1997, "BAD/LABEL" }); // cannot name a setting
    return s;
}

// Assigns the disk table instead of adding to it, so year 0 is the only entry. Such a disc answers
// for other years too: the restart test sets the flag of year 0 and then finds 1995 present as
// well.
MasterSpec AllYearsSpec()
{
    MasterSpec s = SmallSpec();
    s.shortName = "ONE";
    s.disks = { { 0, "ONE_ALL" } };
    return s;
}

class CDListTest : public DatabaseTest {
protected:
    // The lists refer to publications by address, as the checks on GetPublication() show, so they
    // go first, while the base fixture has not yet torn anything down.
    void TearDown() override
    {
        DeleteAllDiskLists();
        DatabaseTest::TearDown();
    }
};

// Ownership hangs on a value of that name existing, whatever its type or data: even DWORD 0 and
// the string "no" count as owned. Key and label match in any case, but the hive and the
// publication's key must be the right ones.
TEST_F(CDListTest, AnyValueNamedByTheLabelMarksTheDiscOwned)
{
    struct Case {
        const char *name;
        Hive hive;
        const char *key;
        const char *label;
        QVariant value;
        bool owned1995;
    };
    const Case cases[] = {
        { "DWORD 1", Hive::LocalMachine, "MAG/Disks", "MAG_1995", QVariant(1u), true },
        { "DWORD 0 exists too", Hive::LocalMachine, "MAG/Disks", "MAG_1995", QVariant(0u), true },
        { "a string", Hive::LocalMachine, "MAG/Disks", "MAG_1995", QVariant(QStringLiteral("no")), true },
        { "another type", Hive::LocalMachine, "MAG/Disks", "MAG_1995", QVariant(QRect(1, 2, 3, 4)), true },
        { "the label in other case", Hive::LocalMachine, "mag/disks", "mag_1995", QVariant(1u), true },
        { "the current user's hive", Hive::CurrentUser, "MAG/Disks", "MAG_1995", QVariant(1u), false },
        { "another publication's key", Hive::LocalMachine, "ZZZ/Disks", "MAG_1995", QVariant(1u), false },
        { "another label", Hive::LocalMachine, "MAG/Disks", "MAG_1994X", QVariant(1u), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Catalogue::Instance().Clear();
        DeleteAllDiskLists();
        Publication &pub = AddPublication("MAG.DAT", YearsSpec());
        // Starts from the opposite of the expected result. For "DWORD 1" the flag is false and
        // must turn true; for "another label" it is true and must turn false, so a load that left
        // the flag alone would fail every row.
        pub.SetDiskPresent(1995, !c.owned1995); // loading sets the flag either way
        MemoryRegistry registry;
        registry.SetRaw(c.hive, c.key, c.label, c.value);
        CDList::Create(pub, registry);
        EXPECT_EQ(pub.IsDiskPresent(1995), c.owned1995);
        EXPECT_EQ(pub.IsDiskPresent(1996), c.owned1995) << "the shared disc";
        // Counts most in the "another label" row: MAG_1994X begins with the label of 1994 but must
        // not be taken for it.
        EXPECT_FALSE(pub.IsDiskPresent(1994));
        ASSERT_EQ(DiskLists().size(), 1u);
        EXPECT_EQ(&DiskLists().front()->GetPublication(), &pub);
    }
}

TEST_F(CDListTest, ListsKeepCreationOrderUntilDeleted)
{
    MemoryRegistry registry;
    Publication &a = AddPublication("MAG.DAT", SmallSpec());
    Publication &b = AddPublication("ONE.DAT", AllYearsSpec());
    CDList::Create(a, registry);
    CDList::Create(b, registry);
    ASSERT_EQ(DiskLists().size(), 2u);
    EXPECT_EQ(&DiskLists()[0]->GetPublication(), &a);
    EXPECT_EQ(&DiskLists()[1]->GetPublication(), &b);
    DeleteAllDiskLists();
    EXPECT_TRUE(DiskLists().empty());
}

TEST_F(CDListTest, SavingWritesOneValuePerOwnedLabelAndRemovesTheOthers)
{
    MemoryRegistry registry;
    registry.WriteDword(Hive::LocalMachine, "MAG/Disks", "MAG_1994", 1); // owned before, given up now
    registry.WriteDword(Hive::LocalMachine, "MAG/Disks", "OLD_DISC", 1); // no year's label: kept
    Publication &pub = AddPublication("MAG.DAT", YearsSpec());
    CDList::Create(pub, registry);
    // The flags are set after Create, which overwrites them from the registry: it has just marked
    // 1994 owned because of the value stored above.
    pub.SetDiskPresent(1994, false);
    pub.SetDiskPresent(1995, true);
    pub.SetDiskPresent(1996, true);
    pub.SetDiskPresent(1997, true);
    // False reports the one label that failed, yet the rest of the save stands. Of the three years
    // flagged, 1995 and 1996 give the single value MAG_1995 and 1997 gives none, while the value
    // of 1994 is removed.
    EXPECT_FALSE(SaveDiskPresence(registry)) << "the label with a '/' cannot be stored";
    QStringList names = registry.ValueNames(Hive::LocalMachine, "MAG/Disks");
    names.sort();
    EXPECT_EQ(names, (QStringList { "MAG_1995", "OLD_DISC" }));
    EXPECT_EQ(registry.ReadDword(Hive::LocalMachine, "MAG/Disks", "MAG_1995"), 1u);
}

TEST_F(CDListTest, AnAllYearsDiscMarkedOwnedSurvivesARestart)
{
    QTemporaryDir config;
    {
        // The inner block ends the first registry's life before the second one opens the same
        // folder, so the flag can come back only through what was stored there.
        IniRegistry registry(config.path());
        Publication &pub = AddPublication("ONE.DAT", AllYearsSpec());
        CDList::Create(pub, registry);
        EXPECT_FALSE(pub.IsDiskPresent(0));
        pub.SetDiskPresent(0, true);
        EXPECT_TRUE(SaveDiskPresence(registry));
    }
    Catalogue::Instance().Clear();
    DeleteAllDiskLists();
    IniRegistry registry(config.path());
    Publication &again = AddPublication("ONE.DAT", AllYearsSpec());
    CDList::Create(again, registry);
    EXPECT_TRUE(again.IsDiskPresent(0));
    EXPECT_TRUE(again.IsDiskPresent(1995));
    EXPECT_EQ(registry.ValueNames(Hive::LocalMachine, "ONE/Disks"), QStringList { "ONE_ALL" });
}

TEST_F(CDListTest, DamagedSettingsLeaveEveryDiscUnownedWithoutFailing)
{
    const char *const damaged[] = {
        "[MAG/Disks]\nMAG_1995\n", // a line without '='
        "[MAG/Disks\nMAG_1995=1\n", // an open section
        "[MAG/Disks]\nMAG_1995=\x01\n", // a control character
        "\xff\xfe[MAG/Disks]\nMAG_1995=1\n", // not UTF-8
    };
    for (const char *text : damaged) {
        SCOPED_TRACE(text);
        QTemporaryDir config;
        QFile file(QDir(config.path()).filePath("machine.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        Catalogue::Instance().Clear();
        IniRegistry registry(config.path());
        Publication &pub = AddPublication("MAG.DAT", SmallSpec());
        // Set beforehand so that the load has to clear it: unreadable settings count as no value,
        // not as a reason to keep the old flag.
        pub.SetDiskPresent(1995, true);
        CDList::Create(pub, registry);
        EXPECT_FALSE(pub.IsDiskPresent(1995));
    }
}

} // namespace
