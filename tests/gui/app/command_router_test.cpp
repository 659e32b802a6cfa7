// The routing of commands along fake targets: the first target with a handler takes a command
// and the ones after it never see it; the state comes from the first target with a rule; keys
// go to the key target first and do nothing while their menu item is gray.

#include "command_ids.h"
#include "command_router.h"

#include <QTest>

#include <map>
#include <vector>

namespace {
// One rule map answers both questions: a target handles exactly the commands it has a state for.
// It also runs a command whose rule is off, so when a gray command does not run, it was the router
// that held it back.
class FakeTarget : public CommandTarget {
public:
    explicit FakeTarget(std::map<int, CommandState> rules)
        : m_rules(std::move(rules))
    {
    }
    bool ProcessCommand(int id) override
    {
        if (!m_rules.contains(id))
            return false;
        ran.push_back(id);
        return true;
    }
    // Without a rule `state` is left untouched, and the false sends the router on to the next
    // target.
    bool QueryCommand(int id, CommandState &state) override
    {
        const auto rule = m_rules.find(id);
        if (rule == m_rules.end())
            return false;
        state = rule->second;
        return true;
    }
    // The commands taken, in order; a target that was passed over stays empty.
    std::vector<int> ran;

private:
    std::map<int, CommandState> m_rules;
};

// An empty second value means that the command has no check mark at all, which is not the same as
// being unchecked.
const CommandState kOn { true, std::nullopt };
const CommandState kOff { false, std::nullopt };
const CommandState kChecked { true, true };
} // namespace

class CommandRouterTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstTargetWithAHandlerTakesTheCommand()
    {
        FakeTarget focused({ { Cmd::ZoomIn, kOn } });
        FakeTarget frame({ { Cmd::ZoomIn, kOn }, { Cmd::About, kOn } });
        const CommandRouter router([&] { return std::vector<CommandTarget *> { &focused, &frame }; });
        QVERIFY(router.Send(Cmd::ZoomIn));
        QVERIFY(router.Send(Cmd::About));
        QVERIFY(!router.Send(Cmd::Print)); // nobody's
        QCOMPARE(focused.ran, std::vector<int> { Cmd::ZoomIn });
        // ZoomIn is missing here although the frame has a rule for it, because the focused target
        // took it first.
        QCOMPARE(frame.ran, std::vector<int> { Cmd::About });
    }

    void theStateComesFromTheFirstRuleAndIsGrayWithoutOne()
    {
        FakeTarget focused({ { Cmd::TwoPages, kChecked } });
        FakeTarget frame({ { Cmd::TwoPages, kOff }, { Cmd::Invert, kOff } });
        const CommandRouter router([&] { return std::vector<CommandTarget *> { &focused, &frame }; });
        // The two rules disagree on purpose: the frame's kOff would make the command gray, so an
        // enabled, checked result can only be the focused target's.
        const CommandState twoPages = router.Query(Cmd::TwoPages);
        QVERIFY(twoPages.enabled);
        QCOMPARE(twoPages.checked, std::optional<bool>(true));
        QVERIFY(!router.Query(Cmd::Invert).enabled);
        // Invert is gray by a rule, Print because no target has one; the router then answers with
        // a disabled state without a check mark.
        const CommandState none = router.Query(Cmd::Print);
        QVERIFY(!none.enabled);
        QVERIFY(!none.checked.has_value());
    }

    void theChainIsAskedAfreshForEachCommand()
    {
        FakeTarget first({ { Cmd::NextPage, kOn } });
        FakeTarget second({ { Cmd::NextPage, kOn } });
        CommandTarget *focus = &first;
        // `focus` is captured by reference, so the changed pointer counts only if the router calls
        // this function again for the second command.
        const CommandRouter router([&] { return std::vector<CommandTarget *> { focus }; });
        router.Send(Cmd::NextPage);
        focus = &second;
        router.Send(Cmd::NextPage);
        QCOMPARE(first.ran.size(), std::size_t { 1 });
        QCOMPARE(second.ran.size(), std::size_t { 1 });
    }

    void aKeyGoesToTheKeyTargetFirst()
    {
        FakeTarget edit({ { Cmd::EditCopy, kOn } });
        FakeTarget pane({ { Cmd::EditCopy, kOn }, { Cmd::EditPaste, kOn } });
        // The edit field is given apart from the chain, as the key target, and the chain holds
        // only the pane. Both handle EditCopy, so the order decides who gets it.
        const CommandRouter router([&] { return std::vector<CommandTarget *> { &pane }; }, &edit);
        router.Execute(Cmd::EditCopy);
        router.Execute(Cmd::EditPaste); // not the edit field's: on along the chain
        QCOMPARE(edit.ran, std::vector<int> { Cmd::EditCopy });
        QCOMPARE(pane.ran, std::vector<int> { Cmd::EditPaste });
        QVERIFY(router.Query(Cmd::EditCopy).enabled);
    }

    void aKeyDoesNothingWhileItsMenuItemIsGray_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("runs");
        QTest::newRow("menu item enabled") << Cmd::NextPage << true << true;
        QTest::newRow("menu item gray") << Cmd::NextPage << false << false;
        // A command without a menu item has no gray item to respect.
        QTest::newRow("no menu item, disabled") << Cmd::EditClear << false << true;
    }
    // The handler would run the command in each row, so a count of 0 comes from Execute asking for
    // the state first. EditClear is disabled too but still runs, as it has no menu item.
    void aKeyDoesNothingWhileItsMenuItemIsGray()
    {
        QFETCH(int, command);
        QFETCH(bool, enabled);
        QFETCH(bool, runs);
        FakeTarget handler({ { command, enabled ? kOn : kOff } });
        const CommandRouter router([&] { return std::vector<CommandTarget *> { &handler }; });
        router.Execute(command);
        QCOMPARE(handler.ran.size(), std::size_t { runs ? 1U : 0U });
    }
};

// Routing needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(CommandRouterTest)
#include "command_router_test.moc"
