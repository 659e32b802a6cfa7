#pragma once
// The plug-ins' pages of the navigator pane and the loading of the plug-in directory.

#include <QString>

class PluginList;
class TScribWindow;

/// Adds a tab to `pane` for every plug-in of `plugins`, in list order (newest first), that
/// gives a tab name and then a page. A plug-in that fails here is reported under "Scrib plugin
/// error" and gets no tab.
void AddPluginTabs(TScribWindow &pane, const PluginList &plugins);

/// Loads every *.so file of `directory`, in case-insensitive name order, into `plugins`. A
/// library that cannot be loaded or is no plug-in is reported under "Scrib plugin error" and
/// skipped. A missing directory is no error. Returns how many were loaded.
int LoadPlugins(const QString &directory, PluginList &plugins);
