/*
 * Routes help calls through one global pointer, with a do-nothing object standing in while it is
 * null.
 */
#include "help.h"

#include <QDir>

namespace {

class SilentHelp final : public Help {
public:
    void ShowContext(int) override { }
    void ShowContents() override { }
    void ShowHelpOnHelp() override { }
    void ShowControlHelp(int, const QPoint &) override { }
    void ShowFile(const QString &) override { }
    void Quit() override { }
};

SilentHelp &Silent()
{
    // Lives until the program ends, so references from AppHelp stay valid.
    static SilentHelp silent;
    return silent;
}

Help *g_help = nullptr;

} // namespace

Help &AppHelp()
{
    return g_help ? *g_help : Silent();
}

Help *SetAppHelp(Help *help)
{
    Help *previous = g_help;
    // Ownership stays with the caller, who must uninstall `help` before destroying it.
    g_help = help;
    return previous;
}

QString PublicationHelpPath(const QString &databaseDir, const QString &shortName)
{
    return QDir(databaseDir).filePath(shortName + QStringLiteral(".html"));
}
