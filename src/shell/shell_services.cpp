#include "shell_services.h"

namespace {
// The one program-wide shell: the application object while it lives.
ShellServices *g_shell = nullptr;
} // namespace

ShellServices *Shell()
{
    return g_shell;
}

ScopedShell::ScopedShell(ShellServices &shell)
    : m_previous(g_shell)
{
    g_shell = &shell;
}

ScopedShell::~ScopedShell()
{
    g_shell = m_previous;
}

void SetStatusText(const QString &text)
{
    if (ShellServices *shell = Shell())
        shell->SetStatusText(text);
}
