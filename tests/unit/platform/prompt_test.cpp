// The prompt seam: recorded requests, queued answers, and the program-wide prompt.

#include "recording_prompt.h"

#include <gtest/gtest.h>

TEST(PromptTest, RecordingPromptAnswersFromItsQueueThenAsEscapeWould)
{
    RecordingPrompt prompt;
    // Two answers are queued for five questions, so the first two calls use up the queue and the
    // other three show the fallback.
    prompt.SetNextAnswer(PromptAnswer::Ok);
    prompt.SetNextAnswer(PromptAnswer::Ok);
    const PromptRequest insert { "Scrib", "Insert the CD-ROM labeled:\r\nMAG_1995", PromptButtons::OkCancel,
        PromptIcon::Information, nullptr };
    EXPECT_EQ(prompt.Ask(insert), PromptAnswer::Ok);
    EXPECT_EQ(prompt.Ask(insert), PromptAnswer::Ok);
    EXPECT_EQ(prompt.Ask(insert), PromptAnswer::Cancel); // queue empty: Escape
    // With the queue empty, the answer depends on the buttons offered: Cancel for OkCancel, No for
    // YesNo, and Ok where that is the one button.
    EXPECT_EQ(prompt.Ask({ "Scrib", "?", PromptButtons::YesNo }), PromptAnswer::No);
    EXPECT_EQ(prompt.Ask({ "Scrib Error", "bad", PromptButtons::Ok }), PromptAnswer::Ok);
    // Requests are recorded in the order asked, whether the answer came from the queue or from the
    // fallback, so index 4 is the last one.
    ASSERT_EQ(prompt.Requests().size(), 5u);
    EXPECT_EQ(prompt.Requests()[0].caption, "Scrib");
    EXPECT_EQ(prompt.Requests()[0].text, "Insert the CD-ROM labeled:\r\nMAG_1995");
    EXPECT_EQ(prompt.Requests()[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompt.Requests()[4].caption, "Scrib Error");
}

TEST(PromptTest, ProgramWidePromptIsTheInstalledOneForItsScope)
{
    // Both prompts are declared outside the scopes that install them, so they outlive the
    // installation and can be inspected afterwards.
    RecordingPrompt outer;
    RecordingPrompt inner;
    {
        ScopedAppPrompt useOuter(outer);
        {
            // The nested scope takes over from the outer one, and its end brings the outer prompt
            // back rather than the console prompt.
            ScopedAppPrompt useInner(inner);
            inner.SetNextAnswer(PromptAnswer::Retry);
            EXPECT_EQ(
                ShowMessage("Scrib", "inner", PromptButtons::RetryCancel, PromptIcon::Warning), PromptAnswer::Retry);
            // Beeps go into a list of their own: the inner prompt still has one request
            // afterwards.
            Beep(PromptIcon::Information);
        }
        // The answer is not needed here; the call shows which prompt receives the message once the
        // inner scope has ended.
        ShowMessage("Scrib", "outer");
        Beep();
    }
    ASSERT_EQ(inner.Requests().size(), 1u);
    EXPECT_EQ(inner.Requests()[0].icon, PromptIcon::Warning);
    EXPECT_EQ(inner.Beeps(), std::vector<PromptIcon> { PromptIcon::Information });
    ASSERT_EQ(outer.Requests().size(), 1u);
    EXPECT_EQ(outer.Requests()[0].text, "outer");
    EXPECT_EQ(outer.Beeps(), std::vector<PromptIcon> { PromptIcon::None });
    // Nothing installed: the console prompt answers at once, as Escape would.
    EXPECT_EQ(ShowMessage("Scrib", "no window yet", PromptButtons::OkCancel), PromptAnswer::Cancel);
}

// The lower layers' warnings ("Warning: Short of memory") come as the message box of searching:
// caption "Scrib", OK, no owner window.
TEST(PromptTest, ScribWarningsAreATaskModalScribBoxWithOk)
{
    RecordingPrompt prompt;
    // ShowScribWarning takes no prompt as an argument, so the recording one must be installed
    // first for the request to reach it.
    ScopedAppPrompt scoped(prompt);
    ShowScribWarning(QStringLiteral("Warning: Short of memory"));
    ASSERT_EQ(prompt.Requests().size(), 1u);
    const PromptRequest &r = prompt.Requests()[0];
    EXPECT_EQ(r.caption, "Scrib");
    EXPECT_EQ(r.text, "Warning: Short of memory");
    EXPECT_EQ(r.buttons, PromptButtons::Ok);
    EXPECT_EQ(r.owner, nullptr);
}
