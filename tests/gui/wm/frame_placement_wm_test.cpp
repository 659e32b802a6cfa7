// Placement under a real window manager: "MainWin" and "ResultWin" hold the frame's outer
// rectangle, title bar and borders included. A stored rectangle puts the frame exactly there
// (the title bar on the screen, where the user can grab it) and is saved back unchanged; a
// first start centres the frame on the work area; the help window opens inside the screen. Run by run_wm_test.sh on
// the xcb platform with openbox; the offscreen tests cover the same rules without a frame.

#include "shell_fixture.h"

#include "current_results.h"
#include "memory_registry.h"
#include "rec_search.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "result_window.h"
#include "scrib_app.h"
#include "sdi_dec_frame.h"
#include "search_list_notify.h"

#include "catalogue.h"
#include "help_window.h"
#include "prompt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cstdlib>

#include <memory>

class FramePlacementWmTest : public QObject, private AppFixture {
    Q_OBJECT

    static bool Framed(const QWidget *w) { return w->frameGeometry() != w->geometry(); }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs the xcb platform and a window manager");
    }
    void init() { SetUpProgram(); }
    void cleanup() { TearDownProgram(); }

    void mainWindowFrameGoesWhereStoredAndRoundTrips()
    {
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect outer(work.left() + 37, work.top() + 45, 1100, 760);
        const QString stored
            = QStringLiteral("%1,%2,%3,%4,1").arg(outer.left()).arg(outer.top()).arg(outer.width()).arg(outer.height());
        m_registry.WriteString(
            Hive::CurrentUser, QString(), QString::fromLatin1(RegistryValues::kMainWin.name), stored);
        m_app = std::make_unique<TScribApp>(m_registry);
        TSDIDecFrame *frame = m_app->InitMainWindow();
        frame->ShowAsPlaced();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(frame), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(frame->frameGeometry(), outer, 3000);
        QVERIFY(frame->geometry().top() > outer.top()); // the title bar is above the client
        QCOMPARE(frame->PlacementText(), stored);
        // Maximized, the normal frame is saved with show command 3.
        frame->showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(frame->isMaximized() && frame->frameGeometry() != outer, 3000);
        QString maximized = stored;
        maximized.chop(1);
        QCOMPARE(frame->PlacementText(), maximized + QLatin1Char('3'));
    }

    void firstStartCentresTheFrameWithItsTitleBarOnTheScreen()
    {
        m_app = std::make_unique<TScribApp>(m_registry);
        TSDIDecFrame *frame = m_app->InitMainWindow();
        frame->ShowAsPlaced();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(frame), 3000);
        const QRect work = frame->WorkArea();
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(frame->frameGeometry().center().x() - work.center().x()) <= 1
                && std::abs(frame->frameGeometry().center().y() - work.center().y()) <= 1,
            3000);
        QVERIFY(work.contains(frame->frameGeometry()));
    }

    void theHelpWindowOpensInsideTheScreen()
    {
        // The main frame low on the right, as a user may leave it: the help window must not run
        // below the screen's edge or under the frame.
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        m_registry.WriteString(Hive::CurrentUser, QString(), QString::fromLatin1(RegistryValues::kMainWin.name),
            QStringLiteral("%1,%2,900,500,1").arg(work.right() - 950).arg(work.bottom() - 560));
        m_app = std::make_unique<TScribApp>(m_registry);
        TSDIDecFrame *frame = m_app->InitMainWindow();
        frame->ShowAsPlaced();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(frame), 3000);
        frame->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(frame->isActiveWindow(), 3000);
        HelpWindow help;
        help.ShowContents();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(&help), 3000);
        QTest::qWait(300); // the window manager's own placement, if it moves it
        QVERIFY2(work.contains(help.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                           .arg(help.frameGeometry().x())
                           .arg(help.frameGeometry().y())
                           .arg(help.frameGeometry().width())
                           .arg(help.frameGeometry().height())
                           .arg(work.width())
                           .arg(work.height())));
    }

    void resultsWindowFrameGoesWhereStoredAndRoundTrips()
    {
        m_catalogue->AddPublication("AAA", "Alpha", false);
        SetCurrentSearch(TestCatalogue::SearchEveryPublication());
        QCOMPARE(CurrentSearch()->ResultCount(), 1);
        m_app = std::make_unique<TScribApp>(m_registry);
        m_app->InitMainWindow();
        NotifySearchList(1);

        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect outer(work.left() + 300, work.top() + 120, 640, 420);
        const QString stored
            = QStringLiteral("%1,%2,%3,%4,1").arg(outer.left()).arg(outer.top()).arg(outer.width()).arg(outer.height());
        m_registry.WriteString(
            Hive::CurrentUser, QString(), QString::fromLatin1(RegistryValues::kResultWin.name), stored);
        ResultWindow *w = ResultWindow::Open();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(w), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry(), outer, 3000);
        w->close();
        QCOMPARE(
            m_registry.ReadString(Hive::CurrentUser, QString(), QString::fromLatin1(RegistryValues::kResultWin.name))
                .value_or(QString()),
            stored);
    }
};

QTEST_MAIN(FramePlacementWmTest)
#include "frame_placement_wm_test.moc"
