/*
 * Converts the paths of config_dirs.h to QString as UTF-8, with the folder bases kept in their
 * order.
 */
#include "config_paths.h"

#include "config_dirs.h"

QString ConfigDirectory()
{
    return QString::fromStdString(ConfigDirectoryPath());
}

QStringList DiscFolderBases(const QString &programDir)
{
    QStringList bases;
    for (const std::string &base : DiscFolderBasePaths(programDir.toStdString()))
        bases.append(QString::fromStdString(base));
    return bases;
}
