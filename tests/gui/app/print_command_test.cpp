// The application's Print command end to end: the page state's article goes through the
// print dialog into a PDF file, the screen's page object is released for the job and loaded
// again after it, and Print stays disabled without an issue.

#include "a_print_dialog.h"
#include "a_printer.h"
#include "command_ids.h"
#include "main_menu.h"
#include "page_commands.h"
#include "print_abort_dialog.h"
#include "scrib_app.h"

#include "catalogue.h"
#include "cd_drive_list.h"
#include "database_directory.h"
#include "memory_registry.h"
#include "page.h"
#include "pdf_readback.h"
#include "print_fixture.h"
#include "publication.h"
#include "rec.h"
#include "recording_prompt.h"
#include "registry_values.h"
#include "resources.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace {

class ArticlePages final : public PageCommands {
public:
    bool HasIssue() override { return issue != nullptr; }
    bool CanGoBack() override { return false; }
    bool CanGoForward() override { return false; }
    void FirstPage() override { }
    void PrevPage() override { }
    void NextPage() override { }
    void LastPage() override { }
    Publication *PagePublication() override { return publication; }
    const Part *PageIssue() override { return issue; }
    std::int32_t PageOrdinal() override { return ordinal; }
    const Rec *PageArticle() override { return &article; }

    Publication *publication = nullptr;
    const Part *issue = nullptr;
    std::int32_t ordinal = 0;
    Rec article;
};

} // namespace

class PrintCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitScribResources(); }

    void printsThePageStatesArticleAndGivesTheScreenItsPageBack()
    {
        if (!HavePdfTools())
            QSKIP("poppler-utils not installed");
        QTemporaryDir dir;
        const PrintArchive archive = WritePrintArchive(dir.path().toStdString());
        Catalogue::Instance().Clear();
        SetDatabaseDirectory(archive.db);
        Publication &pub = Catalogue::Instance().Add("MAG.DAT");
        // The disc is in the one drive; prompting off, so nothing is asked.
        CdDrives() = CdDriveList(QStringList { QString::fromStdString(archive.disc) });
        MemoryRegistry registry;
        registry.WriteDword(
            Hive::CurrentUser, RegistryValues::ScribKey(), QLatin1String(RegistryValues::kPromptCD.name), 0);
        RecordingPrompt prompt;
        const ScopedAppPrompt scopedPrompt(prompt);

        TScribApp app(registry);
        app.InitMainWindow();
        ArticlePages pages;
        pages.publication = &pub;
        pages.issue = pub.FindPart(1995, 1);
        pages.ordinal = 4;
        QVERIFY(pages.article.Parse(0, PrintSpec().records[0])); // pages 2, 3, 5
        app.SetPageCommands(&pages);
        QVERIFY(app.QueryState(Cmd::Print).enabled);

        CurrentPage = std::make_unique<page>(archive.PagePath(4));
        const std::string out = dir.filePath(QStringLiteral("article.pdf")).toStdString();
        APrinter &printer = app.Printer();
        printer.Data().toFile = true;
        bool screenPageGone = false;
        printer.RunDialog = [](APrintDialog &dialog) {
            dialog.accept(); // opens on the article
            return dialog.result();
        };
        // Looked at from the abort dialog's event handling before the first page: the job has
        // begun, so the screen's page object must be gone.
        printer.OnAbortDialog = [&screenPageGone](PrintAbortDialog &abort) {
            QTimer::singleShot(0, &abort, [&screenPageGone] { screenPageGone = CurrentPage == nullptr; });
        };
        printer.ChooseFileName = [&out](QWidget *, const QString &) { return QString::fromStdString(out); };
        app.ExecuteCommand(Cmd::Print);

        QVERIFY(prompt.Requests().empty());
        QCOMPARE(PdfPageCount(out), 3);
        QVERIFY(QString::fromStdString(PdfText(out, 3)).contains(QStringLiteral("Page 5, MAG, January 1995")));
        QVERIFY(screenPageGone);
        QVERIFY(CurrentPage);
        QCOMPARE(CurrentPage->FileName(), archive.PagePath(4));

        pages.issue = nullptr;
        QVERIFY(!app.QueryState(Cmd::Print).enabled);
        app.SetPageCommands(nullptr);
        CurrentPage.reset();
        Catalogue::Instance().Clear();
        SetDatabaseDirectory("");
    }

    void aNewDefaultPrinterGivesANewPrinterObjectBeforeTheNextPrint()
    {
        MemoryRegistry registry;
        TScribApp app(registry);
        app.InitMainWindow();
        QString systemDefault = QStringLiteral("Office");
        app.SetDefaultPrinterSource([&systemDefault] { return systemDefault; });
        app.CheckDefaultPrinter();
        APrinter *first = &app.Printer();
        first->Data().copies = 3; // setup of the printer object in use
        app.CheckDefaultPrinter(); // nothing changed: the same object
        QCOMPARE(app.PrinterIfMade(), first);
        systemDefault = QStringLiteral("Lab");
        app.CheckDefaultPrinter(); // as when the application becomes active, or before Print
        QCOMPARE(app.PrinterIfMade(), nullptr);
        QCOMPARE(app.DefaultPrinterName(), QStringLiteral("Lab"));
        QCOMPARE(app.Printer().Data().copies, 1); // made anew on next need
    }
};

QTEST_MAIN(PrintCommandTest)
#include "print_command_test.moc"
