/*
 * Builds a small archive on disk and in the process-wide catalogue, and runs searches over it for
 * the tests. The constructor writes the master file into a temporary directory and registers its
 * publication; each search is then made current and announced with one broadcast. Catalogue,
 * database directory and current search are shared by the whole process, so two archives cannot be
 * alive at once, and the destructor empties all three.
 */
#include "results_fixture.h"

#include "catalogue.h"
#include "current_results.h"
#include "database_directory.h"
#include "master_writer.h"
#include "rec_search.h"

std::vector<RecordSpec> ResultsArchive::Records()
{
    return {
        { 1, 1995, 3, "45", "48", "Simple Dipoles", "Technical", "Smith", "John", "K1ABC", "" },
        { 2, 1994, 12, "12", "", "A \"Quoted\" Title", "", "Brown", "", "", "" },
        { 3, 1995, 1, "7", "7", "", "The Beginner", "", "John", "W9XYZ", "" },
        { 4, 1996, 5, "20", "23", "Zed Loops", "Technical", "Adams", "Mary", "", "" },
    };
}

ResultsArchive::ResultsArchive()
    : ResultsArchive(Records())
{
}

ResultsArchive::ResultsArchive(const std::vector<RecordSpec> &records)
{
    ClearCurrentResults();
    Catalogue::Instance().Clear();
    SetDatabaseDirectory(m_dir.path().toStdString());
    MasterSpec spec;
    spec.shortName = "MAG";
    spec.title = "Monthly Antenna Gazette";
    spec.publisher = "VELD Press";
    spec.disks = { { 1994, "MAG_1994" }, { 1995, "MAG_1995" } };
    spec.columns = { "Technical", "The Beginner" };
    for (const RecordSpec &r : records)
        spec.records.push_back(r.Line());
    WriteFileAtomically(m_dir.filePath(QStringLiteral("MAG.DAT")).toStdString(), BuildMasterFile(spec));
    Publication &pub = Catalogue::Instance().Add("MAG.DAT");
    pub.Enabled = true;
    pub.SetDiskPresent(1994, true);
    pub.SetDiskPresent(1995, true);
}

ResultsArchive::~ResultsArchive()
{
    // The results go first, as their search ran over the catalogue's publications. m_dir removes
    // its files only after this body.
    ClearCurrentResults();
    Catalogue::Instance().Clear();
    SetDatabaseDirectory(std::string());
}

int ResultsArchive::SearchYears(int from, int to)
{
    auto search = std::make_unique<RecSearch>();
    search->SetYear(from);
    search->SetYearTo(to);
    std::vector<Publication *> pubs;
    for (auto &pub : Catalogue::Instance())
        pubs.push_back(pub.get());
    const int count = search->Run(nullptr, &pubs);
    // Made current before the broadcast, so that listeners find the new set. The count was taken
    // earlier because the move leaves search null.
    SetCurrentSearch(std::move(search));
    NotifySearchList(NotifyCode::kNewResultSet);
    return count;
}

void ResultsArchive::SearchNothing()
{
    auto search = std::make_unique<RecSearch>();
    // Older than the records of Records(), whose years run from 1994 to 1996.
    search->SetYear(1800);
    search->SetYearTo(1801);
    std::vector<Publication *> pubs;
    for (auto &pub : Catalogue::Instance())
        pubs.push_back(pub.get());
    search->Run(nullptr, &pubs);
    SetCurrentSearch(std::move(search));
    NotifySearchList(NotifyCode::kNewResultSet);
}
