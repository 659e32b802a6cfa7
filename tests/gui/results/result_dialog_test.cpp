// The Item tab: its texts and the enabling of Previous, Next and Load through a result set,
// the page and author rules, the status text and the sort caption, and what it broadcasts.

#include "results_fixture.h"

#include "catalogue.h"
#include "current_results.h"
#include "master_writer.h"
#include "rec_search.h"
#include "reclist.h"
#include "result_dialog.h"
#include "result_list_sort.h"
#include "result_list_window.h"

#include "dialog_units.h"
#include "help.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

// Drives a real ResultDialog through searches run by ResultsArchive and reads the outcome back
// from its child widgets by control id. The tests act on the page by calling its methods, clicking
// a button or sending a code with NotifySearchList, and CodeLog records the codes that go out. The
// current search, the current row and the sort state are shared by the page, the list and the
// tests, so a change made through one shows in the others. For that reason init clears the sort
// state and installs a new shell before each test, and the log is cleared just before a step whose
// codes are compared.
class ResultDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestShell> m_shell;
    // Built on *m_shell, so it has to be released before the shell it refers to; cleanup resets
    // the two in that order.
    std::unique_ptr<ScopedShell> m_scoped;
    // Parent for the dialog windows. A QWidget needs a QApplication, so this class can be
    // instantiated only after main has created one.
    QWidget m_host;

    // The id must belong to a QLabel: for another kind of widget the cast gives null.
    QString Text(ResultDialog &d, int id) { return qobject_cast<QLabel *>(FindControl(d.Window(), id))->text(); }
    bool Enabled(ResultDialog &d, int id) { return FindControl(d.Window(), id)->isEnabled(); }
    // Packs three enabled states into one string in the order Previous, Next, Load, so one compare
    // covers them: "011" is the first of several results, with nothing before it and its disc
    // present.
    QString Buttons(ResultDialog &d)
    {
        QString s;
        for (int id : { ResultDialog::PreviousButton, ResultDialog::NextButton, ResultDialog::LoadButton })
            s += Enabled(d, id) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

private slots:
    void init()
    {
        m_shell = std::make_unique<TestShell>();
        m_scoped = std::make_unique<ScopedShell>(*m_shell);
        // The sort state outlives a test, and the list's tests run earlier in the same process; a
        // column left over from them would change the order and the caption expected here.
        CurrentSortState() = {};
    }
    void cleanup()
    {
        m_scoped.reset();
        m_shell.reset();
    }

    void emptyBeforeTheFirstSearchWithEveryButtonDisabled()
    {
        ResultsArchive archive;
        ResultDialog d;
        d.Create(&m_host);
        QCOMPARE(Buttons(d), QStringLiteral("000"));
        for (int id : { 104, 105, 101, 102, 103, 121 })
            QCOMPARE(Text(d, id), QString());
        QCOMPARE(Text(d, 106), QStringLiteral("Page:"));
        QStringList labels;
        // The fixed captions are the labels without a controlId property. "Page:" is not among
        // them because it has an id, 106, through which its text changes to "Pages:".
        for (QLabel *l : d.Window()->findChildren<QLabel *>())
            if (!l->property("controlId").isValid())
                labels << l->text();
        QCOMPARE(labels, QStringList({ "Title:", "Column:", "Author:", "Issue:" }));
    }

    void steppingThroughTheSetEnablesPreviousNextAndLoadAndShowsEachResult()
    {
        ResultsArchive archive;
        ResultDialog d;
        d.Create(&m_host);
        CodeLog codes;
        archive.SearchAll();
        // Search order (the date index): 1994, 1995 January, 1995 March, 1996.
        struct Step {
            const char *buttons;
            const char *title;
            const char *column;
            const char *author;
            const char *issue;
            const char *pagesLabel;
            const char *pages;
            const char *status;
        };
        // Row 2 has neither title nor author on the page, although the list shows the call sign
        // W9XYZ for the same article. Row 4 is "100" for two reasons: it is the last result, and
        // 1996 has no disc.
        const Step steps[] = {
            { "011", "A \"Quoted\" Title", "", "Brown", "MAG, December 1994", "Page:", "12", "1 of 4" },
            { "111", "", "The Beginner", "", "MAG, January 1995", "Page:", "7", "2 of 4" },
            { "111", "Simple Dipoles", "Technical", "Smith, John, K1ABC", "MAG, March 1995", "Pages:", "45-48",
                "3 of 4" },
            { "100", "Zed Loops", "Technical", "Adams, Mary", "MAG, May 1996", "Pages:", "20-23", "4 of 4" },
        };
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const Step &s = steps[i];
            QCOMPARE(Buttons(d), QString::fromLatin1(s.buttons));
            QCOMPARE(Text(d, 104), QString::fromLatin1(s.title));
            QCOMPARE(Text(d, 105), QString::fromLatin1(s.column));
            QCOMPARE(Text(d, 101), QString::fromLatin1(s.author));
            QCOMPARE(Text(d, 102), QString::fromLatin1(s.issue));
            QCOMPARE(Text(d, 106), QString::fromLatin1(s.pagesLabel));
            QCOMPARE(Text(d, 103), QString::fromLatin1(s.pages));
            QCOMPARE(m_shell->statusTexts.back(), QString::fromLatin1(s.status));
            QCOMPARE(Text(d, 121), QString()); // nothing has sorted the set
            // Four results take three clicks; on the last one Next is disabled, so a click would
            // send nothing.
            if (i + 1 < std::size(steps)) {
                codes.codes.clear();
                QTest::mouseClick(qobject_cast<QPushButton *>(FindControl(d.Window(), 107)), Qt::LeftButton);
                QCOMPARE(codes.codes, std::vector<int>({ NotifyCode::kCurrentChanged }));
                // The search keeps its position in found order and the reclist keeps a display
                // row; ItemAt turns the row into a found index, and the two must agree after a
                // step.
                QCOMPARE(CurrentSearch()->Position(), CurrentReclist()->ItemAt(CurrentReclist()->Current()));
            }
        }
        d.Previous();
        QCOMPARE(Text(d, 104), QStringLiteral("Simple Dipoles"));
        codes.codes.clear();
        d.Load();
        QCOMPARE(codes.codes, std::vector<int>({ NotifyCode::kOpenCurrent }));
    }

    void sortedListGivesTheCaptionAndThePositionInDisplayOrder()
    {
        ResultsArchive archive;
        ResultDialog d;
        d.Create(&m_host);
        // The page does not sort by itself. This window hears of the new set, sorts it and
        // broadcasts 66, which gives the page its caption.
        ResultListWindow list;
        archive.SearchAll();
        // After the list's sort (66) the caption follows; code 1 rewound to the first found.
        QCOMPARE(Text(d, 121), QStringLiteral("Items sorted by ascending Title"));
        // The first click on a new column (2 is Year) sorts ascending, the second reverses it.
        list.HeaderClicked(2);
        list.HeaderClicked(2);
        QCOMPARE(Text(d, 121), QStringLiteral("Items sorted by descending Year"));
        // The 1994 article is last in descending Year order.
        QCOMPARE(m_shell->statusTexts.back(), QStringLiteral("4 of 4"));
        // The current article is now the last row, so Next is off and Previous on; Load stays on
        // because the 1994 disc is present.
        QCOMPARE(Buttons(d), QStringLiteral("101"));
        d.Previous();
        QCOMPARE(Text(d, 104), QStringLiteral("")); // 1995 January: untitled
        QCOMPARE(m_shell->statusTexts.back(), QStringLiteral("3 of 4"));
        // The window comes and goes with the tab; the page shows the same result again.
        d.DestroyWindow();
        d.Create(&m_host);
        QCOMPARE(Text(d, 105), QStringLiteral("The Beginner"));
    }

    void aOneResultSetAndADiscNotPresentDisableTheButtons()
    {
        ResultsArchive archive({ { 1, 1996, 5, "3", "", "Only", "", "Smith", "", "", "" } });
        ResultDialog d;
        d.Create(&m_host);
        archive.SearchAll();
        QCOMPARE(Buttons(d), QStringLiteral("000")); // 1996 has no disc
        // Changing the catalogue is one step and telling the page another: the buttons are
        // compared after the broadcast that makes it look again.
        for (auto &pub : Catalogue::Instance())
            pub->SetDiskPresent(1996, true); // marked present: Load may be pressed
        NotifySearchList(NotifyCode::kCurrentChanged);
        QCOMPARE(Buttons(d), QStringLiteral("001"));
        // A new empty set: no publication, issue and pages emptied.
        archive.SearchNothing();
        // Load goes off although 1996 is still marked present, since an empty set has no result to
        // open.
        QCOMPARE(Buttons(d), QStringLiteral("000"));
        QCOMPARE(Text(d, 102), QString());
        QCOMPARE(Text(d, 103), QString());
        QCOMPARE(Text(d, 104), QString());
    }

    void rightClickShowsTheControlsHelpAndF1ThePagesTopic()
    {
        HelpCalls help;
        SetAppHelp(&help);
        ResultsArchive archive;
        ResultDialog d;
        d.Create(&m_host);
        m_host.resize(d.Window()->size());
        d.Window()->show();
        m_host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_host));
        QCOMPARE(d.HelpContext(), 1201);
        // Most ids map to id + 700, such as 104 to 804. The exceptions are 106, the pages caption,
        // which shares 803 with the pages text 103, and 121, the sort caption, which has no topic.
        const int map[][2] = { { 104, 804 }, { 101, 801 }, { 108, 808 }, { 107, 807 }, { 109, 809 }, { 102, 802 },
            { 103, 803 }, { 106, 803 }, { 105, 805 }, { 121, 0 } };
        for (const auto &[id, context] : map)
            QCOMPARE(ResultDialog::ControlHelpContext(id), context);
        QWidget *next = FindControl(d.Window(), 107);
        const QPoint at = next->mapTo(d.Window(), next->rect().center());
        // The position is in the page window's coordinates; the page has to find the child under
        // it, here Next, to arrive at 807.
        emit d.Window()->customContextMenuRequested(at);
        QCOMPARE(help.controls, std::vector<int>({ 807 }));
        // The help object is a local of this test, so the application must not keep its pointer
        // after the return.
        SetAppHelp(nullptr);
    }
};

// Returns QTest's count of failures, which main adds to its total; 0 means that this class passed.
int RunResultDialogTests(int argc, char **argv)
{
    ResultDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "result_dialog_test.moc"
