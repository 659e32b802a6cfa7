#pragma once
// ShellServices: what the pages of the navigator pane and the windows beside it need from the
// application (settings, drives, the status text, prompts), so that their libraries sit below
// the application and do not reach into it. The application object implements it and installs
// itself for its lifetime; tests install a double.

#include <QString>
#include <QStringList>

class Prompt;
class QWidget;
class Registry;
class Volumes;

class ShellServices {
public:
    virtual ~ShellServices() = default;
    /// The settings store (user.ini and machine.ini).
    virtual Registry &Settings() = 0;
    /// The system's volumes, or null when the program runs without volume handling.
    virtual const Volumes *Drives() const = 0;
    /// Shows `text` as the program's message in the status bar.
    virtual void SetStatusText(const QString &text) = 0;
    /// The prompt through which every message box and beep goes.
    virtual Prompt &Prompter() = 0;
    /// Sends command `id` to the main window: it runs as if chosen there, without the help
    /// check (the Search tab opens the results window with 3003 this way).
    virtual void SendCommand(int id) { (void)id; }

    // For the windows beside the main window (the results window); defaults for doubles.

    /// The main window, or null.
    virtual QWidget *MainWindow() const { return nullptr; }
    /// Rebuilds the inserted-label list and returns it: the volume labels of the discs now in
    /// the CD-ROM drives (an unreadable drive gives an empty label).
    virtual QStringList InsertedDiscLabels() { return {}; }
    /// The help check of a menu command: in context-help mode (or with F1 held down) help mode
    /// ends, the help topic `context` opens and true is returned: the command is not carried out.
    virtual bool HelpInsteadOfCommand(int context)
    {
        (void)context;
        return false;
    }
};

/// The services of the running program, or null (no application object yet, or a test
/// without one).
ShellServices *Shell();

/// Installs `shell` for the lifetime of the scope, then restores the previous one.
class ScopedShell {
public:
    explicit ScopedShell(ShellServices &shell);
    ~ScopedShell();
    ScopedShell(const ScopedShell &) = delete;
    ScopedShell &operator=(const ScopedShell &) = delete;

private:
    ShellServices *m_previous;
};

/// Shows `text` in the status bar's message field through Shell(); nothing without a shell.
void SetStatusText(const QString &text);
