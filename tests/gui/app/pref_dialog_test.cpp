// The preferences sheet: each page's confirmation, which pages are confirmed, Apply and the
// Cancel that becomes Close, the check-box rows and the help of every page.

#include "checklist_window.h"
#include "code_log.h"
#include "fake_volumes.h"
#include "pref_dialog.h"
#include "pref_page.h"
#include "shell_fixture.h"

#include "cd_drive_list.h"
#include "memory_registry.h"
#include "publication.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "search_list_notify.h"
#include "volumes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>

using namespace RegistryValues;

namespace {
// Two discs serve three years: 1995 and 1996 both name MAG_95, so the Discs page gives this
// publication two rows, not three. Tests that count rows or read the stored disc names depend on
// that sharing.
MasterSpec MagSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    // 1994 stands last here, yet MAG_94 is expected above MAG_95 on the Discs page, so the row
    // order there cannot come from this order.
    s.disks = { { 1995, "MAG_95" }, { 1996, "MAG_95" }, { 1994, "MAG_94" } };
    s.issues = { { 1995, 3, "M/95", { { 10, 1, 0, "" } } } };
    return s;
}
} // namespace

// Drives a real PrefDialog through its own buttons and reads the outcome back from the in-memory
// registry, the catalogue and the recorded prompts. The sheet is declared last, so it is destroyed
// before the registry, volumes and prompt it was built with.
class PrefDialogTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCatalogue> m_catalogue;
    // Points into m_catalogue and is set again by each init(); it is valid only while that
    // catalogue lives.
    Publication *m_mag = nullptr;
    MemoryRegistry m_registry;
    FakeVolumes m_volumes;
    RecordingPrompt m_prompt;
    std::unique_ptr<PrefDialog> m_sheet;

    // Finds a control by its object name, "id" plus the number, so Control<QCheckBox>(0, 101)
    // looks for "id101" on page 0. The page has to be given because numbers repeat: 101 is a check
    // box on pages 0 and 2 but the list on page 1. A wrong number or type gives null, which the
    // callers dereference at once.
    template <typename T> T *Control(int page, int id)
    {
        return m_sheet->Page(page)->findChild<T *>(QStringLiteral("id%1").arg(id));
    }
    // Selecting a tab is what makes a page visited, and OK confirms only visited pages, so a test
    // must show a page before expecting its values to be stored.
    void Show(int page) { m_sheet->Pages()->setCurrentIndex(page); }

private slots:
    // Runs before each test. The catalogue and the drive list are filled before the sheet is
    // built, because its pages show both.
    void init()
    {
        m_catalogue = std::make_unique<TestCatalogue>();
        m_mag = &m_catalogue->AddPublication(MagSpec());
        m_catalogue->AddPublication("BBB", "Beta", false);
        m_volumes.cdRoots = { "/media/cd/" };
        m_volumes.allRoots = { "/media/cd/", "/", "/mnt/e/" };
        // A fresh registry keeps values stored by one test from satisfying, or breaking, a
        // HasValue check in the next.
        m_registry = MemoryRegistry();
        m_prompt.Clear();
        // The drive list is shared by the whole program and the Misc page test changes it, so it
        // is rebuilt from the fake volumes each time.
        BuildCdDriveList(m_registry, m_volumes);
        m_sheet = std::make_unique<PrefDialog>(m_registry, &m_volumes, m_prompt);
        m_sheet->show();
    }
    void cleanup()
    {
        // The sheet goes first, while the publications listed on its pages still exist.
        m_sheet.reset();
        m_catalogue.reset();
    }

    void theSheetOpensLargeEnoughToShowEachPagesRows()
    {
        // Twelve publications, ten with long titles, each with a disc.
        for (int i = 0; i < 10; ++i)
            m_catalogue->AddPublication("QJ" + std::to_string(i),
                "The Quarterly Journal of Amateur Radio Construction, Volume " + std::to_string(i), false);
        // A second sheet is needed: m_sheet was built in init(), before the ten long titles were
        // added.
        PrefDialog sheet(m_registry, &m_volumes, m_prompt);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Only pages 0 and 1 hold a check list; the Misc page has none to measure.
        for (int page = 0; page < 2; ++page) {
            sheet.Pages()->setCurrentIndex(page);
            auto *list = sheet.Page(page)->findChild<ChecklistWindow *>();
            QVERIFY(list);
            QVERIFY(list->count() >= 11);
            // Every row whole: nothing to scroll to either way.
            QTRY_COMPARE(list->horizontalScrollBar()->maximum(), 0);
            // Checked once, without waiting, since the retry above has already let the layout
            // settle after the page change.
            QCOMPARE(list->verticalScrollBar()->maximum(), 0);
            QVERIFY2(list->viewport()->width() >= list->sizeHintForColumn(0), qPrintable(QString::number(page)));
        }
        // Growing to fit the rows must not push the sheet, window frame included, off the usable
        // part of the screen.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(sheet.frameGeometry()));
    }

    void okWithoutVisitingTheOtherPagesStoresOnlyTheSearchValues()
    {
        QCOMPARE(m_sheet->windowTitle(), QString("Preferences"));
        QCOMPARE(m_sheet->Pages()->currentIndex(), 0);
        Control<QCheckBox>(0, 101)->click();
        m_sheet->OkButton()->click();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(m_registry.ReadDword(Hive::CurrentUser, ScribKey(), kSearchAvailable.name),
            std::optional<std::uint32_t>(1));
        // This option was never touched, yet it is stored as 0: confirming a page writes its
        // values whether changed or not.
        QCOMPARE(
            m_registry.ReadDword(Hive::CurrentUser, ScribKey(), kNoAutoResults.name), std::optional<std::uint32_t>(0));
        // These three belong to the Misc and Discs pages. Neither was shown, so nothing of theirs
        // may appear in the registry.
        QVERIFY(!m_registry.HasValue(Hive::CurrentUser, ScribKey(), kPromptCD.name));
        QVERIFY(!m_registry.HasValue(Hive::LocalMachine, ScribKey(), kAutoCD.name));
        QVERIFY(m_registry.ValueNames(Hive::LocalMachine, "MAG/Disks").isEmpty());
    }

    void noPublicationSelectedKeepsTheSheetOpen()
    {
        auto *list = Control<ChecklistWindow>(0, 102);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("Beta")); // sorted
        Show(2); // visited: confirmed too, after the Search page
        Show(0);
        list->SetAllChecked(false);
        m_sheet->OkButton()->click();
        QVERIFY(m_sheet->isVisible());
        // Rejected is also the value a QDialog starts with, so this says that OK did not accept
        // the sheet, not that it was cancelled.
        QCOMPARE(m_sheet->result(), int(QDialog::Rejected));
        QCOMPARE(m_prompt.Requests().size(), std::size_t(1));
        QCOMPARE(
            m_prompt.Requests()[0].text, QString("At least one publication must be selected\r\nin the Search tab."));
        QCOMPARE(m_prompt.Requests()[0].owner, m_sheet->Page(0));
        // The Search page stores its options even when its selection is refused, so a refused OK
        // still leaves values behind.
        QVERIFY(m_registry.HasValue(Hive::CurrentUser, ScribKey(), kSearchAvailable.name));
        QVERIFY2(!m_registry.HasValue(Hive::CurrentUser, ScribKey(), kPromptCD.name), "the Misc page was not reached");
        QVERIFY(!m_mag->Enabled);
        // RowOf turns a catalogue index into a list row. MAG was added first and has index 0, but
        // the list is sorted by title, so its row is 1, below Beta.
        list->SetChecked(list->RowOf(0), true);
        m_sheet->OkButton()->click();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QVERIFY(m_mag->Enabled);
        // The Misc page was visited before the first OK and still counts as visited, so the second
        // OK gets past the Search page and stores it.
        QVERIFY(m_registry.HasValue(Hive::CurrentUser, ScribKey(), kPromptCD.name));
    }

    void theDiscsPageStoresTheDiscsAndTurnsCancelIntoClose()
    {
        Show(1);
        auto *list = Control<ChecklistWindow>(1, 101);
        QCOMPARE(list->count(), 3); // 1995 and 1996 share a row
        QCOMPARE(list->item(0)->text(), QString("BBB - BBB_1995"));
        QCOMPARE(list->item(1)->text(), QString("MAG - MAG_94"));
        QCOMPARE(list->item(2)->text(), QString("MAG - MAG_95"));
        QVERIFY(!m_sheet->ApplyButton()->isEnabled());
        Control<QPushButton>(1, 102)->click(); // Check All
        QVERIFY(m_sheet->ApplyButton()->isEnabled());
        // Row 1 is MAG_94, which leaves BBB_1995 and MAG_95 ticked when Apply is pressed.
        list->SetChecked(1, false);
        // Made just before Apply, so the log holds only what Apply sends: one notification for the
        // whole page, not one for each disc.
        CodeLog log;
        m_sheet->ApplyButton()->click();
        QCOMPARE(log.codes, std::vector<int> { NotifyCode::kDiscsPresentChanged });
        QVERIFY(!m_mag->IsDiskPresent(1994));
        QVERIFY(m_mag->IsDiskPresent(1995));
        QVERIFY(m_mag->IsDiskPresent(1996));
        // The names of the ticked discs are stored, so MAG_95 appears once although it makes two
        // years present, and MAG_94 is left out.
        QCOMPARE(m_registry.ValueNames(Hive::LocalMachine, "MAG/Disks"), QStringList { "MAG_95" });
        QCOMPARE(m_sheet->CancelButton()->text(), QString("Close"));
        QVERIFY(!m_sheet->ApplyButton()->isEnabled());
        Control<QPushButton>(1, 103)->click(); // Clear All
        QVERIFY(!list->IsChecked(0) && !list->IsChecked(1) && !list->IsChecked(2));
    }

    void aClickOnACheckBoxTogglesItsRowWithoutSelecting()
    {
        Show(1);
        auto *list = Control<ChecklistWindow>(1, 101);
        const QRect row = list->visualItemRect(list->item(0));
        // The style is asked where it draws the check box, so the click lands on it whatever the
        // platform's metrics. Without HasCheckIndicator the style would reserve no room for a box
        // and the rectangle would be empty.
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = row;
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        const QPoint onBox = box.center();
        QVERIFY(!list->IsChecked(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onBox);
        QVERIFY(list->IsChecked(0));
        QVERIFY(m_sheet->ApplyButton()->isEnabled());
        // Four pixels in from the right end of the same row, well away from the box. If the whole
        // row toggled, this second click would untick it again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 4, row.center().y()));
        QVERIFY2(list->IsChecked(0), "the text is not the check box");
        QVERIFY(list->selectedItems().isEmpty());
    }

    void theMiscPageStoresTheChosenDriveOnlyWithoutDetection()
    {
        Show(2);
        auto *drives = Control<QComboBox>(2, 102);
        auto *autoDetect = Control<QCheckBox>(2, 103);
        QCOMPARE(drives->count(), 3);
        QCOMPARE(drives->currentText(), QString("/media/cd/"));
        QVERIFY(autoDetect->isChecked());
        // The drive can be chosen only while detection is off, so the box has to be cleared before
        // the combo box is used.
        QVERIFY(!drives->isEnabled());
        autoDetect->click();
        QVERIFY(drives->isEnabled());
        QVERIFY(m_sheet->ApplyButton()->isEnabled());
        drives->setCurrentIndex(drives->findText("/mnt/e/"));
        Control<QCheckBox>(2, 101)->click(); // no prompting
        m_sheet->OkButton()->click();
        QCOMPARE(m_sheet->result(), int(QDialog::Accepted));
        QCOMPARE(m_registry.ReadString(Hive::LocalMachine, ScribKey(), kCD.name), std::optional<QString>("/mnt/e/"));
        // The drive and the detection flag are stored for the machine, the prompting choice below
        // for the user; a check in the wrong hive would find nothing.
        QCOMPARE(m_registry.ReadDword(Hive::LocalMachine, ScribKey(), kAutoCD.name), std::optional<std::uint32_t>(0));
        QCOMPARE(m_registry.ReadDword(Hive::CurrentUser, ScribKey(), kPromptCD.name), std::optional<std::uint32_t>(0));
        // OK also replaces the drive list in use, so the chosen drive takes effect without a
        // restart.
        QCOMPARE(CdDrives().Roots(), QStringList { "/mnt/e/" });
    }

    void everyPageHasItsHelp()
    {
        RecordingHelp help;
        Help *previous = SetAppHelp(&help);
        // Each case names a page, a control on it, the topic of the Help button and the topic of
        // the control. For page 1 the button must log "context 11001", then F1 and the context
        // menu on id101 must each log "control 501".
        const struct {
            int page, control, topic, controlTopic;
        } cases[] = { { 0, 103, 11002, 403 }, { 1, 101, 11001, 501 }, { 2, 101, 11003, 601 } };
        std::vector<QString> expected;
        for (const auto &c : cases) {
            Show(c.page);
            m_sheet->HelpButton()->click();
            // Looked up as a plain QWidget because the control's class differs from page to page.
            QWidget *control = m_sheet->Page(c.page)->findChild<QWidget *>(QStringLiteral("id%1").arg(c.control));
            QVERIFY(control);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_F1);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(20, 20));
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack.
            QApplication::sendEvent(control, &menu);
            expected.push_back(QStringLiteral("context %1").arg(c.topic));
            expected.push_back(QStringLiteral("control %1").arg(c.controlTopic));
            // Expected twice: once for F1 and once for the context menu.
            expected.push_back(QStringLiteral("control %1").arg(c.controlTopic));
        }
        // Put back before the comparison, because a failing QCOMPARE returns from the function and
        // would leave the program pointing at a destroyed local object.
        SetAppHelp(previous);
        QCOMPARE(help.calls, expected);
    }
};

QTEST_MAIN(PrefDialogTest)
#include "pref_dialog_test.moc"
