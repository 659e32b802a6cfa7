/*
 * Sets up and takes down the program-wide state that the widget tests run against. That state sits
 * in globals such as the catalogue, the database directory and the installed help and prompt, so
 * set-up begins with the same reset that teardown uses. AppFixture owns the catalogue and the
 * application object and decides the order in which they go. FrameFixture adds the main frame, and
 * its accessors work only once an application object exists, which Make creates.
 */
#include "shell_fixture.h"

#include "command_ids.h"
#include "main_menu.h"
#include "plugin.h"
#include "scrib_app.h"
#include "view_command.h"

#include "browse_tree.h"
#include "catalogue.h"
#include "cd_drive_list.h"
#include "current_results.h"
#include "database_directory.h"
#include "master_writer.h"
#include "page.h"
#include "prompt.h"
#include "rec_search.h"
#include "result_window.h"
#include "words_file.h"

#include <QFile>

TestCatalogue::TestCatalogue()
{
    Catalogue::Instance().Clear();
    SetDatabaseDirectory(m_dir.path().toStdString());
}

TestCatalogue::~TestCatalogue()
{
    Catalogue::Instance().Clear();
    SetDatabaseDirectory(std::string());
}

void TestCatalogue::AddPublication(const std::string &shortName, const std::string &title, bool withHelpFile)
{
    MasterSpec spec;
    spec.shortName = shortName;
    spec.title = title;
    spec.publisher = "VELD Press";
    spec.disks = { { 1995, shortName + "_1995" } };
    spec.issues = { { 1995, 3, shortName + "\\95", { { 20, 1, 0, "" } } } };
    spec.columns = { "Antennas" };
    // The 1995, 3 and "Antennas" repeat the issue and column declared above, and the year falls in
    // the 1990-2000 that SearchEveryPublication covers.
    spec.records = { RecordSpec { 1, 1995, 3, "5", "7", "A title", "Antennas", "Smith", "John", "W1ABC", "" }.Line() };
    const std::string file = shortName + ".DAT";
    WriteFileAtomically(m_dir.filePath(QString::fromStdString(file)).toStdString(), BuildMasterFile(spec));
    Catalogue::Instance().Add(file).Enabled = true;
    if (withHelpFile) {
        QFile help(m_dir.filePath(QString::fromStdString(shortName) + QStringLiteral(".html")));
        if (help.open(QIODevice::WriteOnly))
            help.write("<html><body>About</body></html>");
    }
}

Publication &TestCatalogue::AddPublication(const MasterSpec &spec)
{
    const std::string file = spec.shortName + ".DAT";
    WriteFileAtomically(m_dir.filePath(QString::fromStdString(file)).toStdString(), BuildMasterFile(spec));
    Publication &pub = Catalogue::Instance().Add(file);
    pub.Enabled = true;
    return pub;
}

std::unique_ptr<RecSearch> TestCatalogue::SearchEveryPublication()
{
    // Borrowed pointers: the catalogue keeps ownership of the publications.
    std::vector<Publication *> pubs;
    for (auto &p : Catalogue::Instance())
        pubs.push_back(p.get());
    auto search = std::make_unique<RecSearch>();
    search->SetYear(1990);
    search->SetYearTo(2000);
    search->Run(nullptr, &pubs);
    return search;
}

void ResetProgramState()
{
    ResultWindow::CloseOpen();
    ClearCurrentResults();
    ResetWordIndexState();
    BrowseRequest() = {};
    BrowseSelection() = {};
    Plugins().Clear();
    CurrentPage.reset();
    CdDrives() = CdDriveList();
    SetViewCommand(Cmd::DefaultViewCommand);
    SetAppHelp(nullptr);
    SetAppPrompt(nullptr);
}

AppFixture::AppFixture() = default;

AppFixture::~AppFixture()
{
    // Covers a test class without a cleanup(); after one, it finds the pointers already empty. The
    // installed help and prompt are members of this object, so they must be uninstalled before it
    // goes.
    TearDownProgram();
}

void AppFixture::SetUpProgram()
{
    ResetProgramState();
    // Any earlier catalogue must be gone by now. The assignment builds the new one first, and the
    // old one's destructor would then clear the directory just set.
    m_catalogue = std::make_unique<TestCatalogue>();
    m_registry = MemoryRegistry();
    m_help.calls.clear();
    m_prompt.Clear();
    SetAppHelp(&m_help);
    SetAppPrompt(&m_prompt);
}

void AppFixture::TearDownProgram()
{
    // Closed while the application is there: the results window saves its placement through it.
    ResultWindow::CloseOpen();
    m_app.reset();
    ResetProgramState();
    // Last, because searches are given pointers to its publications.
    m_catalogue.reset();
}

TSDIDecFrame *FrameFixture::Make()
{
    m_app = std::make_unique<TScribApp>(m_registry);
    return m_app->InitMainWindow();
}

ScribToolbar *FrameFixture::Toolbar() const
{
    return m_app->Toolbar();
}

QAction *FrameFixture::Item(int id) const
{
    return m_app->Menu()->Action(id);
}

QMenu *FrameFixture::Popup(int index) const
{
    return m_app->Menu()->Popups().at(index);
}
