#pragma once
// VolumeWatcher: tells which drive roots came or went. It watches the kernel's mount table
// (poll on /proc/self/mountinfo reports every mount and unmount) and the disc folder bases (when
// they exist at construction), and compares the roots before and after: every root of
// Volumes::AllRoots(), and the CD-ROM roots with their labels.

#include "volumes.h"

#include <QObject>
#include <QSet>

#include <memory>

class QFileSystemWatcher;
class QSocketNotifier;

class VolumeWatcher : public QObject {
    Q_OBJECT
public:
    /// Watches `mountInfoPath` (when it can be polled) and `folders`; `volumes` must outlive
    /// the watcher.
    VolumeWatcher(
        const Volumes &volumes, const QString &mountInfoPath, const QStringList &folders, QObject *parent = nullptr);
    ~VolumeWatcher() override;

    /// The roots known at the last scan.
    QStringList Roots() const;

public slots:
    /// Reads the roots again and emits RootsChanged when they differ from the last scan.
    void Rescan();

signals:
    /// Sorted lists of the roots that appeared and disappeared since the last scan.
    void RootsChanged(const QStringList &arrived, const QStringList &departed);

private:
    void OnMountTableEvent();

    const Volumes &m_volumes;
    QSet<QString> m_roots;
    int m_mountInfoFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QFileSystemWatcher *m_folderWatcher = nullptr;
};
