// Finding a year's disc and asking for it: the page-display rule (owned discs only) and the
// printing rule (any disc), with the answers scripted through the prompt interface.

#include "cd_drive_list.h"
#include "db_fixture.h"
#include "disc_prompt.h"
#include "fake_volumes.h"
#include "memory_registry.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "volumes.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Runs the display and printing lookups for one publication against fake drives, with the answers
// to the boxes queued beforehand. A lookup searches the drives for the label of the year's disc,
// may ask when none matches, and searches again after Ok, so a test queues one answer for each box
// it expects. The drive list is program-wide and built by the fixture: a test that changes the
// roots must build it again, while changed labels are seen at the next look.
enum class Use { Display, Printing };

class DiscPromptTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The roots must be set before BuildCdDriveList reads them. No labels are given, so
        // neither drive matches a disc until a test adds one.
        volumes.cdRoots = { "/media/a/", "/media/b/" };
        pub = &AddPublication("MAG.DAT", SmallSpec());
        BuildCdDriveList(registry, volumes);
    }
    std::optional<QString> Run(Use use, int year)
    {
        // The hook appends to busy, which keeps growing over the calls of one test.
        DiscLookup lookup { registry, volumes, prompt, [this](bool on) { busy.push_back(on); } };
        return use == Use::Display ? DriveForDisplay(*pub, year, lookup) : DriveForPrinting(*pub, year, lookup);
    }

    // Points to the publication that AddPublication returned by reference; the fixture does not
    // delete it.
    Publication *pub = nullptr;
    MemoryRegistry registry;
    FakeVolumes volumes;
    RecordingPrompt prompt;
    std::vector<bool> busy;
};

TEST_F(DiscPromptTest, WhoIsAskedForAMissingDisc)
{
    struct Case {
        const char *name;
        Use use;
        std::optional<std::uint32_t> promptCD; // none: missing, counts as 1
        bool owned;
        bool asked; // one box, answered Cancel
        bool drive; // a drive comes back
    };
    // No drive has a label, so the disc is missing in every row. Ownership matters for display
    // only; with prompting off, both uses settle for the current drive without a box.
    const Case cases[] = {
        { "display, owned, prompting by default", Use::Display, std::nullopt, true, true, false },
        { "display, owned, prompting on", Use::Display, 1u, true, true, false },
        { "display, not owned: never asked, no path", Use::Display, 1u, false, false, false },
        { "display, prompting off: the current drive", Use::Display, 0u, true, false, true },
        { "printing, not owned: asked all the same", Use::Printing, 1u, false, true, false },
        { "printing, prompting by default", Use::Printing, std::nullopt, true, true, false },
        { "printing, prompting off: the current drive", Use::Printing, 0u, false, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompt.Clear();
        // The registry is shared by the rows, so the previous row's value must go before a row
        // that expects it missing.
        registry.DeleteValue(Hive::CurrentUser, RegistryValues::ScribKey(), RegistryValues::kPromptCD.name);
        if (c.promptCD)
            registry.WriteDword(
                Hive::CurrentUser, RegistryValues::ScribKey(), RegistryValues::kPromptCD.name, *c.promptCD);
        pub->SetDiskPresent(1995, c.owned);
        prompt.SetNextAnswer(PromptAnswer::Cancel);
        const std::optional<QString> drive = Run(c.use, 1995);
        // Stops the test on a mismatch, because front() below needs one request.
        ASSERT_EQ(prompt.Requests().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const PromptRequest &r = prompt.Requests().front();
            EXPECT_EQ(r.caption, "Scrib");
            EXPECT_EQ(r.text, "Insert the CD-ROM labeled:\r\nMAG_1995");
            EXPECT_EQ(r.buttons, PromptButtons::OkCancel);
            EXPECT_EQ(r.icon, PromptIcon::Information);
            EXPECT_EQ(r.owner, nullptr);
        }
        EXPECT_EQ(drive.has_value(), c.drive);
        if (c.drive) {
            EXPECT_EQ(*drive, CurrentCdDrive());
        }
    }
}

TEST_F(DiscPromptTest, OkLooksAgainUntilTheDiscIsThere)
{
    for (Use use : { Use::Display, Use::Printing }) {
        SCOPED_TRACE(use == Use::Display ? "display" : "printing");
        prompt.Clear();
        // The round before left the disc in /media/b/; with that label still there, printing would
        // find it without a box.
        volumes.labels.clear();
        pub->SetDiskPresent(1995, true);
        prompt.SetNextAnswer(PromptAnswer::Ok);
        prompt.SetNextAnswer(PromptAnswer::Ok);
        // The disc shows up in the second drive after the second box.
        int boxes = 0;
        // The order is look, box, look, box, look: two requests are recorded only by the third
        // look, which then finds the disc. The counter makes the hook set the label once a round,
        // in lower case to show that case is ignored.
        volumes.onLook = [&](int) {
            if (prompt.Requests().size() == 2 && boxes++ == 0)
                volumes.labels["/media/b/"] = "mag_1995";
        };
        EXPECT_EQ(Run(use, 1995), QString("/media/b/"));
        EXPECT_EQ(prompt.Requests().size(), 2u);
        EXPECT_EQ(CurrentCdDrive(), QString("/media/b/"));
        // The hook holds a reference to boxes, which ends with this round, while volumes lives on.
        volumes.onLook = nullptr;
    }
    // Each look at the drives is wrapped in the busy hook.
    ASSERT_FALSE(busy.empty());
    // Entries from both rounds must alternate from the start: true at 0, false at 1, true at 2.
    // Nested looks would put two true entries side by side.
    for (std::size_t i = 0; i < busy.size(); ++i)
        EXPECT_EQ(busy[i], i % 2 == 0);
}

TEST_F(DiscPromptTest, AFoundDiscIsNeverAskedFor)
{
    volumes.labels["/media/b/"] = "MAG_1994";
    pub->SetDiskPresent(1994, true);
    EXPECT_EQ(Run(Use::Display, 1994), QString("/media/b/"));
    EXPECT_EQ(Run(Use::Printing, 1994), QString("/media/b/"));
    EXPECT_TRUE(prompt.Requests().empty());
}

TEST_F(DiscPromptTest, AYearWithoutADiscGivesNoPathWhilePrompting)
{
    // 1990 has no disc label: on no disc, so never asked for, on screen or when printing, and
    // never found on a drive without a label.
    volumes.labels["/media/b/"] = "";
    for (Use use : { Use::Display, Use::Printing }) {
        SCOPED_TRACE(use == Use::Display ? "display" : "printing");
        // The first round ends with the value at 0, which would turn prompting off for the second.
        registry.DeleteValue(Hive::CurrentUser, RegistryValues::ScribKey(), RegistryValues::kPromptCD.name);
        prompt.Clear();
        prompt.SetNextAnswer(PromptAnswer::Cancel);
        EXPECT_FALSE(Run(use, 1990));
        EXPECT_TRUE(prompt.Requests().empty());
        registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), RegistryValues::kPromptCD.name, 0);
        // Building again makes the first drive current, whatever the lookup above did to it.
        BuildCdDriveList(registry, volumes);
        EXPECT_EQ(Run(use, 1990), QString("/media/a/")) << "the current drive, not the one without a label";
    }
}

TEST_F(DiscPromptTest, NoDriveAtAllGivesNoPathEvenWithPromptingOff)
{
    volumes.cdRoots.clear();
    BuildCdDriveList(registry, volumes);
    // The fallback with prompting off is the current drive, and an empty list has none.
    registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), RegistryValues::kPromptCD.name, 0);
    EXPECT_FALSE(Run(Use::Display, 1995));
    EXPECT_FALSE(Run(Use::Printing, 1995));
}

} // namespace
