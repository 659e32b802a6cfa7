#include "plugin_tabs.h"

#include "plugin.h"
#include "plugin_tab_dialog.h"
#include "scrib_window.h"

#include "prompt.h"
#include "shell_services.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
QString Caption()
{
    return QStringLiteral("Scrib plugin error");
}

// A null text from the plug-in is passed on as an empty string; other text is read as UTF-8.
void SetStatusFromPlugin(const char *text)
{
    SetStatusText(text ? QString::fromUtf8(text) : QString());
}
} // namespace

void AddPluginTabs(TScribWindow &pane, const PluginList &plugins)
{
    const ScribHost host { SCRIB_PLUGIN_SDK_VERSION, &pane, &SetStatusFromPlugin };
    for (const auto &plugin : plugins) {
        try {
            const std::optional<QString> name = plugin->DialogName();
            if (!name)
                continue;
            if (ScribPluginDialog *dialog = plugin->Dialog(host))
                pane.AddExtraTab(std::make_unique<PluginTabDialog>(dialog, plugin->Path()), *name);
        } catch (const PluginError &e) {
            ShowMessage(Caption(), QString::fromStdString(e.what()));
        }
    }
}

int LoadPlugins(const QString &directory, PluginList &plugins)
{
    QDir dir(directory);
    if (!dir.exists())
        return 0;
    // Regular files (and links to them) only: a FIFO named *.so must not block the start. A file
    // that cannot be read is not left out: its load fails, and every library that fails is
    // reported.
    QFileInfoList files = dir.entryInfoList({ QStringLiteral("*.so") }, QDir::Files, QDir::NoSort);
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const int order = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.fileName() < b.fileName();
    });
    int loaded = 0;
    for (const QFileInfo &file : files) {
        try {
            plugins.Add(std::make_unique<Plugin>(file.absoluteFilePath()));
            ++loaded;
        } catch (const PluginError &e) {
            ShowMessage(Caption(), QString::fromStdString(e.what()));
        }
    }
    return loaded;
}
