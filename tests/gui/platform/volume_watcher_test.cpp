// The volume watcher reports the roots that came and went, over a fake mount table and disc
// folders.

#include "system_volumes.h"
#include "volume_watcher.h"

#include "disc_image_writer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// These tests drive a VolumeWatcher over a mount table file and disc folders that they build in
// one temporary directory. Each test makes a SystemVolumes from its sources, puts a watcher on it,
// and reads the RootsChanged arguments: first the roots that arrived, then those that left. Two
// tests only wait for the watcher to notice a change in the disc folder, while the others call
// Rescan themselves and check at once. The directory lasts for the whole run, so init puts the
// folders and the table back before each test.
class VolumeWatcherTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString Path(const QString &relative) const { return m_dir.filePath(relative); }
    // Truncate makes each call replace the whole table, so leaving a line out is how a test
    // unmounts something. The file closes when the function returns, so the text is on disk before
    // the caller rescans.
    void WriteTable(const QByteArray &table)
    {
        QFile file(Path("mountinfo"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(table);
    }
    VolumeSources Sources() const
    {
        VolumeSources sources;
        sources.mountInfoPath = m_dir.filePath("mountinfo");
        sources.byLabelDir = m_dir.filePath("by-label");
        sources.discFolderBases = { m_dir.filePath("discs") };
        return sources;
    }

private slots:
    void init()
    {
        // Folders and images left by an earlier test would otherwise show up as extra roots.
        QDir(Path("discs")).removeRecursively();
        QVERIFY(QDir().mkpath(Path("discs/MAG_1994")));
        QVERIFY(QDir().mkpath(Path("media/cd")));
        // In the mountinfo layout this is mount 1 with parent 0 on device 8:1, mounted at "/",
        // with the file system type and source after the lone dash.
        WriteTable("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n");
    }

    void aDiscFolderCopiedInIsReportedAsArrived()
    {
        const SystemVolumes volumes(Sources());
        VolumeWatcher watcher(volumes, Sources().mountInfoPath, Sources().discFolderBases);
        // The starting roots mix both sources: "/" comes from the table and the folder from the
        // disc base, reported with a slash at its end.
        QCOMPARE(watcher.Roots(), (QStringList { "/", Path("discs/MAG_1994/") }));
        QSignalSpy changed(&watcher, &VolumeWatcher::RootsChanged);
        QVERIFY(QDir().mkpath(Path("discs/MAG_1995")));
        // Nothing calls Rescan here. The macro runs the event loop until the count is reached or
        // time runs out, which lets the watcher's own notice arrive.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList { Path("discs/MAG_1995/") });
        QCOMPARE(changed.at(0).at(1).toStringList(), QStringList {});

        QVERIFY(QDir(Path("discs/MAG_1994")).removeRecursively());
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toStringList(), QStringList {});
        QCOMPARE(changed.at(1).at(1).toStringList(), QStringList { Path("discs/MAG_1994/") });
    }

    void aDiscImageCopiedInOrTakenAwayIsAVolumeChange()
    {
        if (!DiscImageWriterAvailable())
            QSKIP("xorriso is not installed");
        QVERIFY(QDir().mkpath(Path("tree/MAG")));
        // The image is built outside the watched folder, so the copy below is the first change the
        // watcher can see there.
        WriteDiscImage(Path("tree").toStdString(), "MAG_1996", Path("MAG_1996.iso").toStdString());
        const SystemVolumes volumes(Sources());
        VolumeWatcher watcher(volumes, Sources().mountInfoPath, Sources().discFolderBases);
        QSignalSpy changed(&watcher, &VolumeWatcher::RootsChanged);
        QVERIFY(QFile::copy(Path("MAG_1996.iso"), Path("discs/MAG_1996.iso")));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList { Path("discs/MAG_1996.iso/") });
        QVERIFY(QFile::remove(Path("discs/MAG_1996.iso")));
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(1).toStringList(), QStringList { Path("discs/MAG_1996.iso/") });
    }

    void mountsAndUnmountsAreReportedOnRescan()
    {
        const SystemVolumes volumes(Sources());
        // With no folders to watch and no event loop run by the test, the counts below follow
        // directly from the Rescan calls.
        VolumeWatcher watcher(volumes, Sources().mountInfoPath, {});
        QSignalSpy changed(&watcher, &VolumeWatcher::RootsChanged);
        watcher.Rescan();
        QCOMPARE(changed.count(), 0); // nothing changed, nothing said

        WriteTable("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                   "2 1 11:0 / "
            + Path("media/cd").toUtf8() + " ro - iso9660 /dev/sr0 ro\n");
        watcher.Rescan();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList { Path("media/cd/") });

        WriteTable("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n");
        watcher.Rescan();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(1).toStringList(), QStringList { Path("media/cd/") });
    }

    void anotherDiscAtTheSameMountPointCountsAsLeftAndCame()
    {
        QVERIFY(QDir().mkpath(Path("by-label")));
        // QFile::link fails if the link name already exists, and init does not clear this folder.
        QFile::remove(Path("by-label/MAG_1994"));
        QFile::remove(Path("by-label/MAG_1995"));
        QVERIFY(QFile::link("/dev/sr0", Path("by-label/MAG_1994")));
        const QByteArray table = "2 1 11:0 / " + Path("media/cd").toUtf8() + " ro - iso9660 /dev/sr0 ro\n";
        WriteTable(table);
        const SystemVolumes volumes(Sources());
        VolumeWatcher watcher(volumes, Sources().mountInfoPath, {});
        QSignalSpy changed(&watcher, &VolumeWatcher::RootsChanged);
        // Device, mount point and table all stay the same; only the label linked to /dev/sr0 goes
        // from MAG_1994 to MAG_1995. Comparing paths alone would miss this, so the one root must
        // appear in both lists.
        QVERIFY(QFile::remove(Path("by-label/MAG_1994")));
        QVERIFY(QFile::link("/dev/sr0", Path("by-label/MAG_1995")));
        watcher.Rescan();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toStringList(), QStringList { Path("media/cd/") });
        QCOMPARE(changed.at(0).at(1).toStringList(), QStringList { Path("media/cd/") });
    }

    void theKernelMountTableCanBeWatched()
    {
        // The real table: watching it must work without reporting anything by itself.
        SystemVolumes volumes(DefaultVolumeSources(QString()));
        VolumeWatcher watcher(volumes, QStringLiteral("/proc/self/mountinfo"), {});
        QVERIFY(watcher.Roots().contains("/"));
        QSignalSpy changed(&watcher, &VolumeWatcher::RootsChanged);
        // Gives any notice already pending a chance to arrive before the explicit rescan, so that
        // it would be counted too.
        QCoreApplication::processEvents();
        watcher.Rescan();
        QCOMPARE(changed.count(), 0);
    }
};

QTEST_MAIN(VolumeWatcherTest)
#include "volume_watcher_test.moc"
