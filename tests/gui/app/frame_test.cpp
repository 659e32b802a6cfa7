// The main frame as built: menu 100 and the toolbar against the command table, the enable and
// check rules, hints, placement restore and save, context help and the tab shortcuts. (The
// commands that reach past the frame are in frame_commands_test.cpp.)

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
// Used both to plant a placement before the frame is built and to read back what closing it
// stored.
const QString kMainWin = QString::fromLatin1(RegistryValues::kMainWin.name);

// Turns a menu into one list that can be compared whole, so a wrong order or an extra entry shows
// up as well as a wrong text. Separators become "-", and texts keep the & of their access keys.
QStringList ItemTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}
} // namespace

// Each test starts from init(), may put publications or registry values in place, and then calls
// Make(). That order matters, because the frame reads both while it is built. After that, tests
// drive the program through actions, keys or ExecuteCommand(), and call IdleUpdate() for the
// toolbar or UpdatePopup() for a menu before they check states that these refresh.
class FrameTest : public QObject, private FrameFixture {
    Q_OBJECT

private slots:
    void initTestCase() { InitScribResources(); }

    void init() { SetUpProgram(); }

    void cleanup() { TearDownProgram(); }

    // No UpdatePopup() runs here, so the states compared are those the table stores and not those
    // the enable rules would give.
    void menuBarIsBuiltFromTheTableWithItsStoredStates()
    {
        TSDIDecFrame *frame = Make();
        const QList<QAction *> bar = frame->menuBar()->actions();
        const auto table = MainMenuTable();
        // QCOMPARE wants the same type on both sides, hence the cast from the table's size_t to
        // Qt's signed size.
        QCOMPARE(bar.size(), static_cast<qsizetype>(table.size()));
        for (std::size_t p = 0; p < table.size(); ++p) {
            QCOMPARE(bar[static_cast<qsizetype>(p)]->text(), QString::fromLatin1(table[p].text));
            const QList<QAction *> items = bar[static_cast<qsizetype>(p)]->menu()->actions();
            // Counts the actions really in the menu. It moves separately from the table's entries,
            // because a publication help slot is an entry without an action.
            qsizetype i = 0;
            for (const MenuItemSpec &spec : table[p].items) {
                if (spec.command == kPublicationHelpSlot)
                    continue; // no publication brings a help file here
                QVERIFY(i < items.size());
                QAction *a = items[i++];
                if (spec.command == kSeparator) {
                    QVERIFY(a->isSeparator());
                    continue;
                }
                QCOMPARE(a->data().toInt(), spec.command);
                // The menu table holds only the command's number; the text comes from the command
                // table.
                QCOMPARE(a->text(), QString::fromLatin1(FindCommand(spec.command)->text));
                QCOMPARE(a->isEnabled(), !spec.grayed);
            }
            // Catches actions left over at the end of the menu, which the walk through the table
            // would not notice.
            QCOMPARE(i, items.size());
        }
    }

    void helpMenuListsPublicationsWithHelpFilesBeforeAbout()
    {
        // Added before Make(), because the Help menu gets its publication entries while the frame
        // is built.
        m_catalogue->AddPublication("AAA", "Alpha", true);
        m_catalogue->AddPublication("NOH", "No help", false);
        m_catalogue->AddPublication("BBB", "Beta", true);
        Make();
        QCOMPARE(ItemTexts(m_app->Menu()->HelpMenu()),
            (QStringList { "Scrib &Help", "&Using help", "-", "Help with &printing", "-", "About AAA", "About BBB",
                "&About Scrib..." }));
        // Numbers go only to publications with a help file: AAA has 2100 and BBB has 2101,
        // although NOH was added between them.
        QCOMPARE(Item(2101)->data().toInt(), 2101);
        Item(2101)->trigger();
        // The file is found in the catalogue's folder under the publication's code.
        QCOMPARE(m_help.calls.back(), QStringLiteral("file ") + m_catalogue->Path() + QStringLiteral("/BBB.html"));
    }

    void eleventhPublicationHelpGetsNoEntry()
    {
        // Gives the codes P10 to P20. The ten numbers 2100 to 2109 go to P10 to P19, and P20 is
        // left without one.
        for (int i = 0; i < 11; ++i)
            m_catalogue->AddPublication("P" + std::to_string(10 + i), "Title", true);
        Make();
        for (int id = 2100; id <= 2109; ++id)
            QVERIFY2(Item(id), qPrintable(QString::number(id)));
        // Ten is the limit: the next number must not exist at all, not even as a gray item.
        QVERIFY(!Item(2110));
        QCOMPARE(Item(2109)->text(), QStringLiteral("About P19"));
    }

    void toolbarIsBuiltFromTheTable()
    {
        Make();
        ScribToolbar *tb = Toolbar();
        QCOMPARE(tb->windowTitle(), QStringLiteral("Toolbar"));
        const QList<QAction *> actions = tb->actions();
        const auto gadgets = ToolbarGadgets();
        // The toolbar must hold one action for each gadget in the same order, since the loop pairs
        // them by index.
        QCOMPARE(actions.size(), static_cast<qsizetype>(gadgets.size()));
        for (std::size_t i = 0; i < gadgets.size(); ++i) {
            const GadgetSpec &g = gadgets[i];
            QAction *a = actions[static_cast<qsizetype>(i)];
            // For buttons this is the tool button that Qt makes for the action; for spaces and
            // fields it is the widget that was put in.
            QWidget *w = tb->widgetForAction(a);
            switch (g.kind) {
            case GadgetKind::Button: {
                const CommandInfo *info = FindCommand(g.id);
                QCOMPARE(a->data().toInt(), g.id);
                QVERIFY2(!a->isEnabled(), "buttons start disabled");
                // Up, except Fit Width: the view command at start.
                QCOMPARE(a->isChecked(), g.id == Cmd::FitWidth);
                QCOMPARE(a->toolTip(), QString::fromLatin1(info->toolTip));
                QVERIFY(qobject_cast<QToolButton *>(w));
                QVERIFY2(!a->icon().pixmap(QSize(20, 20)).isNull(), info->glyph);
                // QIcon may return a smaller pixmap than asked for but does not enlarge one, so
                // the full 40 by 40 shows that the icon can really be drawn at twice the normal
                // size.
                QCOMPARE(a->icon().pixmap(QSize(40, 40)).size(), QSize(40, 40));
                break;
            }
            case GadgetKind::Separator:
                QVERIFY(w);
                QCOMPARE(w->minimumWidth(), g.width);
                // With minimum and maximum equal, the layout can neither stretch nor squeeze the
                // gap.
                QCOMPARE(w->maximumWidth(), g.width);
                break;
            case GadgetKind::Control: {
                auto *field = qobject_cast<QLineEdit *>(w);
                QVERIFY(field);
                QCOMPARE(field, tb->PageField());
                // The control's number is kept as its object name.
                QCOMPARE(field->objectName(), QStringLiteral("15001"));
                QVERIFY(!field->isEnabled());
                QCOMPARE(field->maxLength(), 38);
                QVERIFY(field->text().isEmpty());
                break;
            }
            case GadgetKind::Text: {
                auto *line = qobject_cast<QLabel *>(w);
                QVERIFY(line);
                QCOMPARE(line->objectName(), QStringLiteral("3333"));
                QVERIFY(line->text().isEmpty());
                // The message line takes the width that the fixed gadgets leave.
                QCOMPARE(line->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
                break;
            }
            case GadgetKind::Toggle:
                QCOMPARE(a->data().toInt(), Cmd::FullWidth);
                QVERIFY(a->isCheckable());
                // The tabs are shown at the start, so the full-width button is up.
                QVERIFY(!a->isChecked());
                QVERIFY(!a->icon().pixmap(QSize(20, 20)).isNull());
                break;
            }
        }
        // What a screen reader gets: every button and field of the toolbar has a name.
        for (QWidget *w : tb->findChildren<QWidget *>()) {
            // Chosen by widget type and not by the gadget table, so a tool button or edit field
            // inside another widget of the toolbar needs a name as well.
            if (!qobject_cast<QToolButton *>(w) && !qobject_cast<QLineEdit *>(w))
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            QVERIFY(iface);
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
    }

    // Covers both ways in which states are set: IdleUpdate() for the toolbar and UpdatePopup() for
    // each menu. The two have to agree for commands that appear in both.
    void enableAndCheckRulesWithNothingLoaded()
    {
        Make();
        ScribToolbar *tb = Toolbar();
        m_app->IdleUpdate();
        for (int id : { Cmd::Print, Cmd::SearchResults, Cmd::FirstPage, Cmd::PrevPage, Cmd::NextPage, Cmd::LastPage,
                 Cmd::ZoomIn, Cmd::ZoomOut })
            QVERIFY2(!tb->ButtonAction(id)->isEnabled(), qPrintable(QString::number(id)));
        // The fit commands set how a page will be shown, so they can be chosen before there is
        // one. Zooming can't.
        for (int id : { Cmd::FitWindow, Cmd::FitWidth, Cmd::HelpContents, Cmd::FullWidth })
            QVERIFY2(tb->ButtonAction(id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(!tb->PageField()->isEnabled());

        // Each popup is refreshed in turn, as the items checked below are spread over several
        // menus.
        for (QMenu *popup : m_app->Menu()->Popups())
            m_app->UpdatePopup(popup);
        for (int id : { Cmd::Print, Cmd::SearchResults, Cmd::PrevItem, Cmd::NextItem, Cmd::FirstPage, Cmd::PrevPage,
                 Cmd::NextPage, Cmd::LastPage, Cmd::ZoomIn, Cmd::ZoomOut, Cmd::RotateLeft, Cmd::RotateRight })
            QVERIFY2(!Item(id)->isEnabled(), qPrintable(QString::number(id)));
        for (int id : { Cmd::PrintSetup, Cmd::Preferences, Cmd::Exit, Cmd::FitWindow, Cmd::FitWidth, Cmd::ScaleToGray,
                 Cmd::HelpContents, Cmd::HelpOnHelp, Cmd::HelpPrinting, Cmd::About })
            QVERIFY2(Item(id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(Item(Cmd::FitWidth)->isChecked());
        QVERIFY(!Item(Cmd::FitWindow)->isChecked());
        // Scale to gray is on from the start, so its mark shows although no page is loaded.
        QVERIFY(Item(Cmd::ScaleToGray)->isChecked());
    }

    void viewCommandsMoveTheCheckMarksAndTheFitGroup()
    {
        Make();
        ScribToolbar *tb = Toolbar();
        QMenu *view = m_app->Menu()->ViewMenu();
        m_app->ExecuteCommand(Cmd::FitWindow);
        QCOMPARE(ViewCommand(), Cmd::FitWindow);
        // The check marks in the menu are brought up to date by this call, while the two fit
        // buttons have already moved with the command.
        m_app->UpdatePopup(view);
        QVERIFY(Item(Cmd::FitWindow)->isChecked());
        QVERIFY(!Item(Cmd::FitWidth)->isChecked());
        QVERIFY(tb->ButtonAction(Cmd::FitWindow)->isChecked());
        QVERIFY(!tb->ButtonAction(Cmd::FitWidth)->isChecked());
        // Actual size (as a zoom would): neither fit button is down, no check mark.
        m_app->ExecuteCommand(Cmd::ActualSize);
        m_app->UpdatePopup(view);
        // Actual Size is neither of the two, so the group must allow a state in which no button is
        // down.
        QVERIFY(!Item(Cmd::FitWindow)->isChecked());
        QVERIFY(!Item(Cmd::FitWidth)->isChecked());
        QVERIFY(!tb->ButtonAction(Cmd::FitWindow)->isChecked());
        QVERIFY(!tb->ButtonAction(Cmd::FitWidth)->isChecked());
        // A click on Fit Width from the toolbar.
        tb->ButtonAction(Cmd::FitWidth)->setEnabled(true);
        // trigger() does nothing on a disabled action. Buttons start disabled and no idle update
        // has run in this test, so the button was enabled by hand just before.
        tb->ButtonAction(Cmd::FitWidth)->trigger();
        QCOMPARE(ViewCommand(), Cmd::FitWidth);
        QVERIFY(tb->ButtonAction(Cmd::FitWidth)->isChecked());
        // Clicking the button that is down leaves it down.
        tb->ButtonAction(Cmd::FitWidth)->trigger();
        // A checkable action flips when it is triggered. Without the rule of the fit group the
        // second click would leave both buttons up while the view is still Fit Width.
        QVERIFY(tb->ButtonAction(Cmd::FitWidth)->isChecked());
        // The choice has also reached the document window, where mode 1 goes with Fit Width.
        QCOMPARE(m_app->Pane()->Document()->FitMode(), 1);
    }

    void scaleToGrayTogglesTheFlagAndItsCheckMark()
    {
        Make();
        QVERIFY(m_app->Gray());
        m_app->ExecuteCommand(Cmd::ScaleToGray);
        QVERIFY(!m_app->Gray());
        // The flag is held by the program and passed on to the document window, so both have to
        // change.
        QVERIFY(!m_app->Pane()->Document()->Gray());
        m_app->UpdatePopup(m_app->Menu()->ViewMenu());
        QVERIFY(!Item(Cmd::ScaleToGray)->isChecked());
        // The way back goes through the menu item, so the command is tried from both sides.
        Item(Cmd::ScaleToGray)->trigger();
        QVERIFY(m_app->Gray());
    }

    void hintsShowWhileHighlightedAndTheMessageComesBack()
    {
        Make();
        SetStatusText(QStringLiteral("Found 10"));
        MessageField *field = m_app->StatusField();
        QCOMPARE(field->text(), QStringLiteral("Found 10"));
        // hover() sends the signal that a highlighted menu item would send, so no menu has to be
        // opened.
        Item(Cmd::PrevPage)->hover();
        QCOMPARE(field->text(), QStringLiteral("Go to preceeding page"));
        Item(Cmd::RotateLeft)->hover();
        QCOMPARE(field->text(), QString()); // no hint text: an empty hint
        // The menu was never open, so its closing signal is sent by name. It ends the hint.
        QMetaObject::invokeMethod(m_app->Menu()->ViewMenu(), "aboutToHide");
        // The hint only covers the message. "Found 10" was kept underneath and returns without
        // being set again.
        QCOMPARE(field->text(), QStringLiteral("Found 10"));

        // Buttons show their hints on Enter and Leave events, not on the hovered signal. This one
        // is disabled, as no issue is open, and must still give its hint.
        QToolButton *next = Toolbar()->Button(Cmd::NextPage);
        QEvent enter(QEvent::Enter);
        // sendEvent() delivers the event before it returns, so the text can be checked at once.
        QApplication::sendEvent(next, &enter);
        QCOMPARE(field->text(), QStringLiteral("Go to following page"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(next, &leave);
        QCOMPARE(field->text(), QStringLiteral("Found 10"));
    }

    void firstStartOpensCentredAndCloseSavesFiveNumbersAndTheScale()
    {
        TSDIDecFrame *frame = Make();
        const QRect work = frame->WorkArea();
        const PlacementRect &r = frame->Placement().rect;
        // Halving an odd width or height loses half a pixel, so a difference of one is allowed.
        QVERIFY(std::abs(r.left + r.width / 2 - work.center().x()) <= 1);
        QVERIFY(std::abs(r.top + r.height / 2 - work.center().y()) <= 1);
        QCOMPARE(frame->Placement().showCommand, ShowCommand::Normal);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // A place and size unlike the centred start, so the stored text can't match by simply
        // repeating the opening placement.
        frame->setGeometry(work.left() + 20, work.top() + 30, 900, 650);
        QVERIFY(frame->close());
        const auto stored = m_registry.ReadString(Hive::CurrentUser, QString(), kMainWin);
        QVERIFY(stored);
        // The outer rectangle, frame included.
        const QRect g = frame->frameGeometry();
        // Four numbers give position and size, and the closing 1 is the normal show state. The
        // frame object is still there after close(), so its rectangle can be read for the
        // comparison.
        QCOMPARE(*stored, QStringLiteral("%1,%2,%3,%4,1").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
        // The scale is a separate number value, not a sixth part of the placement text.
        QCOMPARE(m_registry.ReadDword(Hive::CurrentUser, QString(), QStringLiteral("MainWinScale")),
            std::optional<std::uint32_t>(frame->ScalePercent()));
        QCOMPARE(m_help.calls.back(), QStringLiteral("quit"));
    }

    void storedPlacementIsTheFramesOuterRectangleAndRoundTripsExactly()
    {
        // The offscreen platform draws a frame of a few pixels: the client is smaller.
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // This first frame is built only to learn the smallest size the window accepts.
        const QSize least = Make()->minimumSizeHint();
        // Removed before the value is written, so nothing this frame does can overwrite it, and
        // the next Make() builds a new frame that reads it.
        m_app.reset();
        // A little above the smallest size: a smaller rectangle would be enlarged and could not
        // come back unchanged.
        const QRect outer(work.left() + 10, work.top() + 20, least.width() + 10, least.height() + 10);
        // A rectangle that reached past the work area would be fitted into it, and the exact
        // comparison below would fail for that reason.
        QVERIFY(work.contains(outer));
        const QString stored
            = QStringLiteral("%1,%2,%3,%4,1").arg(outer.left()).arg(outer.top()).arg(outer.width()).arg(outer.height());
        m_registry.WriteString(Hive::CurrentUser, QString(), kMainWin, stored);
        TSDIDecFrame *frame = Make();
        frame->ShowAsPlaced();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // The borders may become known only after the window is shown, so the comparison is
        // repeated until it holds or times out.
        QTRY_COMPARE(frame->frameGeometry(), outer);
        // Makes sure there is a border at the top. Without one, outer and client rectangles would
        // be equal and the test could not tell them apart.
        QVERIFY(frame->geometry().top() > outer.top());
        // Reading and writing must cancel out. If the border were counted on one side only, the
        // window would shift or grow with every start.
        QCOMPARE(frame->PlacementText(), stored);
    }

    void oversizedMaximizedPlacementOpensMaximizedOverTheWorkArea()
    {
        // The rectangle starts above and to the left of the screen and is far too large; the
        // closing 3 asks for a maximized window.
        m_registry.WriteString(Hive::CurrentUser, QString(), kMainWin, QStringLiteral("-50,-60,9000,8000,3"));
        TSDIDecFrame *frame = Make();
        const QRect work = frame->WorkArea();
        QCOMPARE(frame->Placement().showCommand, ShowCommand::Maximized);
        const PlacementRect r = frame->Placement().rect;
        // The rectangle is cut to the work area even though the window opens maximized, so it also
        // holds when the window is restored.
        QCOMPARE(QRect(r.left, r.top, r.width, r.height), work);
        frame->ShowAsPlaced();
        QVERIFY(frame->isMaximized());
        // Only the show state is compared, since the rectangle in the text is not what this test
        // is about.
        QVERIFY(frame->PlacementText().endsWith(QStringLiteral(",3")));
    }

    // Qt Test finds this function by its _data ending and runs the test once for each row, with
    // init() and cleanup() around each run.
    void placementOfTheWrongTypeOrAnyTextStaysOnScreen_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("number instead of text") << QVariant(42);
        QTest::newRow("garbage") << QVariant(QStringLiteral("\x01,zz,,,-,9e9,,"));
        // These numbers don't fit into 32 bits, so reading them must not end in a wrapped position
        // or size.
        QTest::newRow("huge") << QVariant(QStringLiteral("99999999999,99999999999,99999999999,99999999999,3"));
        QTest::newRow("negative size") << QVariant(QStringLiteral("10,10,-800,-600,1"));
    }
    void placementOfTheWrongTypeOrAnyTextStaysOnScreen()
    {
        QFETCH(QVariant, value);
        // SetRaw() stores the value with its own type, which is how the number 42 gets into a
        // place where text is expected.
        m_registry.SetRaw(Hive::CurrentUser, QString(), kMainWin, value);
        TSDIDecFrame *frame = Make();
        const PlacementRect r = frame->Placement().rect;
        // The whole rectangle must lie in the work area, not just a corner. The next check is
        // needed too, as an empty or negative rectangle would be no usable window.
        QVERIFY(frame->WorkArea().contains(QRect(r.left, r.top, r.width, r.height)));
        QVERIFY(r.width > 0 && r.height > 0);
    }

    void frameIsKeptLargeEnoughForTheWidestAndTallestPage()
    {
        TSDIDecFrame *frame = Make();
        TScribWindow *pane = m_app->Pane();
        // Guards the sum below: a width of just 100 would mean that no page had been measured.
        QVERIFY(pane->MinPaneWidth() > 100);
        QCOMPARE(pane->MinPaneWidth(), pane->Tabs()->MaxPageWidth() + 100);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // Far below the minimum on purpose. The pane is measured afterwards and not the frame,
        // because the pages have to fit into what menu and toolbar leave.
        frame->resize(50, 50);
        QVERIFY(pane->width() >= pane->MinPaneWidth());
        QVERIFY(pane->height() >= pane->MinPaneHeight());
    }

    void contextHelpModeOpensTheCommandsContextInsteadOfRunningIt()
    {
        TSDIDecFrame *frame = Make();
        ScribToolbar *tb = Toolbar();
        // Enables Fit Window, which starts disabled. Triggering it otherwise would do nothing, and
        // the help topic would not open.
        m_app->IdleUpdate();
        QTest::keyClick(frame, Qt::Key_F1);
        QCOMPARE(m_help.calls.back(), QStringLiteral("contents"));
        // F1 alone opens the contents at once; only Shift+F1 waits for a command.
        QVERIFY(!m_app->HelpMode());

        QTest::keyClick(frame, Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(m_app->HelpMode());
        tb->ButtonAction(Cmd::FitWindow)->trigger();
        QCOMPARE(m_help.calls.back(), QStringLiteral("context 3006"));
        QVERIFY(!m_app->HelpMode());
        QCOMPARE(ViewCommand(), Cmd::FitWidth); // not carried out
        // The click has already flipped the button by the time the command is turned into a help
        // call, so the button has to be put back to match the unchanged view.
        QVERIFY(!tb->ButtonAction(Cmd::FitWindow)->isChecked());
        QVERIFY(tb->ButtonAction(Cmd::FitWidth)->isChecked());

        QTest::keyClick(frame, Qt::Key_F1, Qt::ShiftModifier);
        Item(Cmd::ScaleToGray)->trigger();
        QCOMPARE(m_help.calls.back(), QStringLiteral("context 51685"));
        // Still on: the menu item opened its topic and did not toggle the flag.
        QVERIFY(m_app->Gray());

        // Remembered to show that Escape leaves help mode without opening anything.
        const auto before = m_help.calls.size();
        QTest::keyClick(frame, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(frame, Qt::Key_Escape);
        QVERIFY(!m_app->HelpMode());
        QCOMPARE(m_help.calls.size(), before);

        // F1 held down (here over the open View menu) while an item is chosen: its help.
        QTest::keyPress(m_app->Menu()->ViewMenu(), Qt::Key_F1);
        // keyPress() sends no release, so F1 counts as held here. That alone turns the choice into
        // a help call, without Shift+F1.
        Item(Cmd::FitWindow)->trigger();
        QCOMPARE(m_help.calls.back(), QStringLiteral("context 3006"));
        // Has to be sent before the next trigger, which would otherwise open help again.
        QTest::keyRelease(m_app->Menu()->ViewMenu(), Qt::Key_F1);
        QCOMPARE(ViewCommand(), Cmd::FitWidth);
        Item(Cmd::FitWindow)->trigger(); // F1 up again: the command runs
        QCOMPARE(ViewCommand(), Cmd::FitWindow);
        m_app->ExecuteCommand(Cmd::FitWidth);

        // Accelerators do not pass the help filter: in help mode Alt+S still selects the tab.
        QTest::keyClick(frame, Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(frame, Qt::Key_S, Qt::AltModifier);
        // The tab changes without using up help mode, which is why Escape follows.
        QCOMPARE(m_app->Pane()->Tabs()->CurrentChild(), m_app->Pane()->SearchTab());
        QTest::keyClick(frame, Qt::Key_Escape);
    }

    void widthButtonHidesTheTabsAndChangesItsToolTip()
    {
        TSDIDecFrame *frame = Make();
        frame->resize(1000, 700);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        TScribWindow *pane = m_app->Pane();
        QAction *width = Toolbar()->WidthAction();
        // The tool tip follows the pane's state only at an idle update, so one is needed here and
        // again after the click.
        m_app->IdleUpdate();
        QCOMPARE(width->toolTip(), QStringLiteral("Full-width image"));
        // Kept so that the way back can be checked against the same width.
        const int tabsWidth = pane->Tabs()->width();
        QVERIFY(pane->Tabs()->isVisible());
        // The document begins where the tabs end.
        QCOMPARE(pane->Document()->x(), tabsWidth);

        width->trigger();
        QVERIFY(pane->FullWidth());
        QVERIFY(!pane->Tabs()->isVisible());
        // With the tabs hidden the document fills the whole pane from its left edge, so no strip
        // is left empty.
        QCOMPARE(pane->Document()->geometry(), QRect(0, 0, pane->width(), pane->height()));
        m_app->IdleUpdate();
        QCOMPARE(width->toolTip(), QStringLiteral("Show dialog window"));

        width->trigger();
        QVERIFY(!pane->FullWidth());
        QVERIFY(pane->Tabs()->isVisible());
        QCOMPARE(pane->Tabs()->width(), tabsWidth);
        QCOMPARE(pane->Document()->x(), tabsWidth);
    }

    void altSIBBringTheirTabsToTheFront()
    {
        TSDIDecFrame *frame = Make();
        TScribWindow *pane = m_app->Pane();
        QCOMPARE(pane->Tabs()->CurrentChild(), pane->BrowseTab());
        QTest::keyClick(frame, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(pane->Tabs()->CurrentChild(), pane->SearchTab());
        // A page's window exists only while its tab is in front. Pointers to its controls must not
        // be kept across a change of tab.
        QVERIFY(!pane->BrowseTab()->Dialog()->Window());
        QTest::keyClick(frame, Qt::Key_I, Qt::AltModifier);
        QCOMPARE(pane->Tabs()->CurrentChild(), pane->ItemTab());
        QWidget *itemWindow = pane->ItemTab()->Dialog()->Window();
        QVERIFY(itemWindow);
        QTest::keyClick(frame, Qt::Key_I, Qt::AltModifier);
        // Choosing the tab that is already in front must not rebuild its page, or what was typed
        // there would be lost.
        QCOMPARE(pane->ItemTab()->Dialog()->Window(), itemWindow); // not re-created
        QTest::keyClick(frame, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(pane->Tabs()->CurrentChild(), pane->BrowseTab());
        QVERIFY(!pane->ItemTab()->Dialog()->Window());
    }

    void focusStartsOnTheFirstPageFollowsAltSAndF1OpensTheFocusedPagesTopic()
    {
        TSDIDecFrame *frame = Make();
        frame->show();
        frame->activateWindow();
        // focusWidget() is null unless one of the program's windows is active, so the focus checks
        // have to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(frame));
        TScribWindow *pane = m_app->Pane();
        // Returns -1 when nothing has the focus. A widget without the property gives 0, so the two
        // cases can be told apart in a failure.
        const auto focusId = [] {
            const QWidget *f = QApplication::focusWidget();
            return f ? f->property("controlId").toInt() : -1;
        };
        // At start the first page's first control has the focus, not the tab strip.
        QVERIFY(pane->BrowseTab()->Dialog()->Window()->isAncestorOf(QApplication::focusWidget()));
        // Control numbers repeat from page to page: 101 is also the title field on the Search
        // page. The check before this one is what ties the focus to the Browse page.
        QCOMPARE(focusId(), 101);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // The topic belongs to the page and not to the control: 1203 for Browse, 1202 for Search
        // and 1201 for Item.
        QCOMPARE(m_help.calls.back(), QStringLiteral("context 1203"));

        // Alt+S, then the title words can be typed at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(focusId(), 101);
        // The keys go to whatever has the focus, not to a field found by its number, so the text
        // arrives only if Alt+S really moved the focus.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("yagi"));
        auto *title = qobject_cast<QLineEdit *>(FindControl(pane->SearchTab()->Dialog()->Window(), 101));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("yagi"));
        QTest::keyClick(title, Qt::Key_F1);
        QCOMPARE(m_help.calls.back(), QStringLiteral("context 1202"));

        // The Item page has no enabled control without a result: the page itself has the focus.
        QTest::keyClick(title, Qt::Key_I, Qt::AltModifier);
        QWidget *item = pane->ItemTab()->Dialog()->Window();
        // Either the page or something inside it will do. What must not happen is that the focus
        // stays behind with the Search page, whose window is gone.
        QVERIFY(QApplication::focusWidget() == item || item->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(m_help.calls.back(), QStringLiteral("context 1201"));

        // Outside the pages F1 opens the contents.
        pane->Tabs()->Strip()->setFocus();
        // The strip belongs to the tab window but to none of its pages, so there is no page topic
        // to open.
        QTest::keyClick(pane->Tabs()->Strip(), Qt::Key_F1);
        QCOMPARE(m_help.calls.back(), QStringLiteral("contents"));
    }

    void enterOnTheSearchTabSearchesAndTheItemTabTakesOverItsWindow()
    {
        m_catalogue->AddPublication("AAA", "Alpha", false);
        m_catalogue->AddPublication("BBB", "Beta", false);
        TSDIDecFrame *frame = Make();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        TScribWindow *pane = m_app->Pane();
        // In place before the search starts, so it records the codes in the order they were sent.
        CodeLog listener;
        QTest::keyClick(frame, Qt::Key_S, Qt::AltModifier);
        // Looked up after Alt+S, because the Search page has no window before its tab is in front.
        auto *last = qobject_cast<QLineEdit *>(FindControl(pane->SearchTab()->Dialog()->Window(), 102));
        QVERIFY(last);
        last->setText(QStringLiteral("Smith"));
        // The new result set brings the Item tab to the front while the search is still on the
        // stack of the Search tab's key handler, whose window goes with it.
        QTest::keyClick(last, Qt::Key_Return);
        // 1, then 66 from the results window that 3003 opened: it shows the set sorted.
        QCOMPARE(listener.codes, (std::vector<int> { 1, 66 }));
        // Nobody asked for this window: the search opened it by itself.
        QVERIFY(ResultWindow::Find());
        // One hit for each of the two publications.
        QCOMPARE(CurrentSearch()->ResultCount(), 2);
        QCOMPARE(pane->Tabs()->CurrentChild(), pane->ItemTab());
        // The window went together with its controls, so the field that received Return no longer
        // exists and must not be touched from here on.
        QVERIFY(!pane->SearchTab()->Dialog()->Window());
        // "Found 2" at the end of the search, then the Item tab's position in the set.
        QCOMPARE(m_app->StatusField()->Message(), QStringLiteral("1 of 2"));
        // The frame must accept input again when the search is over, even though the page that
        // started it was removed on the way.
        QVERIFY(frame->isEnabled());
    }
};

// Runs the tests with a QApplication. The moc output follows the class, because the class is
// defined in this .cpp file and not in a header.
QTEST_MAIN(FrameTest)
#include "frame_test.moc"
