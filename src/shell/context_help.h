#pragma once
// Context help of a dialog: a right click on a control (and, where the dialog asks for it, F1
// on a control) opens the short help of the control's help context, found by its control id
// in the dialog's map. (F1 on a page of the navigator pane opens the page's own topic,
// TabDialog::HelpContext.)

#include <QObject>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

struct ContextHelpMap {
    std::vector<std::pair<int, int>> controls; ///< control id -> help context
    bool f1OnControls = false; ///< F1 on a control of the map opens its short help instead
};

/// Watches `window` and its controls; the filter is a child of `window`.
void InstallContextHelp(QWidget *window, ContextHelpMap map);

/// The help context of the control under `widget` (it or its nearest parent with a control id
/// in the map), or none.
std::optional<int> ControlHelpContext(const QWidget *widget, const ContextHelpMap &map);
