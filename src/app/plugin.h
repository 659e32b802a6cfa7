#pragma once
// Plugin: one loaded plug-in library (*.so) with its four entry points, and a result-list
// listener that passes every notification code on with the current result. PluginList is the
// program-wide list of loaded plug-ins, newest first.
//
// A plug-in cannot take the viewer down: a library that does not load, is no plug-in, was built
// for another SDK version or gives an unusable tab name raises a PluginError at construction;
// one that throws from an entry point is reported once and not called again.

#include "search_list_notify.h"

#include "scrib_plugin.h"

#include <QLibrary>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Plugin : public SearchListNotify {
public:
    /// Longest tab name taken from a plug-in.
    static constexpr std::size_t kMaxDialogName = 255;

    /// Loads the library at `path`. Throws PluginError with the message to show.
    explicit Plugin(const QString &path);
    ~Plugin() override;
    Plugin(const Plugin &) = delete;
    Plugin &operator=(const Plugin &) = delete;

    const QString &Path() const { return m_path; }

    /// The text of the plug-in's tab, or none (no "PluginDialogName", or it gave null).
    /// Throws PluginError when the text is unusable or the entry point failed.
    std::optional<QString> DialogName();
    /// The plug-in's tab page for `host`, or null (no "PluginDialog", or it gave null).
    /// Throws PluginError when the entry point failed.
    ScribPluginDialog *Dialog(const ScribHost &host);

    /// Passes `code` with the current result's publication and record to "PluginHeadsUpAction".
    void Notify(int code) override;

private:
    QString Failed(const char *entry, const char *what);

    QString m_path;
    QLibrary m_library;
    ScribPluginDialogNameFn m_dialogName = nullptr;
    ScribPluginDialogFn m_dialog = nullptr;
    ScribPluginHeadsUpActionFn m_headsUp = nullptr;
};

/// The loaded plug-ins, newest first. Program-wide; emptied at the end of the program, after
/// every window that may hold a plug-in's widgets is gone.
class PluginList {
public:
    /// Puts `plugin` at the head of the list.
    void Add(std::unique_ptr<Plugin> plugin);
    /// Unloads every plug-in, newest first.
    void Clear();
    bool Empty() const { return m_plugins.empty(); }
    auto begin() const { return m_plugins.begin(); }
    auto end() const { return m_plugins.end(); }

private:
    std::vector<std::unique_ptr<Plugin>> m_plugins; // newest first
};

PluginList &Plugins();
