// The page-number field in the main window: browsing an issue shows its first page in the
// document window, PgUp/PgDn and typed labels turn pages, the field and the page commands are
// enabled only while an issue is loaded, and a page file that cannot be read leaves nothing
// loaded.

#include "scrib_app.h"
#include "scrib_toolbar.h"
#include "sdi_dec_frame.h"
#include "shell_fixture.h"

#include "browse_tree.h"
#include "cd_drive_list.h"
#include "command_ids.h"
#include "document_window.h"
#include "memory_registry.h"
#include "page_edit.h"
#include "page_state.h"
#include "publication.h"
#include "recording_prompt.h"
#include "resources.h"
#include "scrib_window.h"
#include "search_list_notify.h"
#include "test_pages.h"
#include "view_command.h"
#include "volumes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Lets plain folders play the part of discs. Both root queries return the same list, so each
// folder counts as a CD-ROM drive and as a volume. A root that is not a directory gets no label at
// all, which a caller can tell from an empty one.
class DiscFolders final : public Volumes {
public:
    QStringList CdRomRoots() const override { return roots; }
    QStringList AllRoots() const override { return roots; }
    std::optional<QString> VolumeLabel(const QString &root) const override
    {
        if (!QFileInfo(root).isDir())
            return std::nullopt;
        // The last path component is the label: ".../MAG_1995/" gives "MAG_1995", the name MagSpec
        // gives the 1995 disk, trailing slash or not.
        return QDir(root).dirName();
    }
    QStringList roots;
};

// March 1995: C1, C2, pages 1-3, and a page named Cover; every page file written.
MasterSpec MagSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.disks = { { 1995, "MAG_1995" } };
    // The three runs give 2 + 3 + 1 = 6 pages. Ordinals 1-2 are C1 and C2, 3-5 are pages 1-3, and
    // 6 is Cover. The file number follows the ordinal, not the label, so page "2" is 9503004.TIF.
    s.issues = { { 1995, 3, "MAG/95", { { 2, 1, 0, "C" }, { 3, 1, 0, "" }, { 1, 0, 0, "Cover" } } } };
    return s;
}
} // namespace

class PageFieldTest : public QObject, private AppFixture {
    Q_OBJECT

    QTemporaryDir m_discs;
    // The app receives a pointer to this object, so it must stay alive as long as the app uses it.
    DiscFolders m_volumes;
    // Refers to a publication held by the catalogue; init() sets it afresh for each test.
    Publication *m_mag = nullptr;

    PageEdit *Field() const { return m_app->PageField(); }
    // Relative to the temporary folder, so the expected paths do not depend on its generated name.
    QString Shown() const { return QDir(m_discs.path()).relativeFilePath(m_app->Pane()->Document()->FileName()); }
    // Runs the idle update directly instead of waiting for the event loop. The tests call it
    // before they check whether the field is enabled; the label after a page turn is checked
    // without it.
    void Idle() { m_app->IdleUpdate(); }
    void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(m_app->Pane(), Qt::Key(key), mods); }

private slots:
    void initTestCase()
    {
        InitScribResources();
        TestPageSpec spec;
        spec.width = 300;
        spec.height = 400;
        QVERIFY(QDir(m_discs.path()).mkpath("MAG_1995/MAG/95"));
        // The number is padded to three digits, so n = 4 writes 9503004.TIF. The files are written
        // once and shared by all the tests, so a test that moves one has to put it back.
        for (int n = 1; n <= 6; ++n)
            WriteTestPage(QStringLiteral("%1/MAG_1995/MAG/95/9503%2.TIF")
                              .arg(m_discs.path())
                              .arg(n, 3, 10, QLatin1Char('0'))
                              .toStdString(),
                spec);
        m_volumes.roots = { m_discs.path() + "/MAG_1995/" };
    }

    void init()
    {
        SetUpProgram();
        m_mag = &m_catalogue->AddPublication(MagSpec());
        m_mag->SetDiskPresent(1995, true);
        BuildCdDriveList(m_registry, m_volumes);
        m_app = std::make_unique<TScribApp>(m_registry, &m_volumes);
        m_app->InitMainWindow()->show();
        // The request lives outside the fixture, so one left by an earlier test would still be
        // there without this reset.
        BrowseRequest() = {};
    }

    void cleanup() { TearDownProgram(); }

    void theFieldTakesThePlaceholdersPlaceAndStartsEmptyAndDisabled()
    {
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(m_app->Toolbar()->PageField(), static_cast<QLineEdit *>(Field()));
        QCOMPARE(Field()->objectName(), QString("15001"));
        Idle();
        QVERIFY(!Field()->isEnabled());
        QVERIFY(Field()->text().isEmpty());
        QVERIFY(m_app->Toolbar()->IssueLine()->text().isEmpty());
        QVERIFY(!m_app->QueryState(Cmd::NextPage).enabled);
        QVERIFY(!m_app->QueryState(Cmd::FirstPage).enabled);
    }

    void browsingAnIssueAndTurningItsPages()
    {
        // The request must be in place before the notification, which carries only a code; the
        // issue to open is found in BrowseRequest().
        BrowseRequest() = browse_id { m_mag, 1995, 3 };
        NotifySearchList(NotifyCode::kBrowseRequest);
        Idle();
        QVERIFY(Field()->isEnabled());
        QCOMPARE(Field()->text(), QString("C1"));
        QCOMPARE(m_app->Toolbar()->IssueLine()->text(), QString("MAG, March 1995 (6 pages)"));
        QCOMPARE(Shown(), QString("MAG_1995/MAG/95/9503001.TIF"));
        QVERIFY(!m_app->QueryState(Cmd::PrevPage).enabled);
        QVERIFY(m_app->QueryState(Cmd::NextPage).enabled);

        Key(Qt::Key_PageDown);
        QCOMPARE(Field()->text(), QString("C2"));
        QCOMPARE(Shown(), QString("MAG_1995/MAG/95/9503002.TIF"));
        Key(Qt::Key_PageDown, Qt::ControlModifier); // last page
        QCOMPARE(Field()->text(), QString("Cover"));
        QVERIFY(!m_app->QueryState(Cmd::NextPage).enabled);
        QVERIFY(!m_app->QueryState(Cmd::LastPage).enabled);
        // One back from Cover, ordinal 6, is ordinal 5: label "3", file 9503005.TIF.
        Key(Qt::Key_PageUp);
        QCOMPARE(Field()->text(), QString("3"));
        QCOMPARE(Shown(), QString("MAG_1995/MAG/95/9503005.TIF"));
    }

    void typedLabelsTurnToTheirPage()
    {
        BrowseRequest() = browse_id { m_mag, 1995, 3 };
        NotifySearchList(NotifyCode::kBrowseRequest);
        Idle();
        // Each case starts from the page the one before it left. "2" is a label and not an
        // ordinal, so it opens the fourth file. "c1" shows that case is ignored, and being last it
        // leaves C1 in the field for the check after the loop.
        const struct {
            const char *typed;
            const char *file; // null: a beep, the page stays
        } cases[] = { { "C2", "9503002" }, { "2", "9503004" }, { "Cover", "9503006" }, { "9", nullptr },
            { "c1", "9503001" } };
        for (const auto &c : cases) {
            m_prompt.Clear();
            Field()->setFocus();
            // With the old label selected, the typed text replaces it instead of being added to
            // it.
            Field()->selectAll();
            QTest::keyClicks(Field(), c.typed);
            QTest::keyClick(Field(), Qt::Key_Return);
            if (c.file)
                QCOMPARE(Shown(), QStringLiteral("MAG_1995/MAG/95/%1.TIF").arg(c.file));
            // The count covers the keystrokes and Return together: typing "Cover" may not beep at
            // any of its prefixes, and "9" has to beep exactly once in all.
            QCOMPARE(m_prompt.Beeps().size(), std::size_t(c.file ? 0 : 1));
        }
        // A keystroke that starts no label beeps and is undone.
        m_prompt.Clear();
        // End drops any selection and puts the caret behind "C1", so the x would make "C1x", which
        // begins no label.
        QTest::keyClick(Field(), Qt::Key_End);
        QTest::keyClicks(Field(), "x");
        QCOMPARE(m_prompt.Beeps().size(), std::size_t(1));
        QCOMPARE(Field()->text(), QString("C1"));
    }

    void aPageFileThatCannotBeReadLeavesNothingLoaded()
    {
        const QString page2 = m_discs.path() + "/MAG_1995/MAG/95/9503002.TIF";
        const QString kept = page2 + ".kept";
        // Only the second page is hidden. Browsing can still open the first, and the failure comes
        // with the page turn.
        QVERIFY(QFile::rename(page2, kept));
        BrowseRequest() = browse_id { m_mag, 1995, 3 };
        NotifySearchList(NotifyCode::kBrowseRequest);
        Key(Qt::Key_PageDown);
        // Put back before the checks: a failing QVERIFY leaves the function at once, and the other
        // tests need this file.
        QVERIFY(QFile::rename(kept, page2));
        Idle();
        QVERIFY(!m_prompt.Requests().empty());
        QCOMPARE(m_prompt.Requests().back().caption, QString("Scrib Error"));
        QVERIFY(!Field()->isEnabled());
        QVERIFY(Field()->text().isEmpty());
        QVERIFY(m_app->Toolbar()->IssueLine()->text().isEmpty());
        QVERIFY(!m_app->Pane()->Document()->HasPage());
    }

    void aPageFileOutsideAnyIssueShowsWithNothingLoaded()
    {
        QTemporaryDir other;
        const QString path = other.filePath("loose.TIF");
        TestPageSpec spec;
        spec.width = 200;
        spec.height = 200;
        WriteTestPage(path.toStdString(), spec);
        m_app->Pages()->ShowPageFile(path);
        Idle();
        // The document window holds the page although no issue is loaded, so a shown page does not
        // by itself enable the field or the page commands.
        QCOMPARE(m_app->Pane()->Document()->FileName(), path);
        QVERIFY(!Field()->isEnabled());
        QVERIFY(!m_app->QueryState(Cmd::NextPage).enabled);
        // A page file of an issue is that issue's page.
        m_app->Pages()->ShowPageFile(m_discs.path() + "/MAG_1995/MAG/95/9503004.TIF");
        Idle();
        QVERIFY(Field()->isEnabled());
        // File 004 is the fourth page, after C1, C2 and 1, so its label is "2" and there are pages
        // before it.
        QCOMPARE(Field()->text(), QString("2"));
        QVERIFY(m_app->QueryState(Cmd::PrevPage).enabled);
    }
};

QTEST_MAIN(PageFieldTest)
#include "page_field_test.moc"
