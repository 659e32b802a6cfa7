// The Search tab's "Text in pages" field over a small archive with a page-text index made by
// the index writer: the articles covering the pages that hold every word become the current
// result set (with the form's other criteria applied), each with the page of its best hit, shown
// in the results list's Page(s) tip; what cannot be searched beeps; a damaged index is reported.

#include "search_dialog.h"

#include "catalogue.h"
#include "current_results.h"
#include "database_directory.h"
#include "dialog_units.h"
#include "master_writer.h"
#include "memory_registry.h"
#include "page_text_index.h"
#include "page_text_writer.h"
#include "publication.h"
#include "rec.h"
#include "rec_search.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "result_list_model.h"
#include "shell_services.h"
#include "word_indexer.h"
#include "words_file.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sstream>

namespace {
// Its lists only grow. init makes a new shell for each test, so a test that checks a second action
// must clear the list or count on top of what the first one left.
class RecordingShell : public ShellServices {
public:
    Registry &Settings() override { return registry; }
    const Volumes *Drives() const override { return nullptr; }
    void SetStatusText(const QString &text) override { statuses << text; }
    Prompt &Prompter() override { return prompt; }
    void SendCommand(int id) override { commands << id; }

    MemoryRegistry registry;
    RecordingPrompt prompt;
    QStringList statuses;
    QList<int> commands;
};

// The values fill RecordSpec by position, so a field added or moved there shifts them silently.
// `start` is the first page and `pages` the full range, as in "2" and "2-5"; the year is fixed at
// 1995.
std::string Line(int number, int month, const std::string &start, const std::string &pages, const std::string &title,
    const std::string &last)
{
    return RecordSpec { number, 1995, month, start, pages, title, "", last, "", "", "" }.Line();
}

/// A page whose words are those of `text`, one box each along a line.
StoredPage Page(int month, int ordinal, const std::string &text)
{
    PageText page;
    page.key = { 1995, month, ordinal };
    page.width = 2550;
    page.height = 3300;
    // The source depends on the ordinal alone, so page 4 of January and page 4 of February share
    // it; only the month in the key tells them apart.
    page.source = { 1000 + ordinal, 1700000000 };
    std::istringstream in(text);
    std::string word;
    // Word i starts at 100 + i * 120 and is 100 wide, so the third word (i = 2) starts at 340.
    // Twenty words fit the width of 2550, the last ending at 2480; a longer text would run off the
    // page.
    for (int i = 0; in >> word; ++i)
        page.words.push_back({ word, { 100 + i * 120, 100, 100, 40 }, 95 });
    return StorePage(page);
}

// Needs a current search and an index below its ResultCount; neither is checked here, so callers
// test both first.
QString Title(int i)
{
    Rec rec;
    CurrentSearch()->GetResult(i, rec);
    return QString::fromStdString(rec.Title());
}
} // namespace

// Each test, and each data row, runs between its own init and cleanup, because the catalogue, word
// index, database directory and current results are global and would otherwise carry over.
class SearchTextTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingShell> m_shell;
    // Refers to *m_shell, so it must be made after the shell and released before it.
    std::unique_ptr<ScopedShell> m_scopedShell;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<SearchDialog> m_dialog;

    // Looks the control up afresh on each call, so it stays right after the window is destroyed
    // and created again. An id that is missing or not a line edit gives null, which the callers
    // don't check.
    QLineEdit *Field(int id) const { return qobject_cast<QLineEdit *>(FindControl(m_dialog->Window(), id)); }

    /// Runs the form with these words in pages and last name; the titles found, in order.
    QStringList Search(const QString &text, const QString &lastName = {})
    {
        // Both fields are written every time, so leaving out the last name clears the one from an
        // earlier search. The month is left as it stands.
        Field(114)->setText(text);
        Field(102)->setText(lastName);
        m_dialog->RunSearch();
        QStringList titles;
        // When the form refuses a search, the earlier one stays current, and the titles returned
        // are then the earlier ones.
        for (int i = 0; CurrentSearch() && i < CurrentSearch()->ResultCount(); ++i)
            titles << Title(i);
        return titles;
    }

    QString IndexPath() const
    {
        return QString::fromStdString(PageTextIndexPath(m_dir->path().toStdString(), "MAG.DAT"));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Catalogue::Instance().Clear();
        ResetWordIndexState();
        SetDatabaseDirectory(m_dir->path().toStdString());

        MasterSpec spec;
        spec.shortName = "MAG";
        spec.title = "MAG magazine";
        spec.publisher = "VELD Press";
        spec.disks = { { 1995, "MAG_1995" } };
        spec.issues = { { 1995, 1, "MAG/95", { { 20, 1, 0, "" } } }, { 1995, 2, "MAG/95", { { 20, 1, 0, "" } } } };
        // January's articles cover pages 2-5 and 8-9, February's 3-4 and 10. Page 4 exists in both
        // months under different articles, so a hit must be matched by month as well as page.
        // Smith has one article in each month.
        spec.records = { Line(1, 1, "2", "2-5", "Yagi beam", "Smith"), Line(2, 1, "8", "8-9", "Quad loops", "Jones"),
            Line(3, 2, "3", "3-4", "Dipole notes", "Smith"), Line(4, 2, "10", "10", "Letters", "Brown") };
        std::vector<MasterSpec> specs { spec };
        const std::string w2r = IndexCatalogues(specs);
        WriteFileAtomically(m_dir->filePath(QStringLiteral("w2r.bin")).toStdString(), w2r);
        // Built from the element that went through IndexCatalogues, not from `spec`, so whatever
        // the indexing sets in it reaches the master file.
        WriteFileAtomically(m_dir->filePath(QStringLiteral("MAG.DAT")).toStdString(), BuildMasterFile(specs.front()));
        Catalogue::Instance().Add("MAG.DAT").Enabled = true;

        // Page 15 of February is covered by no article; page 4 of January has two hits.
        PageWordRoots roots;
        WritePageTextIndex(IndexPath().toStdString(),
            { Page(1, 3, "the moxon antenna and its balun"), Page(1, 4, "balun winding balun"),
                Page(1, 9, "a balun for the quad"), Page(2, 4, "baluns on the dipole"),
                Page(2, 15, "balun without article"), Page(2, 10, "letters about antennas") },
            roots);

        m_shell = std::make_unique<RecordingShell>();
        m_scopedShell = std::make_unique<ScopedShell>(*m_shell);
        m_main = std::make_unique<QWidget>();
        m_dialog = std::make_unique<SearchDialog>();
        m_dialog->Create(m_main.get());
        m_main->show();
    }

    void cleanup()
    {
        // Taken down in reverse order of init: the dialog before the widget its window was created
        // on, the scoped shell before the shell it refers to, and the directory last, since its
        // destructor deletes the files.
        m_dialog.reset();
        m_main.reset();
        m_scopedShell.reset();
        m_shell.reset();
        ClearCurrentResults();
        Catalogue::Instance().Clear();
        ResetWordIndexState();
        SetDatabaseDirectory(std::string());
        m_dir.reset();
    }

    void theFieldFollowsTitleWordsAndComesBackInANewWindow()
    {
        // Its place in the tab order (after Title words) is checked with the others by search_tab_tests.
        QCOMPARE(Field(114)->accessibleName(), QStringLiteral("Text in pages"));
        Search(QStringLiteral("balun"));
        // Only the window goes; the same SearchDialog object must put the text into the new
        // controls.
        m_dialog->DestroyWindow();
        m_dialog->Create(m_main.get());
        QCOMPARE(Field(114)->text(), QStringLiteral("balun"));
        m_dialog->ClearForm();
        QCOMPARE(Field(114)->text(), QString());
    }

    void textFindsTheArticlesOfThePagesWithEveryWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("hitLabels");
        // Most hits first, each article once at its best page; the plural finds the singular.
        QTest::newRow("one word") << "balun"
                                  << ""
                                  << "Any" << QStringList { "Yagi beam", "Quad loops", "Dipole notes" }
                                  << QStringList { "4", "9", "4" };
        // Only January page 9 holds both words, in the other order and in lower case, so neither
        // order nor case may matter.
        QTest::newRow("every word") << "quad BALUN"
                                    << ""
                                    << "Any" << QStringList { "Quad loops" } << QStringList { "9" };
        // January page 3 has "antenna" and February page 10 "antennas"; with one hit each, the
        // January article comes first.
        QTest::newRow("singular finds plural")
            << "antenna"
            << ""
            << "Any" << QStringList { "Yagi beam", "Letters" } << QStringList { "3", "10" };
        QTest::newRow("with the author") << "balun"
                                         << "Smith"
                                         << "Any" << QStringList { "Yagi beam", "Dipole notes" }
                                         << QStringList { "4", "4" };
        // February page 15 also holds the word, but no article covers it, so only the article at
        // page 4 remains.
        QTest::newRow("with the month") << "balun"
                                        << ""
                                        << "Feb" << QStringList { "Dipole notes" } << QStringList { "4" };
        // "balun" alone would match; one word found on no page must empty the result.
        QTest::newRow("nowhere") << "balun nowhere"
                                 << ""
                                 << "Any" << QStringList {} << QStringList {};
    }

    void textFindsTheArticlesOfThePagesWithEveryWord()
    {
        QFETCH(QString, text);
        QFETCH(QString, lastName);
        QFETCH(QString, month);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, hitLabels);
        // Set before Search, which runs the form at once and doesn't touch the month.
        qobject_cast<QComboBox *>(FindControl(m_dialog->Window(), 108))->setCurrentText(month);
        QCOMPARE(Search(text, lastName), titles);
        QStringList labels;
        for (int i = 0; i < titles.size(); ++i) {
            // The titles already matched, so each i is a valid result; a null hit would mean a
            // result without its page.
            const TextHitPage *hit = CurrentTextHit(i);
            QVERIFY(hit);
            labels << QString::fromStdString(hit->label);
        }
        QCOMPARE(labels, hitLabels);
        QCOMPARE(m_shell->statuses.last(), QStringLiteral("Found %1").arg(titles.size()));
        // Exactly one command per search, also in the row that finds nothing, which reports "Found
        // 0" and doesn't beep.
        QCOMPARE(m_shell->commands, QList<int> { 3003 });
        QVERIFY(m_shell->prompt.Beeps().empty());
    }

    void theResultsListTipsThePageOfTheHit()
    {
        Search(QStringLiteral("balun"));
        ResultListModel model;
        model.Refill();
        QCOMPARE(model.rowCount(), 3);
        // The cell keeps the article's own pages (start 2, list 2-5); the tip adds the hit's.
        const QString pages = model.data(model.index(0, kPagesColumn), Qt::DisplayRole).toString();
        // Without a 4 in the cell itself, the 4 in the tip can only come from the hit.
        QVERIFY(!pages.contains(QLatin1Char('4')));
        QCOMPARE(model.data(model.index(0, kPagesColumn), Qt::ToolTipRole).toString(),
            pages + QStringLiteral(" (text found on page 4)"));
        QCOMPARE(model.data(model.index(0, kTitleColumn), Qt::ToolTipRole).toString(), QStringLiteral("Yagi beam"));

        // A catalogue search after it has no text hits.
        Search(QString(), QStringLiteral("Jones"));
        // The model still holds the rows of the previous search until it is refilled.
        model.Refill();
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!CurrentTextHit(0));
        QCOMPARE(model.data(model.index(0, kPagesColumn), Qt::ToolTipRole),
            model.data(model.index(0, kPagesColumn), Qt::DisplayRole));
    }

    void onlyStopWordsBeepAndKeepTheCurrentSearch()
    {
        Search(QStringLiteral("balun"));
        const RecSearch *before = CurrentSearch();
        // The first search sent its own command; without this the check below could not show that
        // the refused one sent none.
        m_shell->commands.clear();
        Search(QStringLiteral("the a"));
        // Compares pointers: the very same search object must still be current, not an equal new
        // one.
        QCOMPARE(CurrentSearch(), before);
        QCOMPARE(m_shell->prompt.Beeps().size(), std::size_t { 1 });
        QVERIFY(m_shell->commands.isEmpty());
    }

    void aDamagedIndexIsReportedAndTheCatalogueSearchStillWorks()
    {
        QFile file(IndexPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Opening with ReadWrite keeps the content, so this leaves the first half of a real index:
        // a file that exists but ends too early.
        file.resize(file.size() / 2);
        file.close();
        QCOMPARE(Search(QStringLiteral("balun")), QStringList {});
        QCOMPARE(m_shell->prompt.Requests().size(), std::size_t { 1 });
        QVERIFY(m_shell->prompt.Requests().front().text.contains(QStringLiteral(".ptx")));
        // With the text field empty the damaged index must not stand in the way, and both Smith
        // articles come from the catalogue alone.
        QCOMPARE(Search(QString(), QStringLiteral("Smith")), (QStringList { "Yagi beam", "Dipole notes" }));
    }
};

QTEST_MAIN(SearchTextTest)
#include "search_text_test.moc"
