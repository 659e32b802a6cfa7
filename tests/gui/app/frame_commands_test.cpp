// The main frame's commands that reach past it: keys without an issue, Exit and the end of the
// program with the results window open, a volume change, the result and page commands, owned
// discs, Print Setup and Preferences.

#include "code_log.h"
#include "shell_fixture.h"

#include "a_printer.h"
#include "command_ids.h"
#include "command_table.h"
#include "dialog_units.h"
#include "main_menu.h"
#include "message_field.h"
#include "result_list_window.h"
#include "result_window.h"
#include "scrib_app.h"
#include "scrib_toolbar.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"
#include "tab_child.h"
#include "tab_dialog.h"
#include "tab_window.h"
#include "view_command.h"

#include "catalogue.h"
#include "cd_drive_list.h"
#include "cd_list.h"
#include "current_results.h"
#include "document_window.h"
#include "main_win_placement.h"
#include "memory_registry.h"
#include "page_commands.h"
#include "pref_dialog.h"
#include "rec_search.h"
#include "reclist.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "resources.h"
#include "search_list_notify.h"
#include "volumes.h"

#include <QAccessible>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {
// The name comes from the same table entry as the program's own registry names, so renaming the
// value there doesn't leave these checks reading an old one.
const QString kMainWin = QString::fromLatin1(RegistryValues::kMainWin.name);

// One CD-ROM root that is also the only root, and the same label for any path. The root ends in a
// slash, which matters for the volume test: it reports the drive without one.
class FakeVolumes : public Volumes {
public:
    QStringList CdRomRoots() const override { return { QStringLiteral("/media/cd/") }; }
    QStringList AllRoots() const override { return CdRomRoots(); }
    std::optional<QString> VolumeLabel(const QString &) const override { return QStringLiteral("DISC"); }
};

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so a test builds its own frame
// with Make() and checks the outcome through the fixture's registry, help log and prompt. QObject
// has to stay the first base class, because moc requires it; the fixture is a private base, so its
// members are not open to outside code.
class FrameCommandsTest : public QObject, private FrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { InitScribResources(); }

    void init() { SetUpProgram(); }

    void cleanup() { TearDownProgram(); }

    // Nothing is loaded, so each of these keys has to end without a message and without changing
    // the view.
    void keysWithoutResultsOrIssueDoNothing()
    {
        TSDIDecFrame *frame = Make();
        QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(frame, Qt::Key_PageDown, Qt::ShiftModifier);
        QTest::keyClick(frame, Qt::Key_PageUp);
        QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
        // The prompt records what it is asked to show. An empty list means that none of the keys
        // brought up a message, not even Ctrl+P with nothing to print.
        QVERIFY(m_prompt.Requests().empty());
        QCOMPARE(ViewCommand(), Cmd::FitWidth);
    }

    void exitClosesTheFrame()
    {
        TSDIDecFrame *frame = Make();
        frame->show();
        // Without this wait the visibility check after Exit could pass for a frame that had never
        // been on screen.
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        Item(Cmd::Exit)->trigger();
        QVERIFY(!frame->isVisible());
        // Closing the frame writes its placement, so a stored value shows that Exit took the
        // normal closing path instead of just hiding the window. Only its presence is checked
        // here.
        QVERIFY(m_registry.ReadString(Hive::CurrentUser, QString(), kMainWin));
    }

    void aVolumeChangeOnACdRomDriveBroadcastsCode8()
    {
        FakeVolumes volumes;
        // The drive list is filled from the same fake volumes before the program starts. That is
        // what makes /media/cd/ a CD-ROM drive and leaves /mnt/usb/ an unknown path.
        BuildCdDriveList(m_registry, volumes);
        // Built by hand instead of with Make(), so that the program gets the fake volumes.
        m_app = std::make_unique<TScribApp>(m_registry, &volumes);
        m_app->InitMainWindow();
        // Created once the window is up, so the log holds only what the two volume changes send.
        CodeLog listener;
        m_app->OnVolumesChanged({ QStringLiteral("/mnt/usb/") }, {});
        QVERIFY(listener.codes.empty());
        // The path has no closing slash while the drive's root is /media/cd/, and it must still
        // match. One change gives exactly one 8.
        m_app->OnVolumesChanged({}, { QStringLiteral("/media/cd") });
        QCOMPARE(listener.codes, std::vector<int> { 8 });
    }

    void theProgramEndsWithTheMainWindowAlsoWhileTheResultsWindowIsOpen()
    {
        m_catalogue->AddPublication("AAA", "Alpha", false);
        // The publication has to be in the catalogue before the search runs, as the single hit
        // comes from it.
        auto search = TestCatalogue::SearchEveryPublication();
        QCOMPARE(search->ResultCount(), 1);
        TSDIDecFrame *frame = Make();
        ClearCurrentResults();
        SetCurrentSearch(std::move(search));
        // Setting the search does not announce it by itself here: code 1 tells the listeners that
        // there is a new result set.
        NotifySearchList(1);
        m_app->ExecuteCommand(Cmd::SearchResults);
        // A QPointer turns null when its object is deleted. The check after the event loop relies
        // on this to tell a deleted window from a hidden one.
        QPointer<ResultWindow> results = ResultWindow::Find();
        QVERIFY(results && results->isVisible());
        m_app->ExecuteCommand(Cmd::SearchResults); // a second time: the same window
        QCOMPARE(ResultWindow::Find(), results.data());

        // Help in the results window: F1 opens the contents, and in help mode (Shift+F1) a
        // command of menu 200 opens its topic instead of running.
        QTest::keyClick(results->List(), Qt::Key_F1);
        QCOMPARE(m_help.calls.back(), QStringLiteral("contents"));
        QTest::keyClick(results->List(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(m_app->HelpMode());
        // In help mode the close command opens topic 702 and leaves the window open. One command
        // uses the mode up, so HelpMode() is false right after it.
        results->ChooseCommand(ResultWindow::kCloseCommand);
        QCOMPARE(m_help.calls.back(), QStringLiteral("context 702"));
        QVERIFY(!m_app->HelpMode());
        QVERIFY(results && results->isVisible());

        frame->show();
        // A zero timer fires only when an event loop runs, so the frame closes inside exec() and
        // not before it.
        QTimer::singleShot(0, frame, [frame] { frame->close(); });
        // Without the rule the loop would run on while the results window is visible.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(7); });
        // 0 means that the loop ended by itself. If it had not, the timer above would end it after
        // five seconds with 7, and the test would fail instead of hanging.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!results); // closed (saving its placement) and gone
        QVERIFY(m_registry.ReadString(Hive::CurrentUser, QString(), QStringLiteral("ResultWin")));
        // The current results are reached through free functions and not through the program
        // object, so the test drops them itself.
        ClearCurrentResults();
    }

    void resultCommandsFollowTheCurrentResultSet()
    {
        m_catalogue->AddPublication("AAA", "Alpha", false);
        m_catalogue->AddPublication("BBB", "Beta", false);
        m_catalogue->AddPublication("CCC", "Gamma", false);
        auto search = TestCatalogue::SearchEveryPublication();
        QCOMPARE(search->ResultCount(), 3);

        TSDIDecFrame *frame = Make();
        TScribWindow *pane = m_app->Pane();
        // Created before the new set is announced, so that the log starts with its code 1.
        CodeLog listener;
        ClearCurrentResults();
        SetCurrentSearch(std::move(search));
        NotifySearchList(1);
        QCOMPARE(pane->Tabs()->CurrentChild(), pane->ItemTab()); // a new set with results
        m_app->IdleUpdate();
        QVERIFY(Toolbar()->ButtonAction(Cmd::SearchResults)->isEnabled());
        // The toolbar gets its states from IdleUpdate() and the menu from UpdatePopup(), so each
        // needs its own call before its items are checked.
        m_app->UpdatePopup(m_app->Menu()->ViewMenu());
        QVERIFY(!Item(Cmd::PrevItem)->isEnabled());
        QVERIFY(Item(Cmd::NextItem)->isEnabled());

        // The display order decides what "next" is: reverse it as a sort would.
        CurrentReclist()->Items() = { 2, 1, 0 };
        // Row 0 now shows hit 2, row 1 hit 1 and row 2 hit 0. Moving the search to hit 2 matches
        // it to row 0, the start of the reversed list.
        CurrentSearch()->SetPosition(2);
        QTest::keyClick(frame, Qt::Key_PageDown, Qt::ShiftModifier);
        // Current() is the row in display order and Position() the hit it stands for. One step
        // down gives row 1 and hit 1, the next gives row 2 and hit 0, so the hit number falls
        // while the row number rises.
        QCOMPARE(CurrentReclist()->Current(), 1);
        QCOMPARE(CurrentSearch()->Position(), 1);
        Item(Cmd::NextItem)->trigger();
        QCOMPARE(CurrentReclist()->Current(), 2);
        QCOMPARE(CurrentSearch()->Position(), 0);
        // The 1 comes from the announcement above and each of the two moves adds a 2. Setting the
        // position directly sent nothing.
        QCOMPARE(listener.codes, (std::vector<int> { 1, 2, 2 }));
        // On the last entry nothing moves, nothing is sent, and the item is gray.
        QTest::keyClick(frame, Qt::Key_PageDown, Qt::ShiftModifier);
        // ExecuteCommand() does not go through the menu item, so the command has to stop at the
        // last row by itself and can't rely on the item being gray.
        m_app->ExecuteCommand(Cmd::NextItem);
        QCOMPARE(CurrentReclist()->Current(), 2);
        QCOMPARE(listener.codes.size(), std::size_t(3));
        m_app->UpdatePopup(m_app->Menu()->ViewMenu());
        QVERIFY(!Item(Cmd::NextItem)->isEnabled());
        QVERIFY(Item(Cmd::PrevItem)->isEnabled());
        QTest::keyClick(frame, Qt::Key_PageUp, Qt::ShiftModifier);
        QCOMPARE(CurrentReclist()->Current(), 1);
        ClearCurrentResults();
    }

    void pageCommandsGoToThePageFieldAndFollowItsState()
    {
        TSDIDecFrame *frame = Make();
        ScribToolbar *tb = Toolbar();
        FakePages pages;
        // The program keeps a pointer to this local object, so it has to be taken back before the
        // test returns.
        m_app->SetPageCommands(&pages);
        m_app->IdleUpdate();
        for (int id : { Cmd::FirstPage, Cmd::PrevPage, Cmd::NextPage, Cmd::LastPage })
            QVERIFY(!tb->ButtonAction(id)->isEnabled());
        pages.issue = true; // on the first of three pages
        m_app->IdleUpdate();
        QVERIFY(!tb->ButtonAction(Cmd::FirstPage)->isEnabled());
        QVERIFY(!tb->ButtonAction(Cmd::PrevPage)->isEnabled());
        QVERIFY(tb->ButtonAction(Cmd::NextPage)->isEnabled());
        QVERIFY(tb->ButtonAction(Cmd::LastPage)->isEnabled());
        // The fake only logs the request and stays on page 1. That is why Page Up is still without
        // effect after "next" and "last".
        tb->ButtonAction(Cmd::NextPage)->trigger();
        QTest::keyClick(frame, Qt::Key_PageDown, Qt::ControlModifier);
        QTest::keyClick(frame, Qt::Key_PageUp); // gray on the first page: nothing
        pages.page = 3;
        // The page was changed by hand with no IdleUpdate() in between, so the keys have to go by
        // the state at this moment and not by what the buttons last showed.
        QTest::keyClick(frame, Qt::Key_PageUp, Qt::ControlModifier);
        QTest::keyClick(frame, Qt::Key_PageDown); // gray on the last page: nothing
        QCOMPARE(pages.log, (QStringList { "next", "last", "first" }));
        // Print needs an issue and a usable printer; a PDF file always is one, so a machine
        // without printers prints too.
        m_app->UpdatePopup(Popup(0));
        QVERIFY(Item(Cmd::Print)->isEnabled());
        // Nothing in this test makes a printer directly. It exists by now because the updates had
        // to ask whether Print can be enabled.
        QVERIFY(m_app->PrinterIfMade() && m_app->PrinterIfMade()->IsUsable());
        pages.issue = false;
        m_app->UpdatePopup(Popup(0));
        QVERIFY(!Item(Cmd::Print)->isEnabled());
        // Detaches the fake before it goes out of scope, since the program lives on until cleanup.
        m_app->SetPageCommands(nullptr);
    }

    void ownedDiscsComeFromTheMachineSettings()
    {
        m_catalogue->AddPublication("AAA", "Alpha", false); // one disc: AAA_1995
        m_catalogue->AddPublication("BBB", "Beta", false);
        m_catalogue->AddPublication("CCC", "Gamma", false);
        // The key is the publication's code followed by /Disks, and the value's name is the
        // disc's. BBB gets 0 and still counts as owned: the value's presence decides, not its
        // data.
        m_registry.WriteDword(Hive::LocalMachine, QStringLiteral("AAA/Disks"), QStringLiteral("AAA_1995"), 1);
        m_registry.WriteDword(Hive::LocalMachine, QStringLiteral("BBB/Disks"), QStringLiteral("BBB_1995"), 0);
        m_registry.SetRaw(Hive::LocalMachine, QStringLiteral("CCC/Disks"), QStringLiteral("CCC_1995"),
            QVariant(QStringLiteral("yes"))); // a value of any type or data marks the disc owned
        m_catalogue->AddPublication("DDD", "Delta", false);
        m_registry.WriteDword(Hive::CurrentUser, QStringLiteral("DDD/Disks"), QStringLiteral("DDD_1995"), 1);
        const bool want[] = { true, true, true, false }; // DDD's value is in the wrong hive
        int i = 0;
        // The expected results are matched by index, so this relies on the catalogue keeping the
        // order in which the publications were added.
        for (auto &pub : Catalogue::Instance()) {
            LoadOwnedDiscs(*pub, m_registry);
            QCOMPARE(pub->IsDiskPresent(1995), want[i]);
            // No disc of 1994 was registered, so a value for one year must not mark another year
            // as present.
            QVERIFY(!pub->IsDiskPresent(1994));
            ++i;
        }
    }

    void printSetupOpensThePageSetupWithoutMargins()
    {
        Make();
        m_app->UpdatePopup(Popup(0));
        QString seen;
        // The dialog is modal and holds up trigger() until it closes. The timer must therefore be
        // set first; it fires in the dialog's own event loop.
        QTimer::singleShot(0, [&seen] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                seen = dialog->objectName();
                QVERIFY(dialog->findChildren<QDoubleSpinBox *>().isEmpty()); // no margin fields
                dialog->close();
            }
        });
        Item(Cmd::PrintSetup)->trigger();
        // If no dialog had opened, the name would still be empty and this would fail.
        QCOMPARE(seen, QStringLiteral("PageSetup"));
        QVERIFY(m_prompt.Requests().empty());
    }

    void preferencesOpensTheSheetAndClosesHelpAfterwards()
    {
        Make();
        m_app->UpdatePopup(Popup(0));
        QString caption;
        // Queued before the command for the same reason as in the page setup test. The cast leaves
        // the caption empty if some other modal window is in front.
        QTimer::singleShot(0, this, [&caption] {
            if (auto *sheet = qobject_cast<PrefDialog *>(QApplication::activeModalWidget())) {
                caption = sheet->windowTitle();
                sheet->reject();
            }
        });
        Item(Cmd::Preferences)->trigger();
        QCOMPARE(caption, QStringLiteral("Preferences"));
        // trigger() returns only after the sheet has closed, so "quit" as the latest help call
        // belongs to the end of the command.
        QCOMPARE(m_help.calls.back(), QStringLiteral("quit"));
    }
};

// The macro supplies main() with a QApplication, which widgets need. As the class is defined in a
// .cpp file, the moc output has to be included after it.
QTEST_MAIN(FrameCommandsTest)
#include "frame_commands_test.moc"
