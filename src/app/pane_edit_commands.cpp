/*
 * Applies the edit commands to the line edit that has the keyboard focus, provided it lies inside
 * the pane. Running and querying a command share the same two tests, so they claim a command under
 * the same conditions; false leaves it unclaimed.
 */
#include "pane_edit_commands.h"

#include "command_ids.h"

#include <QApplication>
#include <QLineEdit>

#include <utility>

namespace {
bool IsEditCommand(int id)
{
    return id == Cmd::EditUndo || id == Cmd::EditCut || id == Cmd::EditCopy || id == Cmd::EditPaste
        || id == Cmd::EditClear;
}
} // namespace

PaneEditCommands::PaneEditCommands(std::function<QWidget *()> pane)
    : m_pane(std::move(pane))
{
}

QLineEdit *PaneEditCommands::FocusedEdit() const
{
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // Asked for on every call, since the function may give null.
    QWidget *pane = m_pane();
    return edit && pane && pane->isAncestorOf(edit) ? edit : nullptr;
}

bool PaneEditCommands::ProcessCommand(int id)
{
    QLineEdit *edit = IsEditCommand(id) ? FocusedEdit() : nullptr;
    if (!edit)
        return false;
    switch (id) {
    case Cmd::EditUndo:
        edit->undo();
        break;
    case Cmd::EditCut:
        edit->cut();
        break;
    case Cmd::EditCopy:
        edit->copy();
        break;
    case Cmd::EditPaste:
        edit->paste();
        break;
    case Cmd::EditClear:
        // del() removes the selection, or the character right of the cursor when nothing is
        // selected.
        edit->del();
        break;
    }
    return true;
}

bool PaneEditCommands::QueryCommand(int id, CommandState &state)
{
    QLineEdit *edit = IsEditCommand(id) ? FocusedEdit() : nullptr;
    if (!edit)
        return false;
    // Paste depends only on the field being writable; the clipboard is not looked at.
    state.enabled = id == Cmd::EditUndo ? edit->isUndoAvailable()
        : id == Cmd::EditPaste          ? !edit->isReadOnly()
                                        : edit->hasSelectedText();
    return true;
}
