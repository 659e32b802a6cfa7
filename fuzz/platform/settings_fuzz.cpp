// Fuzzes the settings reader: the input is a user.ini (and, from its second half, a
// machine.ini) read through IniRegistry as the viewer reads them: the program's values, the
// owned-disc subkeys, value lists, and one write whose value must read back.

#include "ini_registry.h"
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
    for (const char *name : { kMainWin, kResultWin, kResultColumns, kCD })
        (void)registry.ReadString(hive, ScribKey(), name);
    for (const char *name : { kSearchAvailable, kNoAutoResults, kPromptCD, kAutoCD })
        (void)registry.ReadDword(hive, ScribKey(), name);
    for (const QString &key : { ScribKey(), DisksKey(QStringLiteral("MAG")), QStringLiteral("General") })
        for (const QString &name : registry.ValueNames(hive, key))
            (void)registry.HasValue(hive, key, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    const char *bytes = reinterpret_cast<const char *>(data);
    const std::size_t half = size / 2;
    WriteFile(dir.filePath(QStringLiteral("user.ini")), bytes, size);
    WriteFile(dir.filePath(QStringLiteral("machine.ini")), bytes + half, size - half);

    IniRegistry registry(dir.path());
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
    return 0;
}
