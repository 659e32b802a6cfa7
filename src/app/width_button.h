#pragma once
// WidthButton: the toolbar's full-width toggle (command and glyph 3018). Each click flips it
// between up and down; the navigator pane reads its state when it lays itself out. Its tool tip
// says what a click will do.

#include <QAction>

class WidthButton : public QAction {
public:
    explicit WidthButton(QObject *parent = nullptr);

    /// "Full-width image" while up, "Show dialog window" while down.
    static QString ToolTipFor(bool down);
    /// Sets the tool tip for the present state (when it differs).
    void UpdateToolTip();
};
