#include "volume_watcher.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Every root, and for CD-ROM roots the label they had: a disc changed in a drive whose mount
// point stays the same counts as one that left and one that came. Other mount points are not
// looked at (a hung network mount would block the look).
QSet<QString> Snapshot(const Volumes &volumes)
{
    QSet<QString> snapshot;
    const QStringList cdRoots = volumes.CdRomRoots();
    for (const QString &root : volumes.AllRoots()) {
        if (!cdRoots.contains(root))
            snapshot.insert(root + QChar(u'\0'));
    }
    for (const QString &root : cdRoots)
        snapshot.insert(root + QChar(u'\0') + volumes.VolumeLabel(root).value_or(QString()));
    return snapshot;
}

QStringList RootsOf(const QSet<QString> &snapshot)
{
    QStringList roots;
    for (const QString &entry : snapshot)
        roots.append(entry.section(QChar(u'\0'), 0, 0));
    roots.sort();
    roots.removeDuplicates();
    return roots;
}

} // namespace

VolumeWatcher::VolumeWatcher(
    const Volumes &volumes, const QString &mountInfoPath, const QStringList &folders, QObject *parent)
    : QObject(parent)
    , m_volumes(volumes)
    , m_roots(Snapshot(volumes))
{
    // The kernel marks its mount table with POLLPRI|POLLERR after every mount and unmount; a
    // regular file (a test's table) never raises it, so Rescan() is then called by hand.
    const QByteArray path = QFile::encodeName(mountInfoPath);
    m_mountInfoFd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_mountInfoFd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_mountInfoFd, QSocketNotifier::Exception);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &VolumeWatcher::OnMountTableEvent);
    }
    QStringList existing;
    for (const QString &folder : folders) {
        if (QFileInfo(folder).isDir())
            existing.append(folder);
    }
    if (!existing.isEmpty()) {
        m_folderWatcher = new QFileSystemWatcher(existing, this);
        connect(m_folderWatcher, &QFileSystemWatcher::directoryChanged, this, &VolumeWatcher::Rescan);
    }
}

VolumeWatcher::~VolumeWatcher()
{
    m_notifier.reset();
    if (m_mountInfoFd >= 0)
        ::close(m_mountInfoFd);
}

QStringList VolumeWatcher::Roots() const
{
    return RootsOf(m_roots);
}

void VolumeWatcher::OnMountTableEvent()
{
    // Reading the table to its end is what the kernel's interface asks of a poller.
    char buffer[4096];
    ::lseek(m_mountInfoFd, 0, SEEK_SET);
    while (::read(m_mountInfoFd, buffer, sizeof buffer) > 0) { }
    Rescan();
}

void VolumeWatcher::Rescan()
{
    const QSet<QString> now = Snapshot(m_volumes);
    if (now == m_roots)
        return;
    const QStringList arrived = RootsOf(now - m_roots);
    const QStringList departed = RootsOf(m_roots - now);
    m_roots = now;
    emit RootsChanged(arrived, departed);
}
