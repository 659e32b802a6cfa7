// Fuzzes the settings reader: the input is a user.ini (and, from its second half, a
// machine.ini) read through IniRegistry as the viewer reads them: the program's values, the
// owned-disc subkeys, value lists, and one write whose value must read back. The plain reader
// of the command-line programs reads the same files first: wherever it is sure of a value, the
// registry must read the same.

#include "ini_registry.h"
#include "plain_ini.h"
#include "registry_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace RegistryValues;

namespace {

void WriteFile(const QString &path, const char *data, std::size_t size)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".damaged"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data, static_cast<qint64>(size));
}

void ReadEverything(const Registry &registry, Hive hive)
{
    for (const char *name : { kMainWin.name, kResultWin.name, kResultColumns.name, kCD.name })
        (void)registry.ReadString(hive, ScribKey(), name);
    for (const char *name : { kSearchAvailable.name, kNoAutoResults.name, kPromptCD.name, kAutoCD.name })
        (void)registry.ReadDword(hive, ScribKey(), name);
    for (const QString &key : { ScribKey(), DisksKey(QStringLiteral("MAG")), QStringLiteral("General") })
        for (const QString &name : registry.ValueNames(hive, key))
            (void)registry.HasValue(hive, key, name);
}

// Aborts when the plain reader is sure of a value the registry reads otherwise.
void CheckPlainReader(const PlainIniFile &plain, const Registry &registry, Hive hive)
{
    for (const char *name : { kAutoCD.name, kCD.name, kImages.name, kMainWin.name }) {
        const PlainIniFile::Answer answer = plain.Value(name);
        if (!answer.sure)
            continue;
        if (!answer.text) {
            if (registry.HasValue(hive, ScribKey(), QLatin1String(name)))
                std::abort();
            continue;
        }
        const std::optional<QString> text = registry.ReadString(hive, ScribKey(), QLatin1String(name));
        if (!text || text->toStdString() != *answer.text
            || registry.ReadDword(hive, ScribKey(), QLatin1String(name)) != DwordFromText(*answer.text))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir base;
    static unsigned count = 0;
    if (!base.isValid())
        std::abort();
    // A folder of its own for every input: QSettings keeps what it parsed of a file by its name
    // and may miss a rewrite of the same size within the same moment.
    const QDir dir(base.filePath(QString::number(count++)));
    if (!dir.mkpath(QStringLiteral(".")))
        std::abort();
    const char *bytes = reinterpret_cast<const char *>(data);
    const std::size_t half = size / 2;
    WriteFile(dir.filePath(QStringLiteral("user.ini")), bytes, size);
    WriteFile(dir.filePath(QStringLiteral("machine.ini")), bytes + half, size - half);

    // Before the registry reads: it rewrites a Latin-1 file as UTF-8.
    const PlainIniFile plainUser(QFile::encodeName(dir.filePath(QStringLiteral("user.ini"))).toStdString());
    const PlainIniFile plainMachine(QFile::encodeName(dir.filePath(QStringLiteral("machine.ini"))).toStdString());

    IniRegistry registry(dir.path());
    CheckPlainReader(plainUser, registry, Hive::CurrentUser);
    CheckPlainReader(plainMachine, registry, Hive::LocalMachine);
    ReadEverything(registry, Hive::CurrentUser);
    ReadEverything(registry, Hive::LocalMachine);
    // A write into whatever was there: afterwards the value reads back (damaged files are kept
    // aside, Latin-1 ones converted). Only for some inputs: each damaged file is said on stderr.
    if (size > 0 && data[0] == '[') {
        const std::uint32_t value = size;
        if (registry.WriteDword(Hive::LocalMachine, DisksKey(QStringLiteral("MAG")), QStringLiteral("MAG_1995"), value)
            && registry.ReadDword(Hive::LocalMachine, DisksKey(QStringLiteral("MAG")), QStringLiteral("MAG_1995"))
                != value)
            std::abort();
    }
    QDir(dir.path()).removeRecursively();
    return 0;
}
