#include "ini_registry.h"

#include "registry_value_types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringDecoder>

namespace {

// Settings files are a few hundred bytes; anything far larger is not one of ours.
constexpr qint64 kMaxFileBytes = 1 << 20;

// QSettings serialises writers with "<file>.lock" and waits for it without limit; a lock file
// torn by a crash counts as stale only after 30 s. Writers hold it for milliseconds, so an
// older lock is cleared here first, and a write that cannot get it in time fails.
constexpr int kStaleLockMs = 1000;
constexpr int kLockWaitMs = 3000;

bool ClearStaleLock(const QString &path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs))
        return false;
    lock.unlock();
    return true;
}

// A settings file is well-formed when it is UTF-8 text without control characters in which
// every line is blank, a comment, a [section] or a key=value pair. QSettings itself recovers
// what it can from a damaged file and reports the damage only on its first read in a process,
// so the check is ours.
bool IsWellFormedIni(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
            return false;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3)
                return false;
            continue;
        }
        if (line.indexOf(QLatin1Char('=')) <= 0)
            return false;
    }
    return true;
}

// The group path that `key` names in `settings`, matching each level without regard to case
// as the registry does; levels that do not exist keep the given spelling.
QString ResolveKey(QSettings &settings, const QString &key)
{
    if (key.isEmpty())
        return key;
    QStringList resolved;
    bool exists = true;
    for (const QString &part : key.split(QLatin1Char('/'))) {
        QString actual = part;
        if (exists) {
            settings.beginGroup(resolved.join(QLatin1Char('/')));
            const QStringList groups = settings.childGroups();
            settings.endGroup();
            exists = false;
            for (const QString &g : groups) {
                if (g.compare(part, Qt::CaseInsensitive) == 0) {
                    actual = g;
                    exists = true;
                    break;
                }
            }
        }
        resolved.append(actual);
    }
    return resolved.join(QLatin1Char('/'));
}

// The stored spellings of `name` in the current group, without regard to case.
QStringList MatchingNames(const QSettings &settings, const QString &name)
{
    QStringList found;
    for (const QString &k : settings.childKeys()) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            found.append(k);
    }
    return found;
}

} // namespace

struct IniRegistry::File {
    QString path;
};

IniRegistry::IniRegistry(QString configDir)
    : m_configDir(std::move(configDir))
    , m_user(std::make_unique<File>())
    , m_machine(std::make_unique<File>())
{
    m_user->path = QDir(m_configDir).filePath(QStringLiteral("user.ini"));
    m_machine->path = QDir(m_configDir).filePath(QStringLiteral("machine.ini"));
}

IniRegistry::~IniRegistry() = default;

IniRegistry::File &IniRegistry::FileOf(Hive hive) const
{
    return hive == Hive::CurrentUser ? *m_user : *m_machine;
}

QString IniRegistry::FilePath(Hive hive) const
{
    return FileOf(hive).path;
}

namespace {

enum class FileState { Missing, Good, Bad };

FileState StateOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return FileState::Missing;
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return FileState::Bad;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileState::Bad;
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileBytes)
        return FileState::Bad;
    return IsWellFormedIni(bytes) ? FileState::Good : FileState::Bad;
}

// Reads one value; invalid QVariant when the file, the key or the value is missing or bad.
QVariant ReadRaw(const QString &path, const QString &key, const QString &name)
{
    if (!Registry::IsValidKey(key) || !Registry::IsValidName(name) || StateOf(path) != FileState::Good)
        return {};
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {};
    settings.beginGroup(ResolveKey(settings, key));
    const QStringList names = MatchingNames(settings, name);
    return names.isEmpty() ? QVariant() : settings.value(names.front());
}

} // namespace

std::optional<std::uint32_t> IniRegistry::ReadDword(Hive hive, const QString &key, const QString &name) const
{
    return DwordFromVariant(ReadRaw(FileOf(hive).path, key, name));
}

std::optional<QString> IniRegistry::ReadString(Hive hive, const QString &key, const QString &name) const
{
    return StringFromVariant(ReadRaw(FileOf(hive).path, key, name));
}

bool IniRegistry::HasValue(Hive hive, const QString &key, const QString &name) const
{
    return ReadRaw(FileOf(hive).path, key, name).isValid();
}

QStringList IniRegistry::ValueNames(Hive hive, const QString &key) const
{
    const QString &path = FileOf(hive).path;
    if (!IsValidKey(key) || StateOf(path) != FileState::Good)
        return {};
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {};
    settings.beginGroup(ResolveKey(settings, key));
    return settings.childKeys();
}

bool IniRegistry::Write(Hive hive, const QString &key, const QString &name, const QVariant *value)
{
    if (!IsValidKey(key) || !IsValidName(name))
        return false;
    const QString &path = FileOf(hive).path;
    if (!QDir().mkpath(m_configDir))
        return false;
    const FileState state = StateOf(path);
    if ((state == FileState::Bad && QFileInfo(path).isDir()) || !ClearStaleLock(path))
        return false;
    {
        QSettings settings(path, QSettings::IniFormat);
        // A damaged file read as empty; writing starts it afresh, so that what is read later is
        // what was written.
        if (state == FileState::Bad)
            settings.clear();
        const QString group = ResolveKey(settings, key);
        settings.beginGroup(group);
        const QStringList names = MatchingNames(settings, name);
        for (const QString &old : names)
            settings.remove(old);
        if (value)
            settings.setValue(names.isEmpty() ? name : names.front(), *value);
        settings.endGroup();
        settings.sync();
        if (settings.status() == QSettings::AccessError)
            return false;
    }
    // QSettings keeps its first error, so a write into a file it found damaged reports that
    // error even when the write succeeded: read the value back to know.
    const QVariant back = ReadRaw(path, key, name);
    if (!value)
        return !back.isValid();
    return back.isValid() && back.toString() == value->toString();
}

bool IniRegistry::WriteDword(Hive hive, const QString &key, const QString &name, std::uint32_t value)
{
    const QVariant v(static_cast<qulonglong>(value));
    return Write(hive, key, name, &v);
}

bool IniRegistry::WriteString(Hive hive, const QString &key, const QString &name, const QString &value)
{
    const QVariant v(value);
    return Write(hive, key, name, &v);
}

bool IniRegistry::DeleteValue(Hive hive, const QString &key, const QString &name)
{
    return Write(hive, key, name, nullptr);
}
