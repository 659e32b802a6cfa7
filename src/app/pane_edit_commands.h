#pragma once
// PaneEditCommands: Undo, Cut, Copy, Paste and Clear of the edit field that has the focus
// inside the navigator pane. Elsewhere (the toolbar's page field included) they are not its
// own, and the routing goes on.

#include "command_target.h"

#include <functional>

class QLineEdit;
class QWidget;

class PaneEditCommands : public CommandTarget {
public:
    /// `pane` gives the navigator pane, or null.
    explicit PaneEditCommands(std::function<QWidget *()> pane);

    bool ProcessCommand(int id) override;
    bool QueryCommand(int id, CommandState &state) override;

private:
    QLineEdit *FocusedEdit() const;

    std::function<QWidget *()> m_pane;
};
