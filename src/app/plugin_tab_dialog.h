#pragma once
// PluginTabDialog: a plug-in's tab page seen as one of the pane's own pages. Its window is made
// by the plug-in (through the plain-C dialog of the plug-in interface) with the parent the tab
// host gives, and destroyed by the host like any page's window.

#include "tab_dialog.h"

#include "scrib_plugin.h"

#include <QString>

class PluginTabDialog : public TabDialog {
public:
    /// `dialog` stays the plug-in's; `pluginPath` names it in messages.
    PluginTabDialog(ScribPluginDialog *dialog, QString pluginPath);
    ~PluginTabDialog() override;
    PluginTabDialog(const PluginTabDialog &) = delete;
    PluginTabDialog &operator=(const PluginTabDialog &) = delete;

    bool CanClose() override;

protected:
    QWidget *MakeWindow(QWidget *parent) override;

private:
    void Fail(const char *entry);

    ScribPluginDialog *m_dialog;
    QString m_path;
    bool m_failed = false;
};
