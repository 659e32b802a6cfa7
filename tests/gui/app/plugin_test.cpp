// Plug-ins: loading order and tab order, the messages for libraries that are no plug-in or
// cannot be loaded, code delivery with and without a current result, and plug-ins that fail.

#include "shell_fixture.h"

#include "plugin.h"
#include "plugin_tabs.h"
#include "scrib_app.h"
#include "scrib_window.h"
#include "tab_child.h"
#include "tab_dialog.h"
#include "tab_window.h"

#include "catalogue.h"
#include "current_results.h"
#include "memory_registry.h"
#include "rec_search.h"
#include "recording_prompt.h"
#include "resources.h"
#include "search_list_notify.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Load errors and failures during a call both appear under this caption.
const QString kCaption = QStringLiteral("Scrib plugin error");

QString Built(const char *name)
{
    // The macro has to expand to a string literal, because it is joined to "/%1.so" at compile
    // time.
    return QStringLiteral(TEST_PLUGIN_DIR "/%1.so").arg(QString::fromLatin1(name));
}

// Copies the built variant `name` into `dir` as `as`; the copy is a library of its own.
QString Place(const QTemporaryDir &dir, const char *name, const QString &as)
{
    const QString target = dir.filePath(as);
    // QFile::copy does not overwrite, so an existing target would make the copy fail.
    QFile::remove(target);
    // QVERIFY cannot be used in a function that returns a value, so a failed copy ends the whole
    // run.
    if (!QFile::copy(Built(name), target))
        qFatal("cannot copy %s", name);
    return target;
}

// What a loaded test plug-in recorded.
QString LogOf(const QString &path)
{
    // A library already loaded from this path is not loaded a second time, so the log read is that
    // of the instance the program called. The QLibrary destructor does not unload it.
    QLibrary library(path);
    // Looked up by its plain name and cast unchecked: the plug-in must export it with C linkage
    // and exactly this signature.
    auto log = reinterpret_cast<const char *(*)()>(library.resolve("TestPluginLog"));
    return log ? QString::fromLatin1(log()) : QStringLiteral("<not loaded>");
}

// Tab texts from first to last, with the & of their mnemonics left in.
QStringList TabTexts(TScribWindow *pane)
{
    QStringList texts;
    for (int i = 0; i < pane->Tabs()->Count(); ++i)
        texts << pane->Tabs()->ChildAt(i)->TabText();
    return texts;
}
} // namespace

// Each test fills a temporary folder with libraries, loads it into Plugins(), and then checks the
// messages in m_prompt, the tabs, or the log a plug-in kept. Where a window is needed, it is made
// after loading, so that the plug-ins' tabs are part of it.
class PluginTest : public QObject, private AppFixture {
    Q_OBJECT

private slots:
    void initTestCase() { InitScribResources(); }

    void init() { SetUpProgram(); }
    void cleanup() { TearDownProgram(); }

    void pluginsLoadInCaseInsensitiveNameOrderAndTheirTabsFollowItemNewestFirst()
    {
        QTemporaryDir dir;
        // In plain byte order "Beta.so" would come first, since capitals sort before small
        // letters. With case ignored, alpha.so loads first.
        Place(dir, "beta", QStringLiteral("Beta.so"));
        Place(dir, "alpha", QStringLiteral("alpha.so"));
        QCOMPARE(LoadPlugins(dir.path(), Plugins()), 2);
        QStringList order;
        for (const auto &plugin : Plugins())
            order << QFileInfo(plugin->Path()).fileName();
        // The last one loaded stands at the front, so Beta ahead of alpha proves that alpha was
        // loaded first.
        QCOMPARE(order, (QStringList { "Beta.so", "alpha.so" })); // newest first
        QVERIFY(m_prompt.Requests().empty());

        TScribWindow *pane = MakePane();
        QCOMPARE(TabTexts(pane), (QStringList { "&Browse", "&Search", "&Item", "Beta", "Alpha" }));
        // The tabs follow the newest-first list, so back() is Alpha, the one loaded first.
        QVERIFY(pane->SelectChild(pane->ExtraTabs().back().get()));
        QVERIFY(LogOf(dir.filePath("alpha.so")).contains("name;dialog;create;"));
    }

    void librariesThatAreNoPluginsAreReportedOnceAndSkipped()
    {
        QTemporaryDir dir;
        // The prefixes a_ to e_ fix the loading order, so requests[0] to requests[3] can be
        // matched to their files by index.
        const QString notPlugin = Place(dir, "notplugin", QStringLiteral("a_notplugin.so"));
        const QString badSdk = Place(dir, "badsdk", QStringLiteral("b_badsdk.so"));
        const QString text = dir.filePath(QStringLiteral("c_text.so"));
        QFile textFile(text);
        QVERIFY(textFile.open(QIODevice::WriteOnly));
        textFile.write("this is not a library\n");
        // Closing writes out the buffered text; the loader must find it on disk.
        textFile.close();
        // A library of another machine: a copy of a real one with its ELF machine field changed.
        const QString foreign = Place(dir, "alpha", QStringLiteral("d_foreign.so"));
        QFile elf(foreign);
        QVERIFY(elf.open(QIODevice::ReadWrite));
        // The machine field is the two bytes at offset 18 of the ELF header. AArch64 is 183,
        // stored low byte first as 183, 0. The explicit char() is needed because 183 does not fit
        // a signed char and braces refuse a narrowing conversion.
        QVERIFY(elf.seek(18));
        const char aarch64[2] = { char(183), 0 };
        elf.write(aarch64, 2);
        elf.close();
        // Sorts after the four rejected libraries, so its loading shows that a rejected one does
        // not stop the scan.
        Place(dir, "nameonly", QStringLiteral("e_nameonly.so"));

        QCOMPARE(LoadPlugins(dir.path(), Plugins()), 1); // only the one that exports PluginName alone
        const auto &requests = m_prompt.Requests();
        QCOMPARE(requests.size(), std::size_t(4));
        for (const auto &r : requests)
            QCOMPARE(r.caption, kCaption);
        QCOMPARE(requests[0].text, QStringLiteral("Not an Scrib DLL: ") + notPlugin);
        QVERIFY2(requests[1].text.contains(badSdk) && requests[1].text.contains("999"), qPrintable(requests[1].text));
        QVERIFY2(requests[2].text.contains(text), qPrintable(requests[2].text));
        QVERIFY2(requests[3].text.contains(foreign), qPrintable(requests[3].text));

        // The plug-in that only says it is one: no tab, no calls.
        TScribWindow *pane = MakePane();
        QCOMPARE(pane->ExtraTabs().size(), std::size_t(0));
        NotifySearchList(1);
        // Still the four messages from loading: neither building the window nor the broadcast
        // reports the functions this plug-in lacks.
        QCOMPARE(m_prompt.Requests().size(), std::size_t(4));
    }

    void aNullOrOverlongTabNameGivesNoTab()
    {
        QTemporaryDir dir;
        const QString nullTab = Place(dir, "nulltab", QStringLiteral("a.so"));
        const QString hugeTab = Place(dir, "hugetab", QStringLiteral("b.so"));
        QCOMPARE(LoadPlugins(dir.path(), Plugins()), 2); // a null PluginName still marks a plug-in
        TScribWindow *pane = MakePane();
        QCOMPARE(pane->ExtraTabs().size(), std::size_t(0));
        QCOMPARE(LogOf(nullTab), QStringLiteral("name;")); // PluginDialog is not asked
        // Both logs stop after the name, so an overlong name also ends the matter before a dialog
        // is asked for.
        QCOMPARE(LogOf(hugeTab), QStringLiteral("name;"));
        // Only the overlong name is reported; a null name gives no tab and no message.
        QCOMPARE(m_prompt.Requests().size(), std::size_t(1));
        QVERIFY(m_prompt.Requests()[0].text.contains(hugeTab));
        QVERIFY(m_prompt.Requests()[0].text.contains("longer than 255"));
    }

    void everyCodeReachesThePluginWithTheCurrentResultOrNone()
    {
        QTemporaryDir dir;
        const QString path = Place(dir, "alpha", QStringLiteral("alpha.so"));
        QCOMPARE(LoadPlugins(dir.path(), Plugins()), 1);
        MakePane();
        // Sent before any search is current, so the plug-in logs "8:-:-;", with dashes in place of
        // the result.
        NotifySearchList(8);

        m_catalogue->AddPublication("MAG", "Monthly", false);
        auto search = TestCatalogue::SearchEveryPublication();
        // Has to come before the move below, which leaves search empty.
        QCOMPARE(search->ResultCount(), 1);
        SetCurrentSearch(std::move(search));
        NotifySearchList(1);
        NotifySearchList(66);
        // This is the part of an entry after the code, with its closing semicolon, so codes 1 and
        // 66 can share it: "1:" + result, then "66:" + result.
        const QString result = QStringLiteral("MAG:1/A title/\"A title\" (Antennas), Smith, John, W1ABC, MAG, "
                                              "March 1995, pp. 5-7;");
        // The whole log is compared, so a missing, repeated or reordered call fails the test.
        QCOMPARE(LogOf(path), QStringLiteral("name;dialog;create;8:-:-;1:") + result + QStringLiteral("66:") + result);
    }

    void aPluginThatThrowsIsReportedOnceAndNotCalledAgain()
    {
        QTemporaryDir dir;
        const QString path = Place(dir, "thrower", QStringLiteral("thrower.so"));
        QCOMPARE(LoadPlugins(dir.path(), Plugins()), 1);
        NotifySearchList(2);
        NotifySearchList(2);
        QCoreApplication::processEvents(); // the message is shown after the broadcast
        // One entry for two broadcasts: the second no longer reaches the plug-in.
        QCOMPARE(LogOf(path), QStringLiteral("2:-:-;"));
        QCOMPARE(m_prompt.Requests().size(), std::size_t(1));
        QCOMPARE(m_prompt.Requests()[0].caption, kCaption);
        QVERIFY(m_prompt.Requests()[0].text.contains(QStringLiteral("PluginHeadsUpAction failed (test failure)")));
    }

    void thePagesOfPluginsAreReleasedBeforeTheirLibrariesGo()
    {
        QTemporaryDir dir;
        const QString path = Place(dir, "alpha", QStringLiteral("alpha.so"));
        QCOMPARE(LoadPlugins(dir.path(), Plugins()), 1);
        MakePane();
        // Destroying the pages runs code inside the plug-in, so its library must still be loaded
        // at this point.
        m_app.reset(); // the windows go first
        // Read before Clear(), while the instance that kept the log is still there.
        QVERIFY(LogOf(path).endsWith(QStringLiteral("release;")));
        Plugins().Clear();
    }

    void theCitePluginShowsTheCurrentResult()
    {
        QTemporaryDir dir;
        // Copied directly, because Place() only finds the variants in the test plug-in folder.
        QVERIFY(QFile::copy(QStringLiteral(CITE_PLUGIN), dir.filePath(QStringLiteral("cite.so"))));
        QCOMPARE(LoadPlugins(dir.path(), Plugins()), 1);
        TScribWindow *pane = MakePane();
        QCOMPARE(TabTexts(pane).last(), QStringLiteral("Ci&te"));
        // Opens the page while there is no current result; the one fetched below must show the
        // result that arrived in between.
        QVERIFY(pane->SelectChild(pane->ExtraTabs().back().get()));

        m_catalogue->AddPublication("MAG", "Monthly", false);
        auto search = TestCatalogue::SearchEveryPublication();
        QCOMPARE(search->ResultCount(), 1);
        SetCurrentSearch(std::move(search));
        NotifySearchList(1); // the Item tab comes to the front; the Cite page is made again below
        QVERIFY(pane->SelectChild(pane->ExtraTabs().back().get()));
        // Asked for only after the tab is selected again, since a pointer taken earlier would
        // belong to the previous page.
        QWidget *page = pane->ExtraTabs().back()->Dialog()->Window();
        QVERIFY(page);
        QStringList shown;
        // findChildren follows the order of the child widgets, and the indexes below rely on it:
        // citation, RIS, then BibTeX.
        for (auto *edit : page->findChildren<QPlainTextEdit *>())
            shown << edit->toPlainText();
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown[0].startsWith(QStringLiteral("\"A title\" (Antennas), Smith, John")), qPrintable(shown[0]));
        // toPlainText() returns bare LF line ends, so CR LF can only be checked on the clipboard.
        QVERIFY2(shown[1].contains(QStringLiteral("TI  - A title\nAU  - Smith, John\nT2  - Monthly\n")),
            qPrintable(shown[1]));
        QVERIFY2(shown[2].startsWith(QStringLiteral("@article{MAG1995-1,\n")), qPrintable(shown[2]));

        // Copy puts the RIS text on the clipboard with its CR LF line ends.
        QPushButton *copyRis = nullptr;
        for (auto *button : page->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Copy &RIS"))
                copyRis = button;
        // The pointer is still null if no button has exactly this text, so it is tested before it
        // is used.
        QVERIFY(copyRis && copyRis->isEnabled());
        copyRis->click();
        QVERIFY2(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("TY  - MGZN\r\nTI  - A title\r\n")),
            qPrintable(QGuiApplication::clipboard()->text()));
    }

private:
    // Builds the main window without showing it. m_app owns the pane, so the returned pointer is
    // good only until m_app is reset. Plug-ins must be loaded before this call.
    TScribWindow *MakePane()
    {
        m_app = std::make_unique<TScribApp>(m_registry);
        m_app->InitMainWindow();
        return m_app->Pane();
    }
};

QTEST_MAIN(PluginTest)
#include "plugin_test.moc"
