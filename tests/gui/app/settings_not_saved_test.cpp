// Settings that cannot be saved (a full disc, a read-only settings folder) are told once: in
// the status bar while the program runs, in a box when it closes; what was saved before stays.

#include "shell_fixture.h"

#include "command_ids.h"
#include "message_field.h"
#include "registry_values.h"
#include "resources.h"
#include "scrib_app.h"
#include "sdi_dec_frame.h"

#include <QTest>

using RegistryValues::kMainWin;

class SettingsNotSavedTest : public QObject, private AppFixture {
    Q_OBJECT

    TSDIDecFrame *Make()
    {
        m_app = std::make_unique<TScribApp>(m_registry);
        return m_app->InitMainWindow();
    }

private slots:
    void initTestCase() { InitScribResources(); }
    void cleanup() { TearDownProgram(); }

    void settingsThatCannotBeSavedAreToldOnceKeepingTheOldValues()
    {
        struct Case {
            const char *how;
            bool duringTheRun; // a toggle's setting fails first, in the status bar
        };
        for (const Case c : { Case { "at the exit", false }, Case { "while running", true } }) {
            SetUpProgram();
            m_registry.WriteString(
                Hive::CurrentUser, QString(), QString::fromLatin1(kMainWin.name), QStringLiteral("10,20,900,650,1"));
            TSDIDecFrame *frame = Make();
            frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(frame));
            m_registry.SetFailWrites(true); // a full disc or a read-only settings folder
            if (c.duringTheRun) {
                m_app->ChooseCommand(Cmd::Invert);
                QVERIFY2(m_app->StatusField()->Message().contains(QLatin1String("could not save its settings")), c.how);
                QVERIFY2(m_prompt.Requests().empty(), c.how);
            }
            QVERIFY(frame->close());
            // Once in all, a box at the exit; what was saved before stays.
            QCOMPARE(m_prompt.Requests().size(), c.duringTheRun ? 0u : 1u);
            if (!c.duringTheRun)
                QVERIFY(m_prompt.Requests()[0].text.contains(QLatin1String("settings saved before are kept")));
            QCOMPARE(m_registry.ReadString(Hive::CurrentUser, QString(), QString::fromLatin1(kMainWin.name)),
                QString("10,20,900,650,1"));
            TearDownProgram();
        }
    }
};

QTEST_MAIN(SettingsNotSavedTest)
#include "settings_not_saved_test.moc"
