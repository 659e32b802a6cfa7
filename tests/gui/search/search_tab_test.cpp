// The Search tab over a small archive made by the writer: the Columns list and its rules, the
// saved query across new windows, Clear, and the search run end to end (status texts, the main
// window disabled, the broadcast, 3003 and "NoAutoResults", the beep, the error box, Escape,
// Enter), with prompts answered through the prompt interface.

#include "search_dialog.h"

#include "catalogue.h"
#include "current_results.h"
#include "database_directory.h"
#include "dialog_units.h"
#include "help.h"
#include "master_writer.h"
#include "memory_registry.h"
#include "rec_search.h"
#include "reclist.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "search_list_notify.h"
#include "shell_services.h"
#include "word_indexer.h"
#include "words_file.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>
#include <unistd.h>

namespace {
// What the page did, in order: status texts (with whether the main window was enabled and
// showed the wait cursor then), broadcasts with the current result set as the listener saw
// it, and commands sent to the main window.
class RecordingShell : public ShellServices {
public:
    Registry &Settings() override { return registry; }
    const Volumes *Drives() const override { return nullptr; }
    void SetStatusText(const QString &text) override
    {
        events << QStringLiteral("status %1").arg(text);
        // One entry for each status text, true when the main window was at that moment both
        // disabled and showing the wait cursor. Without a main window it is false.
        busyDuringStatus << (mainWindow && !mainWindow->isEnabled() && mainWindow->cursor().shape() == Qt::WaitCursor);
    }
    Prompt &Prompter() override { return prompt; }
    // The command is noted and not carried out, so no results window opens during these tests.
    void SendCommand(int id) override { events << QStringLiteral("command %1").arg(id); }

    MemoryRegistry registry;
    RecordingPrompt prompt;
    // ResultListener writes into this same list, which is what lets a test compare the order of
    // status texts, broadcasts and commands.
    QStringList events;
    // Runs parallel to the status texts, not to events, which also holds other entries.
    QList<bool> busyDuringStatus;
    // Not owned; the test object holds the window and resets it before the shell.
    QWidget *mainWindow = nullptr;
};

// Writes down the current search, its order and the sort description at the moment of the
// broadcast. An entry with the new counts therefore proves that the results were made current
// before the code was sent.
class ResultListener : public SearchListNotify {
public:
    explicit ResultListener(QStringList &events)
        : m_events(events)
    {
    }
    void Notify(int code) override
    {
        const RecSearch *search = CurrentSearch();
        const Reclist *order = CurrentReclist();
        // -1 stands for no current search or no order, so that case cannot be mistaken for a
        // search with 0 results.
        m_events << QStringLiteral("notify %1 results=%2 order=%3 sort='%4'")
                        .arg(code)
                        .arg(search ? search->ResultCount() : -1)
                        .arg(order ? order->Count() : -1)
                        .arg(QString::fromStdString(SortDescription()));
    }

private:
    // Refers to the shell's list, so the listener has to be destroyed before the shell.
    QStringList &m_events;
};

// Topics and control popups go into one list under different first words, so a test sees which
// kind of help was asked for as well as the number.
class RecordingHelp : public Help {
public:
    void ShowContext(int context) override { calls << QStringLiteral("context %1").arg(context); }
    void ShowContents() override { calls << QStringLiteral("contents"); }
    void ShowHelpOnHelp() override { }
    void ShowControlHelp(int context, const QPoint &) override { calls << QStringLiteral("control %1").arg(context); }
    void ShowFile(const QString &) override { }
    void Quit() override { }
    QStringList calls;
};

// Makes the text line of one record. The pages are fixed at 1 to 2 and the last two fields are
// empty, since these tests vary the date, the title, the column and the author.
std::string Line(int number, int year, int month, const std::string &title, const std::string &column,
    const std::string &last, const std::string &first = "")
{
    return RecordSpec { number, year, month, "1", "2", title, column, last, first, "", "" }.Line();
}

// Describes a publication with one disc for each year from 1990 to 1995, labelled like MAG_1990.
// The records made in init() all fall in those years.
MasterSpec Spec(const std::string &shortName, std::vector<std::string> columns, std::vector<std::string> records)
{
    MasterSpec s;
    s.shortName = shortName;
    s.title = shortName + " magazine";
    s.publisher = "VELD Press";
    for (int year = 1990; year <= 1995; ++year)
        s.disks.push_back({ year, shortName + "_" + std::to_string(year) });
    s.columns = std::move(columns);
    s.records = std::move(records);
    return s;
}

// Finds a control by its number and type. A missing control or one of another class stops the
// program, so callers may use the result without a check; QVERIFY would not do here, as it returns
// without a value.
template <class T> T *Control(const QWidget *window, int id)
{
    T *c = qobject_cast<T *>(FindControl(window, id));
    if (!c)
        qFatal("control %d missing", id);
    return c;
}

QStringList ListTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Walks the entries in list order, so the result does not depend on the order in which they were
// selected.
QStringList SelectedTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    return texts;
}
} // namespace

// Each test gets a new database directory, shell, main window and form. The catalogue, the word
// index state, the database directory and the current results are reached through free functions
// or a singleton, so they outlive a test and are reset by hand.
class SearchTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<ScopedShell> m_scopedShell;
    std::unique_ptr<ResultListener> m_listener;
    std::unique_ptr<QWidget> m_main; // stands in for the main window
    std::unique_ptr<SearchDialog> m_dialog;
    RecordingHelp m_help;

    // The form is asked for its window, and the window for its controls, on every use. Reopen()
    // replaces them all, so a pointer kept across it would dangle.
    QWidget *Window() const { return m_dialog->Window(); }
    QListWidget *Columns() const { return Control<QListWidget>(Window(), 105); }
    QRadioButton *Any() const { return Control<QRadioButton>(Window(), 106); }
    QRadioButton *None() const { return Control<QRadioButton>(Window(), 111); }
    // The label is empty when no entry is selected; it never reads "Sel: 0" in these tests.
    QString Count() const { return Control<QLabel>(Window(), 120)->text(); }
    QLineEdit *Field(int id) const { return Control<QLineEdit>(Window(), id); }

    void Open()
    {
        m_dialog->Create(m_main.get());
        Window()->show();
    }
    // Sets the state of every entry, so those not named are deselected and an empty list clears
    // the selection. The texts must match whole, with the short name in brackets.
    void SelectEntries(const QStringList &texts)
    {
        for (int i = 0; i < Columns()->count(); ++i)
            Columns()->item(i)->setSelected(texts.contains(Columns()->item(i)->text()));
    }
    // The SearchDialog object stays and its window is made anew, so whatever appears afterwards
    // was kept outside the controls.
    void Reopen()
    {
        m_dialog->DestroyWindow();
        Open();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Leftovers of an earlier test go first, and the new directory is set before any file is
        // added to the catalogue.
        Catalogue::Instance().Clear();
        ResetWordIndexState();
        SetDatabaseDirectory(m_dir->path().toStdString());

        std::vector<std::string> mag;
        // i % 6 spreads the years over 1990 to 1995, and odd values of i get the column. An odd i
        // gives an odd year, so the 12 Antennas records fall in 1991, 1993 and 1995.
        for (int i = 0; i < 25; ++i) // 25 by Smith, years 1990-1995, half in Antennas
            mag.push_back(Line(i + 1, 1990 + i % 6, 1 + i % 12, "Yagi beam " + std::to_string(i + 1),
                i % 2 ? "Antennas" : "", "Smith", "John"));
        // The one MAG record not by Smith, so that a search for Smith finds 25 of the 26.
        mag.push_back(Line(26, 1992, 3, "Quad antennas", "Antennas", "Brown"));
        std::vector<MasterSpec> specs { Spec("MAG", { "Technical", "Antennas" }, mag),
            Spec("REV", { "Letters", "Antennas" },
                { Line(1, 1991, 2, "Quad loops", "Antennas", "Jones"), Line(2, 1992, 4, "Readers write", "Letters", ""),
                    Line(3, 1993, 5, "Yagi or quad", "", "Jones") }),
            Spec("OLD", { "Zebra" }, { Line(1, 1990, 1, "Old yagi", "Zebra", "Smith") }) };
        // One index covers all three publications, the disabled one included, so leaving OLD out
        // is up to the form and the search.
        const std::string w2r = IndexCatalogues(specs);
        WriteFileAtomically(m_dir->filePath(QStringLiteral("w2r.bin")).toStdString(), w2r);
        for (const MasterSpec &spec : specs) {
            const std::string file = spec.shortName + ".DAT";
            WriteFileAtomically(m_dir->filePath(QString::fromStdString(file)).toStdString(), BuildMasterFile(spec));
            // OLD is in the catalogue but switched off. Its "Zebra" must not show in the Columns
            // list, and its one article by Smith would otherwise raise the count from 25 to 26.
            Catalogue::Instance().Add(file).Enabled = spec.shortName != "OLD";
        }

        m_shell = std::make_unique<RecordingShell>();
        m_scopedShell = std::make_unique<ScopedShell>(*m_shell);
        // Takes a reference to the shell's events, so the shell has to exist by now.
        m_listener = std::make_unique<ResultListener>(m_shell->events);
        m_main = std::make_unique<QWidget>();
        m_main->resize(400, 500);
        // Lets the shell note, with each status text, whether this window was disabled and busy.
        m_shell->mainWindow = m_main.get();
        m_dialog = std::make_unique<SearchDialog>();
        SetAppHelp(&m_help);
        m_help.calls.clear();
        Open();
        m_main->show();
        // The mouse, focus and close tests need a window that is really on screen, with its native
        // window handle created.
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }

    // Goes backwards through init(): the form before the window it was created in, the listener
    // before the shell whose list it writes to, and the registration before the shell itself.
    void cleanup()
    {
        SetAppHelp(nullptr);
        m_dialog.reset();
        m_main.reset();
        m_listener.reset();
        m_scopedShell.reset();
        m_shell.reset();
        // The current search hands out pointers to publications, so it is dropped while the
        // catalogue is still filled.
        ClearCurrentResults();
        Catalogue::Instance().Clear();
        ResetWordIndexState();
        SetDatabaseDirectory(std::string());
        // Removes the directory with its files, so it comes after everything that may read them.
        m_dir.reset();
    }

    void controlsComeInTheDialogsTabOrder()
    {
        const int order[] = { 101, 114, 107, 108, 106, 111, 105, 102, 103, 104, 113, 109 };
        QWidget *w = FindControl(Window(), order[0]);
        for (std::size_t i = 1; i < std::size(order); ++i) {
            // One step is taken before the test in the loop, or the walk would stay on the control
            // it is at.
            w = w->nextInFocusChain();
            // The focus chain is a ring through all widgets of the main window, labels and inner
            // parts included. Those that do not take Tab or lie outside the form are passed over.
            while (!(w->focusPolicy() & Qt::TabFocus) || !Window()->isAncestorOf(w))
                w = w->nextInFocusChain();
            QCOMPARE(w->property("controlId").toInt(), order[i]);
        }
        auto *month = Control<QComboBox>(Window(), 108);
        // "Any" and the twelve months, so the index equals the month's number: 3 is March and 12
        // is December.
        QCOMPARE(month->count(), 13);
        QCOMPARE(month->itemText(0), QStringLiteral("Any"));
        QCOMPARE(month->itemText(12), QStringLiteral("Dec"));
        QCOMPARE(month->currentIndex(), 0);
        QTest::keyClick(month, Qt::Key_Down); // the extended keyboard interface: Down opens it
        // Down must open the list and leave the choice alone; a plain combo box would have moved
        // on to the first month.
        QCOMPARE(month->currentIndex(), 0);
        QVERIFY(month->view()->isVisible());
        month->hidePopup();
        // Left out are 112, the group box, and 120, the label with the count.
        for (int id : { 101, 102, 103, 104, 105, 106, 107, 108, 109, 111, 113, 114 })
            QVERIFY2(!FindControl(Window(), id)->accessibleName().isEmpty(), qPrintable(QString::number(id)));
    }

    // Entries are sorted by column name across the publications. "Antennas" stands there twice,
    // told apart by the short name, and nothing comes from the disabled OLD.
    void columnsListHoldsEnabledPublicationsSortedWithTheirShortNames()
    {
        QCOMPARE(ListTexts(Columns()),
            QStringList({ "Antennas [MAG]", "Antennas [REV]", "Letters [REV]", "Technical [MAG]" }));
        QCOMPARE(Columns()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(Any()->isChecked());
        QVERIFY(!None()->isChecked());
        QCOMPARE(Count(), QString());
    }

    void selectingEntriesUnchecksAnyAndNoneAndTheRadiosDeselect()
    {
        SelectEntries({ "Antennas [MAG]", "Letters [REV]" });
        QVERIFY(!Any()->isChecked());
        QVERIFY(!None()->isChecked());
        QCOMPARE(Count(), QStringLiteral("Sel: 2"));

        // The click empties the selection, and an emptied selection by itself checks Any, as the
        // end of this test shows. None has to stay checked all the same.
        QTest::mouseClick(None(), Qt::LeftButton);
        QVERIFY(None()->isChecked());
        QVERIFY(!Any()->isChecked());
        QVERIFY(SelectedTexts(Columns()).isEmpty());
        QCOMPARE(Count(), QString());

        SelectEntries({ "Technical [MAG]" });
        QVERIFY(!None()->isChecked());
        QCOMPARE(Count(), QStringLiteral("Sel: 1"));
        QTest::mouseClick(Any(), Qt::LeftButton);
        QVERIFY(Any()->isChecked());
        QVERIFY(SelectedTexts(Columns()).isEmpty());
        QCOMPARE(Count(), QString());
        QTest::mouseClick(Any(), Qt::LeftButton); // an auto radio stays on when clicked again
        QVERIFY(Any()->isChecked());

        // Deselecting the last entry checks Any again.
        SelectEntries({ "Technical [MAG]" });
        SelectEntries({});
        QVERIFY(Any()->isChecked());
    }

    void theSavedQueryComesBackInEachNewWindowAndClearEmptiesIt()
    {
        Field(101)->setText(QStringLiteral("yagi"));
        Field(107)->setText(QStringLiteral("91 93"));
        Field(102)->setText(QStringLiteral("Sm*"));
        Field(103)->setText(QStringLiteral("J*"));
        Field(104)->setText(QStringLiteral("W1X"));
        Control<QComboBox>(Window(), 108)->setCurrentIndex(3);
        SelectEntries({ "Antennas [MAG]", "Antennas [REV]" });
        // What counts here is that running the search reads the form and saves it; whether
        // anything is found does not matter to this test.
        m_dialog->RunSearch();

        Reopen();
        QCOMPARE(Field(101)->text(), QStringLiteral("yagi"));
        // The year comes back as it was typed, not in the form the search makes of it.
        QCOMPARE(Field(107)->text(), QStringLiteral("91 93"));
        QCOMPARE(Field(102)->text(), QStringLiteral("Sm*"));
        QCOMPARE(Field(103)->text(), QStringLiteral("J*"));
        QCOMPARE(Field(104)->text(), QStringLiteral("W1X"));
        QCOMPARE(Control<QComboBox>(Window(), 108)->currentIndex(), 3);
        QCOMPARE(SelectedTexts(Columns()), QStringList({ "Antennas [MAG]", "Antennas [REV]" }));
        QVERIFY(!Any()->isChecked());
        QVERIFY(!None()->isChecked());
        QCOMPARE(Count(), QStringLiteral("Sel: 2"));

        // Only what was read at the last search comes back.
        QTest::mouseClick(None(), Qt::LeftButton);
        Field(101)->setText(QStringLiteral("typed, not searched"));
        Reopen();
        QCOMPARE(Field(101)->text(), QStringLiteral("yagi"));
        QCOMPARE(Count(), QStringLiteral("Sel: 2"));

        // None and Any both mean an empty selection, so the saved query has to keep which of the
        // two was checked.
        QTest::mouseClick(None(), Qt::LeftButton);
        m_dialog->RunSearch();
        Reopen();
        QVERIFY(None()->isChecked());
        QVERIFY(!Any()->isChecked());
        QVERIFY(SelectedTexts(Columns()).isEmpty());

        QTest::mouseClick(Control<QPushButton>(Window(), 109), Qt::LeftButton);
        for (int id : { 101, 102, 103, 104, 107 })
            QCOMPARE(Field(id)->text(), QString());
        QVERIFY(Any()->isChecked());
        QVERIFY(!None()->isChecked());
        QCOMPARE(Control<QComboBox>(Window(), 108)->currentIndex(), 0);
        // No search has run since Clear, and yet the fields stay empty: the button empties the
        // saved query as well as the form. Text typed without a search was lost above, so without
        // that "yagi" would return here.
        Reopen();
        QCOMPARE(Field(101)->text(), QString());
        QVERIFY(Any()->isChecked());
    }

    void aSearchShowsFoundEveryTenBroadcastsAndOpensTheResults()
    {
        // A description left from an earlier sort. The broadcast below reports it as empty, so a
        // search resets it before announcing its results.
        SetSortDescription("ascending Title");
        Field(102)->setText(QStringLiteral("Smith"));
        QTest::mouseClick(Control<QPushButton>(Window(), 113), Qt::LeftButton);

        // A report comes at every tenth result and once more with the final count, then the
        // broadcast, and last the command that opens the results. 25 results thus give 10, 20 and
        // 25.
        QCOMPARE(m_shell->events,
            QStringList({ "status Found 10", "status Found 20", "status Found 25",
                "notify 1 results=25 order=25 sort=''", "command 3003" }));
        // While it ran the main window was disabled with the wait cursor; not afterwards.
        QCOMPARE(m_shell->busyDuringStatus, QList<bool>({ true, true, false }));
        QVERIFY(m_main->isEnabled());
        QCOMPARE(m_main->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!m_dialog->Busy());
        // The new results start at their first entry, both in the order and in the search.
        QCOMPARE(CurrentReclist()->Current(), 0);
        QCOMPARE(CurrentSearch()->Position(), 0);
        QVERIFY(m_shell->prompt.Beeps().empty());
        QVERIFY(m_shell->prompt.Requests().empty());
    }

    void noAutoResultsKeepsTheResultsWindowShut()
    {
        m_shell->registry.WriteDword(
            Hive::CurrentUser, RegistryValues::ScribKey(), QString::fromLatin1(RegistryValues::kNoAutoResults.name), 1);
        // Jones wrote two articles, both in REV. Fewer than ten results give just the final status
        // text.
        Field(102)->setText(QStringLiteral("Jones"));
        m_dialog->RunSearch();
        // The setting holds back the command alone; the results are still made current and
        // broadcast.
        QCOMPARE(m_shell->events, QStringList({ "status Found 2", "notify 1 results=2 order=2 sort=''" }));
    }

    void enterInAFieldSearchesWithTheYearAndColumnsOfTheForm()
    {
        Field(102)->setText(QStringLiteral("Smith"));
        // The larger year comes first and a comma separates them; the search must still run from
        // 1991 to 1993.
        Field(107)->setText(QStringLiteral("1993,1991"));
        SelectEntries({ "Antennas [MAG]" });
        QTest::keyClick(Field(107), Qt::Key_Return);
        const RecSearch *search = CurrentSearch();
        QVERIFY(search);
        QCOMPARE(search->Year(), 1991);
        QCOMPARE(search->YearTo(), 1993);
        RecSearch &s = *CurrentSearch();
        Rec rec;
        // Keeps the loop below from passing on an empty result. The data holds eight matches: i =
        // 1, 7, 13, 19 in 1991 and i = 3, 9, 15, 21 in 1993.
        QVERIFY(s.ResultCount() > 0);
        for (std::int32_t i = 0; i < s.ResultCount(); ++i) {
            QVERIFY(s.GetResult(i, rec));
            QVERIFY(rec.Year() >= 1991 && rec.Year() <= 1993);
            QCOMPARE(QString::fromStdString(rec.Column()), QStringLiteral("Antennas"));
        }

        // Entries of two publications with one name restrict to that column in both.
        m_shell->events.clear();
        Field(102)->clear();
        Field(107)->clear();
        Field(101)->setText(QStringLiteral("yagi quad"));
        SelectEntries({});
        // The Enter key of the number pad has its own key code and modifier, so it is tried apart
        // from Return.
        QTest::keyClick(Field(101), Qt::Key_Enter, Qt::KeypadModifier);
        // Both words must be in the title. "Yagi beam 1" and "Quad antennas" have one each, so
        // "Yagi or quad" alone remains.
        QCOMPARE(CurrentSearch()->ResultCount(), 1); // "Yagi or quad" has no column
        SelectEntries({ "Antennas [MAG]", "Antennas [REV]" });
        Field(101)->setText(QStringLiteral("quad"));
        // Return starts the search from the list too, not just from the text fields.
        QTest::keyClick(Columns(), Qt::Key_Return);
        // "Quad antennas" comes from MAG and "Quad loops" from REV. "Yagi or quad" has the word as
        // well but no column, so the column check in the loop would catch it.
        std::set<std::string> pubs;
        for (std::int32_t i = 0; i < CurrentSearch()->ResultCount(); ++i) {
            Publication *pub = CurrentSearch()->GetResult(i, rec);
            QCOMPARE(QString::fromStdString(rec.Column()), QStringLiteral("Antennas"));
            pubs.insert(pub->ShortName());
        }
        QCOMPARE(pubs, (std::set<std::string> { "MAG", "REV" }));
    }

    void aQueryThatCannotBeSearchedBeepsSaysWhyAndKeepsTheCurrentSearch()
    {
        Field(102)->setText(QStringLiteral("Smith"));
        m_dialog->RunSearch();
        // Kept to compare addresses: a query that cannot run must leave the very same search
        // current, not an equal new one.
        const RecSearch *before = CurrentSearch();
        m_shell->events.clear();

        QTest::mouseClick(Control<QPushButton>(Window(), 109), Qt::LeftButton); // nothing to search for
        m_dialog->RunSearch();
        // A beep without an icon; stopping a search with Escape gives the Information one instead.
        QCOMPARE(m_shell->prompt.Beeps(), std::vector<PromptIcon> { PromptIcon::None });
        // The beep, and a line that says what a search needs (the old count would read as 0 hits).
        QCOMPARE(m_shell->events,
            QStringList { QStringLiteral("status Nothing to search for: give title words, text in the pages, an "
                                         "author, a call sign or a year (a month or a column alone is not enough)") });
        QCOMPARE(CurrentSearch(), before);
        QVERIFY(m_main->isEnabled());
        QVERIFY(!m_dialog->Busy());
    }

    void aDatabaseErrorShowsTheScribBoxAndKeepsTheResults()
    {
        Field(102)->setText(QStringLiteral("Smith"));
        m_dialog->RunSearch();
        const RecSearch *before = CurrentSearch();
        m_shell->events.clear();

        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("w2r.bin"))));
        // Forgets what the first search may have loaded, so the next one has to go to the file
        // that is now gone.
        ResetWordIndexState();
        // The query changes from an author to a title word, which takes the word index; the box
        // must name that file.
        Field(102)->clear();
        Field(101)->setText(QStringLiteral("yagi"));
        m_dialog->RunSearch();

        QCOMPARE(m_shell->prompt.Requests().size(), std::size_t(1));
        const PromptRequest &box = m_shell->prompt.Requests().front();
        QCOMPARE(box.caption, QStringLiteral("Scrib"));
        QVERIFY2(box.text.contains(QStringLiteral("w2r.bin")), qPrintable(box.text));
        QCOMPARE(box.buttons, PromptButtons::Ok);
        QVERIFY(!box.owner);
        QVERIFY(!m_shell->events.contains(QStringLiteral("command 3003")));
        // With no results made current there is nothing to announce, so neither the broadcast nor
        // the command may appear. The events of the first search were cleared above.
        QVERIFY(std::none_of(m_shell->events.begin(), m_shell->events.end(),
            [](const QString &e) { return e.startsWith(QStringLiteral("notify")); }));
        QCOMPARE(CurrentSearch(), before);
        // The error leaves the search early, and the window, the cursor and the busy state must be
        // put back on that way out too.
        QVERIFY(m_main->isEnabled());
        QCOMPARE(m_main->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!m_dialog->Busy());
    }

    void aMasterFileCutShortUnderneathIsSaidAndTheSearchAfterItsRepairFindsAgain()
    {
        Field(101)->setText(QStringLiteral("yagi"));
        m_dialog->RunSearch();
        const std::int32_t found = CurrentSearch()->ResultCount();
        QVERIFY(found > 0);

        // As `truncate -s 0 MAG.DAT` while the viewer runs: a file error in the box, no signal.
        const QString mag = m_dir->filePath(QStringLiteral("MAG.DAT"));
        QFile file(mag);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        // Shortens the file in place instead of replacing it, so a handle or mapping already open
        // on it meets the new length. The call takes the path as bytes in the file system's
        // encoding.
        QCOMPARE(::truncate(QFile::encodeName(mag).constData(), 0), 0);
        m_dialog->RunSearch();
        QCOMPARE(m_shell->prompt.Requests().size(), std::size_t(1));
        const QString text = m_shell->prompt.Requests().front().text;
        // The message starts with the full path of the file that failed.
        QVERIFY2(text.startsWith(mag + QStringLiteral(": ")), qPrintable(text));
        // The failed search leaves the earlier results current, with the count they had.
        QCOMPARE(CurrentSearch()->ResultCount(), found);
        QVERIFY(!m_dialog->Busy());

        // The file put back (copied over in place): the next search opens it again.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        m_dialog->RunSearch();
        // The prompt keeps all its requests, so a count still at 1 means the search after the
        // repair showed no further box.
        QCOMPARE(m_shell->prompt.Requests().size(), std::size_t(1));
        QCOMPARE(CurrentSearch()->ResultCount(), found);
    }

    void escapeStopsARunningSearchAndItsResultsSoFarBecomeCurrent()
    {
        Field(102)->setText(QStringLiteral("Smith"));
        Field(102)->setFocus();
        // Waits in the queue until the search's first report lets the program handle it; the
        // window is disabled by then, so only the busy filter can see it.
        QCoreApplication::postEvent(Field(102), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // A second search request meanwhile is ignored.
        QCoreApplication::postEvent(Field(102), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        // The two posted keys wait until the search reports its tenth result and lets events
        // through. Nothing handles them earlier.
        m_dialog->RunSearch();

        QCOMPARE(m_shell->prompt.Beeps(), std::vector<PromptIcon> { PromptIcon::Information });
        QVERIFY(CurrentSearch());
        // The first report comes at 10 results, so a stop cannot leave fewer, and it must take
        // effect before all 25 are found.
        QVERIFY(CurrentSearch()->ResultCount() >= 10);
        QVERIFY(CurrentSearch()->ResultCount() < 25);
        // One broadcast and one command show that the posted Return started no second search,
        // neither during the first nor after it.
        QCOMPARE(m_shell->events.filter(QStringLiteral("notify")).size(), 1);
        QCOMPARE(m_shell->events.filter(QStringLiteral("command")).size(), 1);
        QVERIFY(m_main->isEnabled());

        // Escape with no search running does nothing.
        m_shell->prompt.Clear();
        QTest::keyClick(Field(102), Qt::Key_Escape);
        QVERIFY(m_shell->prompt.Beeps().empty());
    }

    void aRunningSearchRefusesToCloseTheMainWindow()
    {
        // The window system's close request, handled at the search's first report: the form
        // whose search is on the stack lives in that window.
        Field(102)->setText(QStringLiteral("Smith"));
        // The close request goes to the native window, as the window system sends it, and not to
        // the widget; the handle exists because init() showed the window.
        QVERIFY(m_main->windowHandle());
        QCoreApplication::postEvent(m_main->windowHandle(), new QCloseEvent);
        m_dialog->RunSearch();
        // Refusing to close does not stop the search either: all 25 results are there.
        QCOMPARE(CurrentSearch()->ResultCount(), 25);
        QVERIFY(m_main->isVisible());
        QVERIFY(Window());

        // Without a search the same request closes it.
        QCoreApplication::postEvent(m_main->windowHandle(), new QCloseEvent);
        // No search is running to let events through, so the queue is worked off here.
        QCoreApplication::processEvents();
        QVERIFY(!m_main->isVisible());
    }

    void rightClickGivesTheControlsShortHelp()
    {
        // sendEvent delivers before it returns, so the event may live on the stack; the posted
        // events of the other tests must be on the heap, as the queue deletes them.
        const auto rightClick = [](QWidget *w) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(w, &e);
        };
        // The viewport is what lies under the mouse in a list, so the help has to be found for the
        // list around it.
        rightClick(Columns()->viewport());
        rightClick(Control<QPushButton>(Window(), 113));
        rightClick(Any());
        rightClick(Control<QComboBox>(Window(), 108));
        rightClick(FindControl(Window(), 112)); // the group box: no help
        // Five clicks give four calls, each with the control's number plus 100: 105 asks for 205
        // and 113 for 213.
        QCOMPARE(m_help.calls, QStringList({ "control 205", "control 213", "control 206", "control 208" }));
    }
};

// Supplies main() with an application object, so this test is a program of its own.
QTEST_MAIN(SearchTabTest)
#include "search_tab_test.moc"
