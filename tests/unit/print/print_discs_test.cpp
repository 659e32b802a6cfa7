// The viewer's side of printing: its rule for finding a disc ("PromptCD" read on every attempt,
// the box until the disc is found or the user cancels, and never a question with prompting
// off), and the printout's messages as message boxes.

#include "cd_drive_list.h"
#include "cd_print_discs.h"
#include "memory_registry.h"
#include "prompt_print_messages.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "volumes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two drives; the label of the second can change while the box is up.
class TwoDrives final : public Volumes {
public:
    QStringList CdRomRoots() const override { return { QStringLiteral("/media/a/"), QStringLiteral("/media/b/") }; }
    QStringList AllRoots() const override { return CdRomRoots(); }
    std::optional<QString> VolumeLabel(const QString &root) const override
    {
        if (root == QStringLiteral("/media/a/"))
            return QStringLiteral("OTHER");
        return second;
    }
    std::optional<QString> second;
};

// Answers the box with OK after putting the disc in, or with Cancel.
class DiscPrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest &request) override
    {
        requests.push_back(request);
        if (onAsk)
            onAsk();
        return answer;
    }
    void Beep(PromptIcon) override { }
    std::vector<PromptRequest> requests;
    std::function<void()> onAsk;
    PromptAnswer answer = PromptAnswer::Cancel;
};

TEST(PrintDiscs, AsksUntilTheDiscIsThereOrTheUserCancels)
{
    TwoDrives volumes;
    MemoryRegistry registry;
    CdDriveList drives(volumes.CdRomRoots());
    DiscPrompt prompt;
    CdPrintDiscs discs(drives, volumes, registry, prompt);

    // Missing: asked; Cancel gives up, the current drive stays.
    EXPECT_FALSE(discs.FindDiscForPrinting("MAG_1995"));
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].caption, QStringLiteral("Scrib"));
    EXPECT_EQ(prompt.requests[0].text, QStringLiteral("Insert the CD-ROM labeled:\r\nMAG_1995"));
    EXPECT_EQ(prompt.requests[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(discs.PrintRoot(), "/media/a/");

    // The user puts the disc in and presses OK: found (ignoring case) and made current.
    prompt.requests.clear();
    prompt.answer = PromptAnswer::Ok;
    prompt.onAsk = [&volumes] { volumes.second = QStringLiteral("mag_1995"); };
    EXPECT_TRUE(discs.FindDiscForPrinting("MAG_1995"));
    EXPECT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(discs.PrintRoot(), "/media/b/");

    // Already there: no question.
    prompt.requests.clear();
    EXPECT_TRUE(discs.FindDiscForPrinting("MAG_1995"));
    EXPECT_TRUE(prompt.requests.empty());
}

TEST(PrintDiscs, PromptingOffPrintsFromTheCurrentDriveWithoutAsking)
{
    TwoDrives volumes;
    MemoryRegistry registry;
    registry.WriteDword(
        Hive::CurrentUser, RegistryValues::ScribKey(), QLatin1String(RegistryValues::kPromptCD.name), 0);
    CdDriveList drives(volumes.CdRomRoots());
    DiscPrompt prompt;
    CdPrintDiscs discs(drives, volumes, registry, prompt);
    EXPECT_TRUE(discs.FindDiscForPrinting("MAG_1995"));
    EXPECT_TRUE(prompt.requests.empty());
    EXPECT_EQ(discs.PrintRoot(), "/media/a/");

    // Switched off while the box is up: the next attempt goes on without asking again.
    registry.WriteDword(
        Hive::CurrentUser, RegistryValues::ScribKey(), QLatin1String(RegistryValues::kPromptCD.name), 1);
    prompt.answer = PromptAnswer::Ok;
    prompt.onAsk = [&registry] {
        registry.WriteDword(
            Hive::CurrentUser, RegistryValues::ScribKey(), QLatin1String(RegistryValues::kPromptCD.name), 0);
    };
    EXPECT_TRUE(discs.FindDiscForPrinting("MAG_1995"));
    EXPECT_EQ(prompt.requests.size(), 1u);
}

// A year without a disc label: no drive holds it, not even one without a label, and there is
// nothing to ask for.
TEST(PrintDiscs, AYearOnNoDiscIsFoundOnNoDrive)
{
    TwoDrives volumes;
    volumes.second = QString();
    MemoryRegistry registry;
    CdDriveList drives(volumes.CdRomRoots());
    DiscPrompt prompt;
    CdPrintDiscs discs(drives, volumes, registry, prompt);
    EXPECT_FALSE(discs.FindDiscForPrinting(std::nullopt));
    EXPECT_TRUE(prompt.requests.empty());
    EXPECT_EQ(discs.PrintRoot(), "/media/a/");
}

TEST(PromptPrintMessages, EachMessageIsABoxCaptionedScribWithOk)
{
    RecordingPrompt prompt;
    PromptPrintMessages messages(prompt);
    messages.Show("The selected printer is incapable of printing the image.");
    messages.Show("/media/cd/CAF\xC3\x89/9501003.TIF: Cannot open"); // UTF-8, as file names are
    ASSERT_EQ(prompt.Requests().size(), 2u);
    for (const PromptRequest &r : prompt.Requests()) {
        EXPECT_EQ(r.caption, QStringLiteral("Scrib"));
        EXPECT_EQ(r.buttons, PromptButtons::Ok);
        EXPECT_EQ(r.icon, PromptIcon::None);
    }
    EXPECT_EQ(prompt.Requests()[0].text, QStringLiteral("The selected printer is incapable of printing the image."));
    EXPECT_EQ(prompt.Requests()[1].text, QStringLiteral("/media/cd/CAF\u00C9/9501003.TIF: Cannot open"));
}

} // namespace
