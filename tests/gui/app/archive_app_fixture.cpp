/*
 * Sets up a small magazine archive on disk and runs the application on it for GUI tests.
 * WriteDiscs comes before StartApp, which builds the drive list from the volumes it registered.
 * Document, Shown and Enabled go through the application object, so they need StartApp first.
 */
#include "archive_app_fixture.h"

#include "atomic_file.h"
#include "cd_drive_list.h"
#include "current_results.h"
#include "document_window.h"
#include "main_menu.h"
#include "page_text_index.h"
#include "page_word_roots.h"
#include "publication.h"
#include "rec_search.h"
#include "scrib_app.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"
#include "search_list_notify.h"
#include "search_query.h"
#include "test_pages.h"
#include "text_result_set.h"
#include "word_indexer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sstream>

MasterSpec EightPageMagSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.disks = { { 1995, "MAG_1995" } };
    // Directory, months and page count match the files WriteDiscs makes: eight pages each for
    // months 3 and 4.
    s.issues = { { 1995, 3, "MAG/95", { { 8, 1, 0, "" } } }, { 1995, 4, "MAG/95", { { 8, 1, 0, "" } } } };
    s.records = { RecordSpec { 1, 1995, 3, "2", "2-5", "Yagi beam", "", "Smith", "", "", "" }.Line(),
        RecordSpec { 2, 1995, 3, "6", "6-8", "Quad loops", "", "Jones", "", "", "" }.Line(),
        RecordSpec { 3, 1995, 4, "3", "3", "Dipole notes", "", "Brown", "", "", "" }.Line() };
    return s;
}

StoredPage WordsDownThePage(int month, int ordinal, int width, int height, const std::string &text)
{
    PageText page;
    page.key = { 1995, month, ordinal };
    page.width = width;
    page.height = height;
    page.source = { 1000 + ordinal, 1700000000 };
    std::istringstream in(text);
    std::string word;
    // Words are split at whitespace and placed 60 apart, so the third one starts at 40 + 2 * 60 =
    // 160. Nothing checks this against the page height, so a long text needs a tall page.
    for (int i = 0; in >> word; ++i)
        page.words.push_back({ word, { 40, 40 + i * 60, 120, 30 }, 95 });
    return StorePage(page);
}

bool ArchiveAppFixture::WriteDiscs(int width, int height)
{
    TestPageSpec spec;
    spec.width = width;
    spec.height = height;
    if (!QDir(m_discs.path()).mkpath("MAG_1995/MAG/95"))
        return false;
    // Month and page number are zero-padded to two and three digits: month 3, page 1 becomes
    // 9503001.TIF.
    for (int month : { 3, 4 })
        for (int n = 1; n <= 8; ++n)
            WriteTestPage(QStringLiteral("%1/MAG_1995/MAG/95/95%2%3.TIF")
                              .arg(m_discs.path())
                              .arg(month, 2, 10, QLatin1Char('0'))
                              .arg(n, 3, 10, QLatin1Char('0'))
                              .toStdString(),
                spec);
    const QString root = m_discs.path() + "/MAG_1995/";
    m_volumes.cdRoots = { root };
    m_volumes.labels[root] = "MAG_1995";
    return true;
}

TSDIDecFrame *ArchiveAppFixture::StartApp(const MasterSpec &spec, const std::vector<StoredPage> &pages)
{
    SetUpProgram();
    std::vector<MasterSpec> specs { spec };
    const QString db = m_catalogue->Path();
    WriteFileAtomically(QDir(db).filePath("w2r.bin").toStdString(), IndexCatalogues(specs));
    m_mag = &m_catalogue->AddPublication(specs.front());
    m_mag->SetDiskPresent(1995, true);
    PageWordRoots roots;
    // The index name is fixed to MAG.DAT whatever the spec, so text pages belong with a spec for
    // that magazine.
    WritePageTextIndex(PageTextIndexPath(db.toStdString(), "MAG.DAT"), pages, roots);
    BuildCdDriveList(m_registry, m_volumes);
    // The catalogue, text index and drive list are written before the application is constructed
    // from the same registry and volumes.
    m_app = std::make_unique<TScribApp>(m_registry, &m_volumes);
    return m_app->InitMainWindow();
}

DocumentWindow *ArchiveAppFixture::Document() const
{
    return m_app->Pane()->Document();
}

QString ArchiveAppFixture::Shown() const
{
    return QFileInfo(Document()->FileName()).fileName();
}

bool ArchiveAppFixture::Enabled(int command)
{
    // The enabled state is read after the View menu is updated; a command in another menu is
    // reported as it stands.
    m_app->UpdatePopup(m_app->Menu()->ViewMenu());
    return m_app->Menu()->Action(command)->isEnabled();
}

void ArchiveAppFixture::SearchText(const std::string &text)
{
    const SearchFormInput input;
    std::unique_ptr<RecSearch> query = BuildSearchQuery(input);
    TextResultSet found = RunTextResultSet(*query, text, input, EnabledPublications(), false);
    // A failed QVERIFY returns from this function only, leaving the current search unchanged while
    // the calling test runs on.
    QVERIFY(found.count > 0);
    SetCurrentSearch(std::move(query), std::move(found.hits), text);
    // Sent last, so that listeners find the new query and hits already in place.
    NotifySearchList(NotifyCode::kNewResultSet);
}
