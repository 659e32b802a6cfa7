#include "config_paths.h"

#include <QDir>

namespace {
QString EnvPath(const char *name)
{
    return qEnvironmentVariable(name);
}

QString XdgBase(const char *variable, const char *fallbackBelowHome)
{
    const QString value = EnvPath(variable);
    // The XDG rules ignore relative paths as well as empty ones.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::home().filePath(QLatin1String(fallbackBelowHome));
}
} // namespace

QString ConfigDirectory()
{
    const QString explicitDir = EnvPath("SCRIB_CONFIG_DIR");
    if (!explicitDir.isEmpty())
        return explicitDir;
    return QDir(XdgBase("XDG_CONFIG_HOME", ".config")).filePath(QStringLiteral("VELD/Scrib"));
}

QStringList DiscFolderBases(const QString &programDir)
{
    const QString explicitDir = EnvPath("SCRIB_DISCS_DIR");
    if (!explicitDir.isEmpty())
        return { explicitDir };
    QStringList bases;
    if (!programDir.isEmpty())
        bases.append(QDir(programDir).filePath(QStringLiteral("discs")));
    bases.append(QDir(XdgBase("XDG_DATA_HOME", ".local/share")).filePath(QStringLiteral("VELD/Scrib/discs")));
    return bases;
}
