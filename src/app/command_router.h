#pragma once
// CommandRouter: carries a command along the targets that may handle it (the focused window of
// the navigator pane up through its parents, the frame, the application) and asks them for its
// enable and check state the same way. Accelerator keys go to the key target first (the focused
// edit field's Undo, Cut, Copy, Paste and Clear) and do nothing while the command's menu item
// is gray. It knows no widget, so tests drive it with fake targets.

#include "command_target.h"

#include <functional>
#include <vector>

class CommandRouter {
public:
    /// The targets of a command, first to last; asked afresh for each command.
    using Chain = std::function<std::vector<CommandTarget *>()>;

    explicit CommandRouter(Chain chain, CommandTarget *keyTarget = nullptr);

    /// Routes `id` along the chain; false when no target took it.
    bool Send(int id) const;
    /// A command from an accelerator key.
    void Execute(int id) const;
    /// The state of `id` by the first target with a rule for it; disabled when none has one.
    CommandState Query(int id) const;

private:
    Chain m_chain;
    CommandTarget *m_keyTarget;
};
