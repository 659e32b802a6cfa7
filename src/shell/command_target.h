#pragma once
// CommandTarget: a window or object that handles commands of the main window. Commands travel
// from the focused window inside the navigator pane (or the pane itself) up through its parents
// to the frame and then to the application; the first target that has a handler takes it.

#include <optional>

struct CommandState {
    bool enabled = false;
    std::optional<bool> checked; ///< none: the item carries no check mark rule
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    /// Carries out `id`; false when this target has no handler for it.
    virtual bool ProcessCommand(int id) = 0;
    /// Fills in the state of `id`; false when this target has no handler (and so no rule).
    virtual bool QueryCommand(int id, CommandState &state) = 0;
};
