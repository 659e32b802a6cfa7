// The about box: "%s %s %s" of name, "Version" and version, the legal notice, the special-build
// note only in a special build, the libraries' acknowledgement, and the resource texts when the
// version information is missing.

#include "dialog_units.h"
#include "project_rc_version.h"
#include "resources.h"
#include "scrib_about_dlg.h"

#include "scrib_version.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// A control that is absent or not a label yields a marker text with its id, so a failed comparison
// names it instead of dereferencing null.
QString TextOf(const QWidget &dialog, int id)
{
    auto *label = qobject_cast<QLabel *>(FindControl(&dialog, id));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(id);
}
} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so every box below is built after the
    // resources are initialised.
    void initTestCase() { InitScribResources(); }

    void theBoxShowsTheProgramsVersionAndNotices()
    {
        TScribAboutDlg about(nullptr, TProjectRCVersion());
        QCOMPARE(about.windowTitle(), QStringLiteral("About Scrib"));
        // The macro is joined to the literal at compile time, so the expected text follows the
        // version header.
        QCOMPARE(TextOf(about, AboutControl::Version), QStringLiteral("Scrib Version " SCRIB_PRODUCT_VERSION));
        QCOMPARE(TextOf(about, AboutControl::LegalNotice), QStringLiteral(SCRIB_LEGAL_COPYRIGHT));
        QCOMPARE(TextOf(about, AboutControl::SpecialBuild), QStringLiteral(SCRIB_SPECIAL_BUILD));
        const QStringList thanks = TextOf(about, AboutControl::Acknowledgement).split(QStringLiteral("\r\n"));
        // QCOMPARE leaves the test on failure, which keeps the indexes below within the list.
        QCOMPARE(thanks.size(), 5);
        QVERIFY(thanks[0].contains(QStringLiteral("Sam Leffler")));
        QVERIFY(thanks[2].isEmpty());
        QVERIFY(thanks[4].contains(QStringLiteral("Independent JPEG Group")));
        auto *ok = qobject_cast<QPushButton *>(FindControl(&about, AboutControl::Ok));
        QVERIFY(ok && ok->isDefault());
    }

    void aSpecialBuildShowsItsNote()
    {
        VersionBlock block = VersionBlock::Program();
        // The block is a local copy, so the added note does not reach the other tests.
        block.values["\\StringFileInfo\\040904e4\\SpecialBuild"] = "Test build for the archive society";
        TScribAboutDlg about(nullptr, TProjectRCVersion(block));
        QCOMPARE(TextOf(about, AboutControl::SpecialBuild), QStringLiteral("Test build for the archive society"));
        auto *label = qobject_cast<QLabel *>(FindControl(&about, AboutControl::SpecialBuild));
        // The label cannot be null here: the comparison above would have met the marker text and
        // ended the test. Only the right-alignment flag is checked, whatever vertical flag goes
        // with it.
        QVERIFY(label->alignment() & Qt::AlignRight);
    }

    void withoutATranslationTableTheResourceTextsStay()
    {
        VersionBlock block = VersionBlock::Program();
        // Only the translation entry is removed and the string values stay in the block, yet the
        // box is expected to show none of them: the version label keeps its bare "Version" and the
        // notice and note are empty.
        block.translation.reset();
        TScribAboutDlg about(nullptr, TProjectRCVersion(block));
        QCOMPARE(TextOf(about, AboutControl::Version), QStringLiteral("Version"));
        QCOMPARE(TextOf(about, AboutControl::LegalNotice), QString());
        QCOMPARE(TextOf(about, AboutControl::SpecialBuild), QString());
        QVERIFY(!TextOf(about, AboutControl::Acknowledgement).isEmpty());
    }
};

// The box is a widget and needs the application object this macro creates. The moc include below
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AboutTest)
#include "about_test.moc"
