#include "ini_registry.h"

#include "ini_value_forms.h"
#include "registry_value_types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// A settings file is well-formed when it is text without control characters in which every
// line is blank, a comment, a [section] or a key=value pair. QSettings itself recovers what it
// can from a damaged file and reports the damage only on its first read in a process, so the
// check is ours. A value in one of QSettings' typed forms is damage too: the program never writes
// one, and decoding it runs QDataStream over the file's bytes.
bool IsWellFormedIni(const QString &text)
{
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
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || ContinuesOnNextLine(raw.toStdString()))
            return false;
        if (HoldsTypedIniValue(line.mid(equals + 1).toStdString()))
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
    bool warned = false; // said once on stderr what became of a file that could not be used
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

// Latin1: well-formed once read as Latin-1 rather than UTF-8 (a file written by another editor);
// it is kept, converted to UTF-8. NotRegular: a FIFO, device or socket, never opened for
// reading or replaced.
enum class FileState { Missing, Good, Latin1, Bad, NotRegular };

struct FileContents {
    FileState state = FileState::Missing;
    QByteArray bytes;
};

FileContents ReadContents(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st { };
    if (::lstat(native.constData(), &st) != 0)
        return { errno == ENOENT ? FileState::Missing : FileState::Bad, {} };
    // Not blocking: a FIFO would hold open() until someone writes to it.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return { FileState::Bad, {} };
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        const bool regularOrFolder = S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
        return { regularOrFolder ? FileState::Bad : FileState::NotRegular, {} };
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return { FileState::Bad, {} };
    }
    FileContents contents;
    // Sized by the file (checked above), not by the limit: a settings file is a few hundred
    // bytes, and it is read for every value.
    contents.bytes = file.read(std::min<qint64>(st.st_size, kMaxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError || contents.bytes.size() > kMaxFileBytes)
        return { FileState::Bad, {} };
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(contents.bytes);
    if (!decoder.hasError())
        contents.state = IsWellFormedIni(text) ? FileState::Good : FileState::Bad;
    else
        contents.state = IsWellFormedIni(QString::fromLatin1(contents.bytes)) ? FileState::Latin1 : FileState::Bad;
    return contents;
}

// Converts a Latin-1 file to UTF-8 in place (through a temporary file and a rename), so that
// QSettings, which reads UTF-8, sees every character as it was meant. False when the file
// cannot be replaced (a read-only folder): it is then read as it is.
bool ConvertToUtf8(const QString &path, const QByteArray &latin1)
{
    if (!ClearStaleLock(path))
        return false;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray utf8 = QString::fromLatin1(latin1).toUtf8();
    return file.write(utf8) == utf8.size() && file.commit();
}

FileState StateOf(const QString &path)
{
    const FileContents contents = ReadContents(path);
    if (contents.state == FileState::Latin1 && ConvertToUtf8(path, contents.bytes))
        return FileState::Good;
    return contents.state;
}

bool IsReadable(FileState state)
{
    return state == FileState::Good || state == FileState::Latin1;
}

QString DamagedPath(const QString &path)
{
    return path + QStringLiteral(".damaged");
}

// Moves a file that cannot be read out of the way before a new one is written, so that nothing
// of it is lost: one copy, the latest, as <file>.damaged.
bool KeepDamagedFile(const QString &path)
{
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(DamagedPath(path)).constData()) == 0;
}

// Reads one value; invalid QVariant when the file, the key or the value is missing or bad.
QVariant ReadRaw(const QString &path, const QString &key, const QString &name)
{
    if (!Registry::IsValidKey(key) || !Registry::IsValidName(name) || !IsReadable(StateOf(path)))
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
    if (!IsValidKey(key) || !IsReadable(StateOf(path)))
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
    FileState state = StateOf(path);
    if (state == FileState::NotRegular) {
        // Replacing a FIFO or device with a file is not ours to do; opening it would block.
        if (!std::exchange(FileOf(hive).warned, true))
            std::fprintf(stderr, "Scrib: %s is not a regular file; settings are not saved there\n", qPrintable(path));
        return false;
    }
    if ((state == FileState::Bad && QFileInfo(path).isDir()) || !ClearStaleLock(path))
        return false;
    if (state == FileState::Bad && KeepDamagedFile(path)) {
        if (!std::exchange(FileOf(hive).warned, true))
            std::fprintf(stderr, "Scrib: %s could not be read; it is kept as %s and a new one is written\n",
                qPrintable(path), qPrintable(DamagedPath(path)));
        state = FileState::Missing;
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        // A damaged file that could not be kept aside read as empty; writing starts it afresh,
        // so that what is read later is what was written.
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
