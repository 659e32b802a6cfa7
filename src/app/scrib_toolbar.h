#pragma once
// ScribToolbar: the main window's toolbar, built gadget by gadget from ToolbarGadgets(): the
// command buttons with their glyphs, blank separators of the given widths, the page-number
// field, the issue line stretched over the free width, and the full-width toggle.
//
// The page-number field and the issue line are plain widgets here that hold their place, size
// and initial state (empty, field disabled); the page navigation code takes them over through
// SetPageField/IssueLine.

#include "command_target.h"

#include <QToolBar>

#include <functional>
#include <map>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

class ScribToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit ScribToolbar(QWidget *parent = nullptr);

    /// The action of a command button (also 3018), or null.
    QAction *ButtonAction(int command) const;
    QToolButton *Button(int command) const;
    /// The gadget actions in toolbar order (buttons, separators, field, issue line, toggle).
    QList<QAction *> GadgetActions() const { return actions(); }

    QLineEdit *PageField() const { return m_pageField; }
    QLabel *IssueLine() const { return m_issueLine; }
    /// Replaces the page-number field placeholder by `field` (owned by the toolbar from now on).
    void SetPageField(QLineEdit *field);

    QAction *WidthAction() const { return ButtonAction(3018); }
    bool WidthButtonDown() const;

    /// Sets the buttons from Fit Window onward, while they are buttons, down when their
    /// command equals `viewCommand` and up otherwise.
    void SetFitGroup(int viewCommand);

    /// Applies the enable rule to every button (idle time).
    void UpdateButtons(const std::function<CommandState(int)> &query);

signals:
    /// A command button was clicked.
    void CommandClicked(int command);
    /// The full-width toggle changed its state by a click.
    void WidthToggled(bool down);
    /// The hint to show while the mouse is over a button; none when it left.
    void HintChanged(const std::optional<QString> &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddButton(int command, bool toggle);
    void AddSpace(int width);

    std::map<int, QAction *> m_buttons;
    std::map<QObject *, int> m_buttonOfWidget;
    QAction *m_pageFieldAction = nullptr;
    QLineEdit *m_pageField = nullptr;
    QLabel *m_issueLine = nullptr;
};
