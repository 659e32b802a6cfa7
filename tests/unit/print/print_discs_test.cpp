// The printing rule for finding a disc: "PromptCD" read on every attempt, the box until the
// disc is found or the user cancels, and never a question with prompting off.

#include "cd_drive_list.h"
#include "memory_registry.h"
#include "print_discs.h"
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
    EXPECT_FALSE(discs.FindDiscForPrinting(QStringLiteral("MAG_1995")));
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].caption, QStringLiteral("Scrib"));
    EXPECT_EQ(prompt.requests[0].text, QStringLiteral("Insert the CD-ROM labeled:\r\nMAG_1995"));
    EXPECT_EQ(prompt.requests[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(discs.PrintRoot(), QStringLiteral("/media/a/"));

    // The user puts the disc in and presses OK: found (ignoring case) and made current.
    prompt.requests.clear();
    prompt.answer = PromptAnswer::Ok;
    prompt.onAsk = [&volumes] { volumes.second = QStringLiteral("mag_1995"); };
    EXPECT_TRUE(discs.FindDiscForPrinting(QStringLiteral("MAG_1995")));
    EXPECT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(discs.PrintRoot(), QStringLiteral("/media/b/"));

    // Already there: no question.
    prompt.requests.clear();
    EXPECT_TRUE(discs.FindDiscForPrinting(QStringLiteral("MAG_1995")));
    EXPECT_TRUE(prompt.requests.empty());
}

TEST(PrintDiscs, PromptingOffPrintsFromTheCurrentDriveWithoutAsking)
{
    TwoDrives volumes;
    MemoryRegistry registry;
    registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), QLatin1String(RegistryValues::kPromptCD), 0);
    CdDriveList drives(volumes.CdRomRoots());
    DiscPrompt prompt;
    CdPrintDiscs discs(drives, volumes, registry, prompt);
    EXPECT_TRUE(discs.FindDiscForPrinting(QStringLiteral("MAG_1995")));
    EXPECT_TRUE(prompt.requests.empty());
    EXPECT_EQ(discs.PrintRoot(), QStringLiteral("/media/a/"));

    // Switched off while the box is up: the next attempt goes on without asking again.
    registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), QLatin1String(RegistryValues::kPromptCD), 1);
    prompt.answer = PromptAnswer::Ok;
    prompt.onAsk = [&registry] {
        registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), QLatin1String(RegistryValues::kPromptCD), 0);
    };
    EXPECT_TRUE(discs.FindDiscForPrinting(QStringLiteral("MAG_1995")));
    EXPECT_EQ(prompt.requests.size(), 1u);
}

} // namespace
