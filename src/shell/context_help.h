#pragma once
// Context help of a dialog: a right click on a control (and, where the dialog asks for it, F1
// on a control) opens the short help of the control's help context, found by its control id
// in the dialog's map; F1 elsewhere in a dialog that names a help context of its own opens that
// topic. The main window's own key handling asks WindowHelpContext before it opens the
// contents for F1.

#include <QObject>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

struct ContextHelpMap {
    std::vector<std::pair<int, int>> controls; ///< control id -> help context
    std::optional<int> windowContext; ///< F1 opens this topic (HELP_CONTEXT)
    bool f1OnControls = false; ///< F1 on a control of the map opens its short help instead
};

/// Watches `window` and its controls; the filter is a child of `window`.
void InstallContextHelp(QWidget *window, ContextHelpMap map);

/// The help context F1 opens for `focus`: that of the nearest window around it that has one.
std::optional<int> WindowHelpContext(const QWidget *focus);

/// The help context of the control under `widget` (it or its nearest parent with a control id
/// in the map), or none.
std::optional<int> ControlHelpContext(const QWidget *widget, const ContextHelpMap &map);
