// The print dialog and the printer object with scripted input: the choice the dialog opens on,
// the from/to fields taking labels, OK's range rule, and whole jobs through the dialog into a
// PDF file, with the abort dialog's page line, Cancel and "Print failure".

#include "a_print_dialog.h"
#include "a_printer.h"
#include "a_printout.h"
#include "catalogue.h"
#include "database_directory.h"
#include "pagenum_static.h"
#include "pdf_readback.h"
#include "print_abort_dialog.h"
#include "print_fixture.h"
#include "prompt_print_messages.h"
#include "publication.h"
#include "rec.h"
#include "recording_prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

// A printout whose every page throws, so that a job fails after it has begun rather than in the
// dialog. The test of failed jobs uses it to see the exception end as a message and a false
// result.
class ThrowingPrintout final : public APrintout {
public:
    using APrintout::APrintout;
    void PrintPage(std::int32_t) override { throw std::runtime_error("the device went away"); }
};

// Parses one record line of the print fixture's specification. The index is not checked and must
// lie within its records. Record 0 is the article on pages 2, 3 and 5; record 1 starts on the
// unnumbered "Cover".
Rec RecordOf(int index)
{
    Rec rec;
    rec.Parse(0, PrintSpec().records[std::size_t(index)]);
    return rec;
}

// Types as a user would instead of calling setText, because QLineEdit emits textEdited only for
// user edits, and the dialog's reactions to typing are what is tested. The old text is deleted
// first, so each key is judged as part of a new label: "C", then "C1".
void Retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

// The archive, catalogue and prompt are made once and shared by all the tests; only the prompt's
// record is cleared in between. A test that changed the publication or the issue would affect
// those after it.
class PrintDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    PrintArchive m_archive;
    // Borrowed from the catalogue, as is the issue below: both are valid only until
    // cleanupTestCase clears it.
    Publication *m_pub = nullptr;
    const Part *m_issue = nullptr;
    std::unique_ptr<FixedPrintDisc> m_discs;
    RecordingPrompt m_prompt;
    // The printout's messages go to the same prompt, as in the viewer.
    PromptPrintMessages m_messages { m_prompt };
    // Installs m_prompt program-wide while it exists. Declared after m_prompt, it is destroyed
    // before it even if cleanupTestCase has not run.
    std::unique_ptr<ScopedAppPrompt> m_scopedPrompt;
    PrinterSetup m_setup;

    std::string Pdf(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }

private slots:
    void initTestCase()
    {
        m_archive = WritePrintArchive(m_dir.path().toStdString());
        Catalogue::Instance().Clear();
        // Set before Add, which gets only a file name and no folder.
        SetDatabaseDirectory(m_archive.db);
        m_pub = &Catalogue::Instance().Add("MAG.DAT");
        m_issue = m_pub->FindPart(1995, 1);
        // A failure in initTestCase makes Qt Test skip every test function, so none of them runs
        // with a null issue.
        QVERIFY(m_issue);
        m_discs = std::make_unique<FixedPrintDisc>(m_archive.disc);
        m_scopedPrompt = std::make_unique<ScopedAppPrompt>(m_prompt);
        // Jobs go to a file, so no real printer is needed.
        m_setup.toFile = true;
    }
    void cleanupTestCase()
    {
        m_scopedPrompt.reset();
        Catalogue::Instance().Clear();
        SetDatabaseDirectory("");
    }
    // Lets each test expect exact numbers of beeps and messages.
    void init() { m_prompt.Clear(); }

    void opensOnTheArticleWithItsPageCount()
    {
        const Rec yagi = RecordOf(0); // 2, 3, 5
        // The 4 is an ordinal in the issue, not a label. Here ordinal 2 is labelled "C2", 4 is "2"
        // and 5 is "3"; the dialog shows labels, while From() and To() return ordinals.
        APrintout printout(*m_pub, *m_issue, 4, &yagi, *m_discs, m_messages);
        APrintDialog dialog(&printout, 4, m_setup);
        QCOMPARE(dialog.objectName(), QStringLiteral("CustomPrint"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Print"));
        QVERIFY(dialog.ArticleButton()->isChecked());
        QVERIFY(dialog.ArticleButton()->isEnabled());
        QCOMPARE(dialog.ArticleButton()->text(), QStringLiteral("Article (3 pages)"));
        // The fields show the current page's label, not its ordinal.
        QCOMPARE(dialog.FromEdit()->text(), QStringLiteral("2"));
        QCOMPARE(dialog.ToEdit()->text(), QStringLiteral("2"));
        QCOMPARE(dialog.CurrentButton()->text(), QStringLiteral("&Current page"));
        QCOMPARE(dialog.PagesButton()->text(), QStringLiteral("Pa&ges"));
        QCOMPARE(dialog.AllButton()->text(), QStringLiteral("&All"));
        QCOMPARE(dialog.PrintToFile()->text(), QStringLiteral("Print to fi&le"));
        // Enter is OK, wherever the focus starts (and opens nothing else: a dialog that opens
        // instead is closed again so the test cannot hang).
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QString opened;
        // If Enter opened a modal dialog, keyClick would not return until it closed, but that
        // dialog's own event loop would still run this timer. With the dialog as context object,
        // the timer is dropped when the dialog goes.
        QTimer::singleShot(200, &dialog, [&opened, &dialog] {
            if (QWidget *other = QApplication::activeModalWidget(); other && other != &dialog) {
                opened = other->objectName();
                other->close();
            }
        });
        // Without a focus widget the key goes to the dialog itself, since sending it to null would
        // not work.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Choice(), RangeChoice::Article);
        QCOMPARE(opened, QString());
    }

    void unnumberedArticleOpensOnPagesWithTheArticleDisabled()
    {
        const Rec cover = RecordOf(1); // starts on "Cover"
        // Without a number on its first page the article gives no page count, so the button keeps
        // its plain text and the dialog falls back to Pages, on the current page: ordinal 2, "C2".
        APrintout printout(*m_pub, *m_issue, 2, &cover, *m_discs, m_messages);
        APrintDialog dialog(&printout, 2, m_setup);
        QVERIFY(!dialog.ArticleButton()->isEnabled());
        QCOMPARE(dialog.ArticleButton()->text(), QStringLiteral("A&rticle"));
        QVERIFY(dialog.PagesButton()->isChecked());
        QCOMPARE(dialog.FromEdit()->text(), QStringLiteral("C2"));
        QCOMPARE(dialog.ToEdit()->text(), QStringLiteral("C2"));
    }

    void typedLabelsChoosePagesAndUnknownLettersBeep()
    {
        const Rec yagi = RecordOf(0);
        APrintout printout(*m_pub, *m_issue, 4, &yagi, *m_discs, m_messages);
        APrintDialog dialog(&printout, 4, m_setup);
        dialog.show();
        Retype(dialog.FromEdit(), QStringLiteral("C1"));
        // Typing in a field is enough to move the choice from Article to Pages.
        QVERIFY(dialog.PagesButton()->isChecked());
        QVERIFY(!dialog.ArticleButton()->isChecked());
        QVERIFY(m_prompt.Beeps().empty());
        // "Q" is no label prefix of the issue: a beep, and the field goes back to C1.
        dialog.FromEdit()->end(false);
        // Two Backspaces remove "C1" from the end, one for each character.
        QTest::keyClick(dialog.FromEdit(), Qt::Key_Backspace);
        QTest::keyClick(dialog.FromEdit(), Qt::Key_Backspace);
        QCOMPARE(dialog.FromEdit()->text(), QString());
        QTest::keyClicks(dialog.FromEdit(), QStringLiteral("Q"));
        QCOMPARE(m_prompt.Beeps().size(), std::size_t(1));
        // The refused letter is taken out again, which leaves the text as it was before the key:
        // empty, as C1 had been deleted.
        QCOMPARE(dialog.FromEdit()->text(), QString());
    }

    void okRefusesRangesThatAreNoPagesOfTheIssue()
    {
        APrintout printout(*m_pub, *m_issue, 3, nullptr, *m_discs, m_messages);
        APrintDialog dialog(&printout, 3, m_setup);
        dialog.show();
        Retype(dialog.FromEdit(), QStringLiteral("C9")); // letters fine, no such page
        // Choosing All does not exempt the fields: C9 still makes accept() refuse. Only the
        // current page choice, tested next, ignores them.
        dialog.AllButton()->setChecked(true);
        dialog.accept();
        QVERIFY(dialog.isVisible());
        // Rejected is also the value a new QDialog starts with, so this shows that accept() left
        // the result alone; the dialog still being visible shows that it did not close.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(m_prompt.Requests().size(), std::size_t(1));
        QCOMPARE(m_prompt.Requests()[0].caption, QStringLiteral("Scrib"));
        QCOMPARE(m_prompt.Requests()[0].text, QStringLiteral("Invalid page range selected"));
        QCOMPARE(m_prompt.Requests()[0].icon, PromptIcon::Warning);
        // Labels the issue has: accepted, as issue ordinals.
        Retype(dialog.FromEdit(), QStringLiteral("C2"));
        // Retyping also moves the choice from All back to Pages, which the check of Choice()
        // relies on.
        Retype(dialog.ToEdit(), QStringLiteral("3"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Choice(), RangeChoice::Pages);
        QCOMPARE(dialog.From(), 2);
        // The label "3" is the fifth page of the issue, just as "C2" above is the second.
        QCOMPARE(dialog.To(), 5);
    }

    void currentPageIsThePageOnScreenWhateverTheFieldsHold()
    {
        APrintout printout(*m_pub, *m_issue, 6, nullptr, *m_discs, m_messages);
        APrintDialog dialog(&printout, 6, m_setup);
        dialog.show();
        Retype(dialog.FromEdit(), QStringLiteral("C9"));
        dialog.CurrentButton()->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Choice(), RangeChoice::CurrentPage);
        QCOMPARE(dialog.From(), 6);
        QCOMPARE(dialog.To(), 6);
        // After OK the Pages button is the checked one, yet Choice() says CurrentPage. Code that
        // needs to know what was chosen must ask Choice(), not the buttons.
        QVERIFY(dialog.PagesButton()->isChecked());
        // C9 was still in the field, so an empty record shows that it was not checked.
        QVERIFY(m_prompt.Requests().empty());
    }

    void printsTheChosenRangeIntoAPdfFile()
    {
        // The pages are read back with outside tools; without them the whole test is skipped
        // rather than failed.
        if (!HavePdfTools())
            QSKIP("poppler-utils not installed");
        const Rec yagi = RecordOf(0);
        APrintout printout(*m_pub, *m_issue, 4, &yagi, *m_discs, m_messages);
        APrinter printer(m_setup);
        const std::string out = Pdf("dialog.pdf");
        // Takes the place of running the dialog modally: the hook works the fields and returns the
        // dialog's result, which tells Print whether to go on.
        printer.RunDialog = [](APrintDialog &dialog) {
            Retype(dialog.FromEdit(), QStringLiteral("C2"));
            Retype(dialog.ToEdit(), QStringLiteral("3"));
            dialog.accept();
            return dialog.result();
        };
        // Holds a reference to the path, so the string must live as long as the printer may call
        // the hook.
        printer.ChooseFileName = [&out](QWidget *, const QString &) { return QString::fromStdString(out); };
        QString firstLine;
        printer.OnAbortDialog = [&firstLine](PrintAbortDialog &abort) { firstLine = abort.NowPrintingLine()->text(); };
        QVERIFY(printer.Print(nullptr, printout, true));
        // The hook sees the abort dialog before any page has started, so the line names no page
        // yet.
        QCOMPARE(firstLine, QStringLiteral("Now printing"));
        QCOMPARE(printer.Choice(), RangeChoice::Pages);
        QVERIFY(!printout.ArticleMode);
        // C2 to 3 is ordinals 2 to 5, thus four sheets, although the labels alone do not show
        // that.
        QCOMPARE(printer.LastOutcome().sheets, 4);
        QCOMPARE(PdfPageCount(out), 4);
        QVERIFY(QString::fromStdString(PdfText(out, 1)).contains(QStringLiteral("Page C2, MAG, January 1995")));
        QVERIFY(QString::fromStdString(PdfText(out, 4)).contains(QStringLiteral("Page 3, MAG, January 1995")));
        QCOMPARE(printer.Data().fileName, QString::fromStdString(out));

        // The article choice prints the article's pages in ArticleMode.
        std::filesystem::remove(out);
        printer.RunDialog = [](APrintDialog &dialog) {
            dialog.accept();
            return dialog.result();
        };
        QVERIFY(printer.Print(nullptr, printout, true));
        // The dialog was accepted untouched, so it opened on the article again, although the job
        // before had used Pages.
        QCOMPARE(printer.Choice(), RangeChoice::Article);
        QVERIFY(printout.ArticleMode);
        QCOMPARE(PdfPageCount(out), 3);
        // The third sheet is page 5, not 4: the article runs 2, 3, 5, and ArticleMode prints those
        // pages instead of an unbroken range.
        QVERIFY(QString::fromStdString(PdfText(out, 3)).contains(QStringLiteral("Page 5, MAG")));
    }

    void theFileOfferedIsNamedAfterTheArticleInTheFolderLastUsed()
    {
        const Rec yagi = RecordOf(0);
        APrintout printout(*m_pub, *m_issue, 4, &yagi, *m_discs, m_messages);
        APrinter printer(m_setup);
        printer.RunDialog = [](APrintDialog &dialog) {
            dialog.accept();
            return dialog.result();
        };
        // The folder has to exist before the first job writes its file there.
        QDir(m_dir.path()).mkpath(QStringLiteral("kept"));
        const QString out = m_dir.filePath(QStringLiteral("kept/mine.pdf"));
        QStringList offered;
        printer.ChooseFileName = [&](QWidget *, const QString &suggested) {
            offered << suggested;
            return out;
        };
        QVERIFY(printer.Print(nullptr, printout, true));
        // The same printer object is used again, because the folder of the last file is remembered
        // between its jobs.
        QVERIFY(printer.Print(nullptr, printout, true));
        QCOMPARE(offered.size(), 2);
        // The name is made of the publication, year and month, the label of the article's first
        // page and the title. The user's own "mine.pdf" changes only the folder of the next offer,
        // not the name.
        QCOMPARE(QFileInfo(offered[0]).fileName(), QStringLiteral("MAG 1995-01 p2 A Yagi.pdf"));
        // The second time: the same name, in the folder the first file went to.
        QCOMPARE(offered[1], m_dir.filePath(QStringLiteral("kept/MAG 1995-01 p2 A Yagi.pdf")));
    }

    void abortLineNamesEachPageAsItPrints()
    {
        APrintout printout(*m_pub, *m_issue, 2, nullptr, *m_discs, m_messages);
        PrintAbortDialog abort(QString::fromLatin1(printout.Title().c_str()), QStringLiteral("to x.pdf"), &printout);
        // Shown first, since a child widget's isVisible() is false while its window is hidden.
        abort.show();
        QVERIFY(abort.NowPrintingLine()->isVisible());
        QVERIFY(!abort.PageLine()->isVisible());
        // The return value means "stop": false lets the job go on, true ends it. The argument is
        // an ordinal, and the line shows its label, so 2 reads "C2".
        QVERIFY(!abort.PageStarting(2));
        QCOMPARE(abort.PageLine()->text(), QStringLiteral("Now printing page C2"));
        QVERIFY(abort.PageLine()->isVisible());
        QVERIFY(!abort.NowPrintingLine()->isVisible());
        QCOMPARE(abort.windowTitle(), QStringLiteral("Printing"));
        abort.reject(); // Cancel
        // Cancel is only noted when pressed; the job learns of it when it announces its next page.
        QVERIFY(abort.PageStarting(3));
    }

    void cancelledOrFailedJobsLeaveNoFile()
    {
        APrintout printout(*m_pub, *m_issue, 3, nullptr, *m_discs, m_messages);
        APrinter printer(m_setup);
        const std::string out = Pdf("cancelled.pdf");
        printer.RunDialog = [](APrintDialog &dialog) {
            dialog.AllButton()->setChecked(true);
            dialog.accept();
            return dialog.result();
        };
        printer.ChooseFileName = [&out](QWidget *, const QString &) { return QString::fromStdString(out); };
        // Presses Cancel as soon as the abort dialog exists, before the first page is printed.
        printer.OnAbortDialog = [](PrintAbortDialog &abort) { abort.reject(); };
        QVERIFY(!printer.Print(nullptr, printout, true));
        QVERIFY(printer.LastOutcome().cancelled);
        QVERIFY(!std::filesystem::exists(out));

        ThrowingPrintout failing(*m_pub, *m_issue, 3, nullptr, *m_discs, m_messages);
        // The hook must go, or its Cancel would end this job before PrintPage could throw.
        printer.OnAbortDialog = nullptr;
        QVERIFY(!printer.Print(nullptr, failing, true));
        // One message for both jobs: the failure is reported, while the cancelled job before it
        // said nothing.
        QCOMPARE(m_prompt.Requests().size(), std::size_t(1));
        QCOMPARE(m_prompt.Requests()[0].text, QStringLiteral("Print failure"));
        QCOMPARE(m_prompt.Requests()[0].caption, QStringLiteral("Scrib"));
        // The name is the one the cancelled job used, so a file here could only be what the failed
        // job left behind.
        QVERIFY(!std::filesystem::exists(out));

        // A dialog closed with Cancel prints nothing and asks for no file.
        bool asked = false;
        printer.RunDialog = [](APrintDialog &dialog) {
            dialog.reject();
            return dialog.result();
        };
        printer.ChooseFileName = [&asked](QWidget *, const QString &) {
            asked = true;
            return QString();
        };
        QVERIFY(!printer.Print(nullptr, printout, true));
        // The file name is asked for only after the dialog is accepted, so Cancel ends the job
        // before that question.
        QVERIFY(!asked);
    }
};

QTEST_MAIN(PrintDialogTest)
#include "print_dialog_test.moc"
