#pragma once
// Help: the program's help system, opened with numbered contexts as it always was. Commands use
// their command number as context; dialogs and controls have their own numbers. The program
// installs a HelpWindow at start-up; until then, and in tests that install nothing, help calls
// do nothing (help failures are never reported).

#include <QPoint>
#include <QString>

class Help {
public:
    virtual ~Help() = default;
    /// HELP_CONTEXT: the topic of `context`; the contents when the number is unknown.
    virtual void ShowContext(int context) = 0;
    /// HELP_CONTENTS / HELP_FINDER: the contents page.
    virtual void ShowContents() = 0;
    /// HELP_HELPONHELP: how to use the help window.
    virtual void ShowHelpOnHelp() = 0;
    /// HELP_CONTEXTMENU / HELP_WM_HELP: the short help of one control, as a popup at `globalPos`.
    virtual void ShowControlHelp(int context, const QPoint &globalPos) = 0;
    /// A publication's own help file (<db>/<short name>.html), from its beginning.
    virtual void ShowFile(const QString &path) = 0;
    /// HELP_QUIT: closes the help window.
    virtual void Quit() = 0;
};

/// The program-wide help. Never null: falls back to one that does nothing.
Help &AppHelp();
/// Installs `help` (not owned; null restores the silent one). Returns the previous one.
Help *SetAppHelp(Help *help);

/// "<database dir>/<short name>.html": where a publication's help file is looked for.
QString PublicationHelpPath(const QString &databaseDir, const QString &shortName);
