// The routing of commands along fake targets: the first target with a handler takes a command
// and the ones after it never see it; the state comes from the first target with a rule; keys
// go to the key target first and do nothing while their menu item is gray.

#include "command_ids.h"
#include "command_router.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {
// Builds small target chains from fakes and checks who receives a command, whose state is reported
// and when a key is dropped. One map of rules drives each fake: an id in it counts both as handled
// and as having a state, and an id outside it is declined by both methods, which lets the router
// go on. Handled ids are appended to a public list in the order they arrive, and the tests read
// that list afterwards.
class FakeTarget : public CommandTarget {
public:
    explicit FakeTarget(std::map<int, CommandState> rules)
        : m_rules(std::move(rules))
    {
    }
    bool ProcessCommand(int id) override
    {
        // The enabled flag of the rule is ignored here, so a fake runs even a gray command when
        // asked. Any refusal seen in a test therefore comes from the router.
        if (!m_rules.contains(id))
            return false;
        ran.push_back(id);
        return true;
    }
    bool QueryCommand(int id, CommandState &state) override
    {
        const auto rule = m_rules.find(id);
        // When there is no rule, the caller's state is left untouched; only a true result means
        // that it was filled in.
        if (rule == m_rules.end())
            return false;
        state = rule->second;
        return true;
    }
    std::vector<int> ran;

private:
    std::map<int, CommandState> m_rules;
};

// The second member is an optional check mark: nullopt means the command has none, which differs
// from a mark that is present but off.
const CommandState kOn { true, std::nullopt };
const CommandState kOff { false, std::nullopt };
const CommandState kChecked { true, true };

TEST(CommandRouter, TheFirstTargetWithAHandlerTakesTheCommand)
{
    FakeTarget focused({ { Cmd::ZoomIn, kOn } });
    FakeTarget frame({ { Cmd::ZoomIn, kOn }, { Cmd::About, kOn } });
    // The order of the vector is the order of asking. The lambda captures by reference, so the
    // targets are declared before the router and outlive it.
    const CommandRouter router([&] { return std::vector<CommandTarget *> { &focused, &frame }; });
    EXPECT_TRUE(router.Send(Cmd::ZoomIn));
    EXPECT_TRUE(router.Send(Cmd::About));
    EXPECT_FALSE(router.Send(Cmd::Print)); // nobody's
    EXPECT_EQ(focused.ran, std::vector<int> { Cmd::ZoomIn });
    EXPECT_EQ(frame.ran, std::vector<int> { Cmd::About });
}

TEST(CommandRouter, TheStateComesFromTheFirstRuleAndIsGrayWithoutOne)
{
    FakeTarget focused({ { Cmd::TwoPages, kChecked } });
    FakeTarget frame({ { Cmd::TwoPages, kOff }, { Cmd::Invert, kOff } });
    const CommandRouter router([&] { return std::vector<CommandTarget *> { &focused, &frame }; });
    // Both targets have a rule for this id, with opposite enabled flags, so the result shows which
    // one answered.
    const CommandState twoPages = router.Query(Cmd::TwoPages);
    EXPECT_TRUE(twoPages.enabled);
    EXPECT_EQ(twoPages.checked, std::optional<bool>(true));
    EXPECT_FALSE(router.Query(Cmd::Invert).enabled);
    const CommandState none = router.Query(Cmd::Print);
    EXPECT_FALSE(none.enabled);
    EXPECT_FALSE(none.checked.has_value());
}

TEST(CommandRouter, TheChainIsAskedAfreshForEachCommand)
{
    FakeTarget first({ { Cmd::NextPage, kOn } });
    FakeTarget second({ { Cmd::NextPage, kOn } });
    CommandTarget *focus = &first;
    const CommandRouter router([&] { return std::vector<CommandTarget *> { focus }; });
    router.Send(Cmd::NextPage);
    // The lambda holds a reference to this pointer, so the next call sees the new target without a
    // new router.
    focus = &second;
    router.Send(Cmd::NextPage);
    EXPECT_EQ(first.ran.size(), std::size_t { 1 });
    EXPECT_EQ(second.ran.size(), std::size_t { 1 });
}

TEST(CommandRouter, AKeyGoesToTheKeyTargetFirst)
{
    FakeTarget edit({ { Cmd::EditCopy, kOn } });
    FakeTarget pane({ { Cmd::EditCopy, kOn }, { Cmd::EditPaste, kOn } });
    // The edit target is not in the chain. It is reachable only through the second constructor
    // argument.
    const CommandRouter router([&] { return std::vector<CommandTarget *> { &pane }; }, &edit);
    router.Execute(Cmd::EditCopy);
    router.Execute(Cmd::EditPaste); // not the edit field's: on along the chain
    EXPECT_EQ(edit.ran, std::vector<int> { Cmd::EditCopy });
    EXPECT_EQ(pane.ran, std::vector<int> { Cmd::EditPaste });
    EXPECT_TRUE(router.Query(Cmd::EditCopy).enabled);
}

TEST(CommandRouter, AKeyDoesNothingWhileItsMenuItemIsGray)
{
    struct Case {
        const char *name;
        int command;
        bool enabled;
        bool runs;
    };
    const Case cases[] = {
        { "menu item enabled", Cmd::NextPage, true, true },
        { "menu item gray", Cmd::NextPage, false, false },
        // A command without a menu item has no gray item to respect.
        { "no menu item, disabled", Cmd::EditClear, false, true },
    };
    for (const Case &c : cases) {
        // The handler is present even in the gray case, so an empty list proves that Execute
        // consulted the state before sending.
        FakeTarget handler({ { c.command, c.enabled ? kOn : kOff } });
        const CommandRouter router([&] { return std::vector<CommandTarget *> { &handler }; });
        router.Execute(c.command);
        EXPECT_EQ(handler.ran.size(), std::size_t { c.runs ? 1U : 0U }) << c.name;
    }
}

} // namespace
