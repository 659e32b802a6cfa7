// The results list: its model under QAbstractItemModelTester, the cell texts, header-click
// sorting with its description and broadcast, copy, the state images, the column widths and
// the printout of the list.

#include "results_fixture.h"

#include "catalogue.h"
#include "current_results.h"
#include "master_writer.h"
#include "rec_search.h"
#include "reclist.h"
#include "result_list_model.h"
#include "result_list_settings.h"
#include "result_list_sort.h"
#include "result_list_window.h"
#include "results_printout.h"
#include "state_image.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Reads a column from top to bottom in display order, so comparing the list checks the sort as
// well as the texts. An empty model gives an empty list.
QStringList Column(const ResultListModel &model, int column)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.CellText(r, column);
    return texts;
}
} // namespace

// Most tests here build a ResultsArchive, then a ResultListWindow, and run a search; the window
// hears of the new set, refills its model and sorts it. Expectations are therefore in title order
// unless a header was clicked. Two tests use a bare ResultListModel instead and must call Refill
// themselves. Rows are display positions and change with a sort, while search positions are found
// indexes and do not, so tests that follow one article across sorts compare found indexes.
class ResultListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestShell> m_shell;
    // This and m_prompt refer to objects inside *m_shell, so cleanup releases them first and the
    // shell last.
    std::unique_ptr<ScopedShell> m_scoped;
    std::unique_ptr<ScopedAppPrompt> m_prompt;

private slots:
    void init()
    {
        m_shell = std::make_unique<TestShell>();
        m_scoped = std::make_unique<ScopedShell>(*m_shell);
        m_prompt = std::make_unique<ScopedAppPrompt>(m_shell->prompt);
        // Sort state and width table are shared by the whole process. The header tests leave a
        // sort column behind and the width test loads other widths, so both go back to their
        // defaults before each test.
        CurrentSortState() = {};
        ResultColumnWidthTable() = kDefaultResultColumnWidths;
    }
    void cleanup()
    {
        m_prompt.reset();
        m_scoped.reset();
        m_shell.reset();
    }

    void modelPassesTheItemModelTesterThroughFillsSortsAndNewSets()
    {
        ResultsArchive archive;
        ResultListModel model;
        // Attached while the model is still empty, so that it watches the change from no rows to
        // four, the sort and the change back to none. In this mode a broken model rule counts as a
        // test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        archive.SearchAll();
        model.Refill();
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 8);
        // The second field is the descending flag: { kYearColumn, true } means newest first.
        CurrentSortState() = { kYearColumn, true };
        QVERIFY(SortCurrentResults());
        model.Refill();
        model.SetInsertedLabels({ QStringLiteral("mag_1995") });
        archive.SearchNothing();
        model.Refill();
        QCOMPARE(model.rowCount(), 0);
    }

    void rowsShowTheDesignsCellTextsInDisplayOrder()
    {
        ResultsArchive archive;
        archive.SearchAll();
        ResultListModel model;
        model.Refill();
        QStringList headings;
        for (int c = 0; c < model.columnCount(); ++c)
            headings << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings,
            QStringList({ "Title", "Pub", "Year", "Issue", "Page(s)", "Author Name", "Call sign", "Column" }));
        // Search order: the date index walks the years in order.
        std::vector<QStringList> rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 8; ++c)
                cells << model.data(model.index(r, c)).toString();
            rows.push_back(cells);
        }
        QCOMPARE(rows.size(), std::size_t { 4 });
        // Searched for by content, so this part does not depend on row order; the order is covered
        // by the header click test.
        QVERIFY(
            std::find(rows.begin(), rows.end(),
                QStringList({ "Simple Dipoles", "MAG", "1995", "March", "45-48", "Smith, John", "K1ABC", "Technical" }))
            != rows.end());
        // An article without a title shows its column's name in the Title cell too, where the Item
        // tab leaves the title empty.
        QVERIFY(std::find(rows.begin(), rows.end(),
                    QStringList({ "The Beginner", "MAG", "1995", "January", "7", "", "W9XYZ", "The Beginner" }))
            != rows.end());
        // Rows past the set (a replaced set not yet refilled) are empty, not a crash.
        QCOMPARE(model.CellText(99, 0), QString());
    }

    void headerClicksSortReverseAndRestoreAndPagesIsIgnored()
    {
        ResultsArchive archive;
        ResultListWindow list;
        CodeLog codes;
        archive.SearchAll(); // the list refills and sorts by Title ascending
        ResultListModel &model = *list.Model();
        QCOMPARE(Column(model, kTitleColumn),
            QStringList({ "A \"Quoted\" Title", "Simple Dipoles", "The Beginner", "Zed Loops" }));
        QCOMPARE(QString::fromStdString(SortDescription()), QStringLiteral("ascending Title"));
        // Code 1 announces the new set and 66 follows from the list's own sort; the order shows
        // that the sort is a reaction to the new set.
        QCOMPARE(codes.codes, std::vector<int>({ 1, 66 }));

        // Make "Simple Dipoles" current; it stays current through every sort.
        QVERIFY(MakeResultCurrent(1));
        Rec rec;
        // The found index, which a sort leaves alone. The row moves: "Simple Dipoles" is row 1 by
        // title and row 2 by ascending year, after 1994 and January 1995.
        const int chosen = CurrentSearch()->Position();
        const auto currentResult = [] { return CurrentReclist()->ItemAt(CurrentReclist()->Current()); };

        struct Click {
            int column;
            QStringList years;
            const char *description;
        };
        // The clicks build on each other. Year is new after Title and starts ascending, then
        // toggles with each further click. The Pages click comes last and must leave the
        // descending year order in place.
        const Click clicks[] = {
            { kYearColumn, { "1994", "1995", "1995", "1996" }, "ascending Year" },
            { kYearColumn, { "1996", "1995", "1995", "1994" }, "descending Year" },
            { kYearColumn, { "1994", "1995", "1995", "1996" }, "ascending Year" },
            { kYearColumn, { "1996", "1995", "1995", "1994" }, "descending Year" },
            { kPagesColumn, { "1996", "1995", "1995", "1994" }, "descending Year" },
        };
        for (const Click &click : clicks) {
            codes.codes.clear();
            // Emits the header's own signal instead of calling HeaderClicked, so the connection
            // between header and list is tested as well.
            list.horizontalHeader()->sectionClicked(click.column);
            QCOMPARE(Column(model, kYearColumn), click.years);
            QCOMPARE(QString::fromStdString(SortDescription()), QString::fromLatin1(click.description));
            QCOMPARE(currentResult(), chosen);
            QCOMPARE(model.CellText(model.CurrentRow(), kTitleColumn), QStringLiteral("Simple Dipoles"));
            // The selection has to move with the current row. With nothing selected, value(0) is
            // an invalid index with row -1, so the compare fails instead of reading past the list.
            QCOMPARE(list.selectionModel()->selectedRows().value(0).row(), model.CurrentRow());
            // A sort sends 66 once; the ignored Pages click sends nothing.
            QCOMPARE(codes.codes, click.column == kPagesColumn ? std::vector<int>() : std::vector<int>({ 66 }));
        }
        // Descending within 1995: March before January (the month decides, reversed too).
        QCOMPARE(model.CellText(1, kIssueColumn), QStringLiteral("March"));
        list.HeaderClicked(kTitleColumn); // after Year descending: Title ascending
        QCOMPARE(CurrentSortState(), (ResultSortState { kTitleColumn, false }));
        QCOMPARE(Column(model, kTitleColumn).first(), QStringLiteral("A \"Quoted\" Title"));
        // The sortable columns not clicked so far. Each differs from the one before it, so each
        // starts ascending.
        for (int column : { kPubColumn, kIssueColumn, kAuthorColumn, kCallSignColumn, kColumnColumn }) {
            list.HeaderClicked(column);
            QCOMPARE(QString::fromStdString(SortDescription()),
                QStringLiteral("ascending ") + QString::fromLatin1(kResultHeadings[static_cast<std::size_t>(column)]));
            QCOMPARE(currentResult(), chosen);
        }
        // Empty text sorts first: the 1994 article has no column and leads, then the two
        // "Technical" articles, then "The Beginner".
        QCOMPARE(Column(model, kColumnColumn), QStringList({ "", "Technical", "Technical", "The Beginner" }));

        // A new set is shown sorted by the last column chosen.
        archive.SearchAll();
        QCOMPARE(Column(model, kColumnColumn), QStringList({ "", "Technical", "Technical", "The Beginner" }));
        QCOMPARE(QString::fromStdString(SortDescription()), QStringLiteral("ascending Column"));
    }

    void aSortThatCannotReadARecordKeepsItsTextItsColumnAndSendsNothing()
    {
        ResultsArchive archive;
        ResultListWindow list;
        archive.SearchAll();
        list.HeaderClicked(kYearColumn);
        QCOMPARE(QString::fromStdString(SortDescription()), QStringLiteral("ascending Year"));
        // A result set with one record past the end of its master file.
        auto search = std::make_unique<RecSearch>();
        // A copy, because the search it comes from is replaced below. The four good results stay
        // in front and the unreadable one is added as the fifth.
        std::vector<SearchResult> results = CurrentSearch()->Results();
        results.push_back({ results.front().publication, 1 << 30 });
        search->SetResults(results);
        // Hands the search over; the list learns of it from the broadcast that follows, not from
        // this call.
        SetCurrentSearch(std::move(search));
        CodeLog codes;
        NotifySearchList(NotifyCode::kNewResultSet);
        QCOMPARE(m_shell->prompt.Requests().size(), 1u); // the reader's error, once
        // Only the code sent by the test itself. A completed sort would have added 66.
        QCOMPARE(codes.codes, std::vector<int>({ 1 }));
        // The text describes the order on display, and the new set has not been put in any, so the
        // earlier "ascending Year" must not remain.
        QCOMPARE(SortDescription(), std::string());
        // A header click that cannot sort leaves the order it names and the column as they were.
        codes.codes.clear();
        list.HeaderClicked(kAuthorColumn);
        QCOMPARE(codes.codes, std::vector<int>());
        QCOMPARE(SortDescription(), std::string());
        // The chosen column is kept apart from the description: it is still Year, not the Author
        // column of the failed click, although the description is empty.
        QCOMPARE(CurrentSortState(), (ResultSortState { kYearColumn, false }));
    }

    void copyPutsEveryRowsCitationOnTheClipboard()
    {
        ResultsArchive archive;
        ResultListWindow list;
        archive.SearchAll();
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        // Rows come in title order, and the last line ends with \r\n too. Double quotes inside a
        // title become single ones, since the title itself stands in double quotes. The column
        // follows in parentheses when there is one. An empty author keeps its comma, as in ", ,
        // W9XYZ", and one page gives "p." where a range gives "pp.".
        const QString expected = QStringLiteral("\"A 'Quoted' Title,\" Brown, MAG, December 1994, p. 12\r\n"
                                                "\"Simple Dipoles\" (Technical), Smith, John, K1ABC, MAG, March 1995, "
                                                "pp. 45-48\r\n"
                                                "\"The Beginner\" (The Beginner), , W9XYZ, MAG, January 1995, p. 7\r\n"
                                                "\"Zed Loops\" (Technical), Adams, Mary, MAG, May 1996, pp. 20-23\r\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Emptied so that the second compare can pass only if the command itself filled the
        // clipboard again, not on text left by Ctrl+C.
        QGuiApplication::clipboard()->clear();
        QVERIFY(list.ProcessCommand(ResultListWindow::kCopyCommand));
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void copyOfALongListReadOnThePoolGivesEveryRowInDisplayOrder()
    {
        std::vector<RecordSpec> records;
        // 7919 shares no factor with 5000, so i * 7919 % 5000 takes each value once and no two
        // titles are equal; i = 1 gives "Title 2919". A row out of place or read twice therefore
        // changes the text. Every third record has no column, which covers both citation forms.
        for (int i = 0; i < 5000; ++i)
            records.push_back({ i + 1, 1990 + i % 9, 1 + i % 12, std::to_string(i % 90 + 1), "",
                "Title " + std::to_string((i * 7919) % 5000), i % 3 ? "Technical" : "", "Smith", "", "K1ABC", "" });
        ResultsArchive archive(records);
        ResultListWindow list;
        archive.SearchAll();
        list.HeaderClicked(kYearColumn); // a display order other than the search's
        const ResultListModel &model = *list.Model();
        // The reference text, built one row at a time from the same model, so the combined call is
        // checked for order and content together.
        std::string rowByRow;
        for (int r = 0; r < model.rowCount(); ++r)
            rowByRow += CitationLine(model.RowTexts(r));
        QCOMPARE(model.rowCount(), 5000);
        QVERIFY(model.CitationOfAllRows() == rowByRow);
    }

    void stateImagesShowDiscInDriveMarkedPresentNoneAndTheCurrentRow()
    {
        ResultsArchive archive;
        ResultListWindow list;
        m_shell->insertedLabels = { QStringLiteral("mag_1995"), QString() };
        archive.SearchAll();
        const ResultListModel &model = *list.Model();
        const auto states = [&] {
            QList<int> s;
            for (int r = 0; r < model.rowCount(); ++r)
                s << model.data(model.index(r, kTitleColumn), ResultListModel::StateImageRole).toInt();
            return s;
        };
        // Rows by title: 1994 (present), 1995 March (in the drive), 1995 January (in the drive,
        // current: result 0 of the search is the first found, 1994), 1996 (no disc).
        const int current = model.CurrentRow();
        QList<int> expected = { StateImage::kPresent, StateImage::kInDrive, StateImage::kInDrive, StateImage::kNone };
        // Only the current row gets the tick: its disc state is read back from the plain image and
        // passed on with the current flag set.
        expected[current] = StateImageIndex(
            expected[current] == StateImage::kInDrive, expected[current] == StateImage::kPresent, true);
        QCOMPARE(states(), expected);

        // The current row moves to the 1996 article: it shows a tick alone.
        QVERIFY(MakeResultCurrent(3));
        QCOMPARE(states().at(3), StateImage::kCurrent);
        // The expected value here is the ticked image. Its plain counterpart is two numbers lower,
        // which is what the row shows once the tick has moved on.
        QCOMPARE(states().at(current), expected[current] - 2);

        // The disc leaves the drive (code 8): the 1995 rows are only marked present.
        m_shell->insertedLabels.clear();
        // The list takes up the changed labels on this code. A disc in the drive ranks above one
        // marked present, so the 1995 rows had hidden their mark until now.
        NotifySearchList(NotifyCode::kVolumeChanged);
        QCOMPARE(states(),
            QList<int>({ StateImage::kPresent, StateImage::kPresent, StateImage::kPresent, StateImage::kCurrent }));
        // Discs unmarked in the preferences (code 32).
        for (auto &pub : Catalogue::Instance())
            pub->SetDiskPresent(1995, false);
        NotifySearchList(NotifyCode::kDiscsPresentChanged);
        QCOMPARE(
            states(), QList<int>({ StateImage::kPresent, StateImage::kNone, StateImage::kNone, StateImage::kCurrent }));

        // Every strip size holds six images; the list uses the one its rows fit.
        QCOMPARE(list.StripSize(), StateStripSize(list.verticalHeader()->defaultSectionSize()));
        // Image numbers start at 1; number 0 stands for no image and gives a null one, as checked
        // below.
        for (int n = 1; n <= StateImage::kCount; ++n)
            QCOMPARE(list.StateImage(n).size(), QSize(list.StripSize(), list.StripSize()));
        QVERIFY(list.StateImage(0).isNull());
    }

    void columnWidthsComeFromTheSettingAndAreSavedOnClose()
    {
        ResultsArchive archive;
        // Written before the window exists, since the window reads it while being built. It names
        // two widths of eight, and the remaining six keep their defaults.
        m_shell->registry.WriteString(
            Hive::CurrentUser, QString(), QStringLiteral("ResultColumns"), QStringLiteral("200,80"));
        {
            ResultListWindow list;
            QList<int> widths;
            for (int c = 0; c < 8; ++c)
                widths << list.horizontalHeader()->sectionSize(c);
            QCOMPARE(widths, QList<int>({ 200, 80, 60, 50, 50, 150, 50, 100 }));
            list.horizontalHeader()->resizeSection(7, 123);
            // Asking whether the window can close is the step that saves. It writes the full set
            // of eight widths, including those the setting did not name.
            QVERIFY(list.CanClose());
        }
        QCOMPARE(m_shell->registry.ReadString(Hive::CurrentUser, QString(), QStringLiteral("ResultColumns")),
            QStringLiteral("200,80,60,50,50,150,50,123"));

        // 0 (and a malformed piece) gives the heading's width.
        ResultColumnWidthTable() = kDefaultResultColumnWidths;
        m_shell->registry.WriteString(
            Hive::CurrentUser, QString(), QStringLiteral("ResultColumns"), QStringLiteral("0,x,60"));
        ResultListWindow list;
        const QFontMetrics fm(list.horizontalHeader()->font());
        // The exact width depends on the font, so it is bounded: wide enough for the word, but
        // below the default of 100.
        QVERIFY(list.horizontalHeader()->sectionSize(0) >= fm.horizontalAdvance(QStringLiteral("Title")));
        QVERIFY(list.horizontalHeader()->sectionSize(0) < 100);
        QVERIFY(list.horizontalHeader()->sectionSize(1) < list.horizontalHeader()->sectionSize(0) + 50);
    }

    void doubleClickAndEnterMoveTheCurrentRowOrOpenIt()
    {
        ResultsArchive archive;
        ResultListWindow list;
        list.resize(600, 300);
        list.show();
        // The row rectangles used for the clicks need a window that is laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        archive.SearchAll();
        CodeLog codes;
        const int current = list.Model()->CurrentRow();
        // Row 0 or 1, whichever is not current. With four rows there is then still a row below it
        // for the Down key.
        const int other = current == 0 ? 1 : 0;
        // visualRect gives viewport coordinates, which is why the double clicks go to the viewport
        // and not to the list itself.
        const auto centre = [&](int row) { return list.visualRect(list.Model()->index(row, 2)).center(); };
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre(other));
        QCOMPARE(CurrentReclist()->Current(), other);
        QCOMPARE(CurrentSearch()->Position(), CurrentReclist()->ItemAt(other));
        // Only the last code is checked, so other codes may come before it.
        QVERIFY(!codes.codes.empty() && codes.codes.back() == NotifyCode::kCurrentChanged);
        codes.codes.clear();
        // The same row again, now current: this time the double click opens the article and does
        // not move the row.
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre(other));
        QCOMPARE(codes.codes, std::vector<int>({ NotifyCode::kOpenCurrent }));

        // Enter makes the last selected row current; on the current row it does nothing.
        codes.codes.clear();
        // Down moves only the selection; the current row follows when Enter is pressed.
        QTest::keyClick(&list, Qt::Key_Down);
        const int selected = ResultListWindow::LastSelectedRow();
        QCOMPARE(selected, other + 1);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(CurrentReclist()->Current(), selected);
        codes.codes.clear();
        QTest::keyClick(&list, Qt::Key_Return);
        QVERIFY(codes.codes.empty());
    }

    void ctrlRBringsTheMainWindowToTheFront()
    {
        ResultsArchive archive;
        QWidget main;
        main.setWindowTitle(QStringLiteral("Scrib"));
        m_shell->mainWindow = &main;
        main.show();
        ResultListWindow list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.activateWindow();
        // Activation comes from the window system with a delay, so it is polled. The list must be
        // active first, or finding the main window active later would prove nothing.
        QTRY_COMPARE(QApplication::activeWindow(), &list);
        QTest::keyClick(&list, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        // main is a local of this test, so the shell must let go of the pointer before it is
        // destroyed.
        m_shell->mainWindow = nullptr;
    }

    void printoutKeepsRowsWholeAndNumbersEveryPage()
    {
        // Enough rows, some with long titles, for several pages.
        std::vector<RecordSpec> records;
        // Every seventh title, i = 0, 7, up to 119, is long: 18 tall rows spread among 102 short
        // ones, so page breaks meet rows of unequal height.
        for (int i = 0; i < 120; ++i) {
            const std::string title = i % 7 == 0 ? "A long title that has to wrap onto several lines of its column "
                                                   "because the column is narrow "
                    + std::to_string(i)
                                                 : "Short " + std::to_string(i);
            records.push_back({ i + 1, 1990 + i % 8, 1 + i % 12, std::to_string(i + 1), "", title, "Technical", "Smith",
                "John", "K1ABC", "" });
        }
        ResultsArchive archive(records);
        ResultListWindow list;
        archive.SearchAll();
        // Declared before the printer, so it is destroyed after it, and the PDF's directory is
        // removed only when the printer is gone.
        QTemporaryDir out;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath(QStringLiteral("results.pdf")));
        ResultsPrintout printout(list);
        const int pages = printout.Print(printer);
        // The range and cancel checks further down need a second and a third page.
        QVERIFY(pages >= 3);
        QCOMPARE(static_cast<int>(printout.Pages().size()), pages);
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("results.pdf"))).size() > 1000);

        // Widths in proportion to the screen: Title (100) is twice Pub (50).
        const std::vector<int> &w = printout.PrintedWidths();
        QCOMPARE(w.size(), std::size_t { 8 });
        // Widths are whole numbers, so rounding may put the ratio off by one unit.
        QVERIFY(std::abs(w[0] - 2 * w[1]) <= 1);

        // Every row once, in order, none split; no rule above a page's first row.
        int next = 0;
        int lowest = INT_MAX, tallest = 0;
        for (const PrintedPage &page : printout.Pages()) {
            QVERIFY(!page.rows.empty());
            // -1 means no rule.
            QCOMPARE(page.rows.front().ruleY, -1);
            for (std::size_t i = 0; i < page.rows.size(); ++i) {
                const PrintedRow &row = page.rows[i];
                QCOMPARE(row.row, next++);
                QVERIFY(row.height > 0);
                lowest = std::min(lowest, row.height);
                tallest = std::max(tallest, row.height);
                // The rule lies strictly below the bottom of the row above, so it cannot touch
                // that row's text.
                if (i > 0)
                    QVERIFY(row.ruleY > page.rows[i - 1].top + page.rows[i - 1].height);
                QVERIFY(row.top + row.height < page.footerY);
            }
        }
        QCOMPARE(next, 120);
        QVERIFY(tallest > 2 * lowest); // the long titles wrapped

        // A page range prints only its pages, counted from the first.
        printer.setFromTo(2, 2);
        QCOMPARE(printout.Print(printer), 1);
        // Cancelled before the third page: two pages printed.
        printer.setFromTo(0, 0);
        std::vector<int> asked;
        QCOMPARE(printout.Print(printer,
                     [&](int page) {
                         // Asked before a page is printed, with its number counted from 1. The
                         // refusal comes at page 3, so three questions go with two printed pages.
                         asked.push_back(page);
                         return page < 3;
                     }),
            2);
        QCOMPARE(asked, std::vector<int>({ 1, 2, 3 }));
        // The list keeps its printer: it prints again after a cancel.
        QCOMPARE(printout.Print(printer), pages);
    }
};

// Takes main's arguments and returns the number of failures for main to add up. A QApplication
// must already exist, because the tests create widgets.
int RunResultListTests(int argc, char **argv)
{
    ResultListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "result_list_test.moc"
