/*
 * Writes a small archive to disk and opens it through the process-wide Catalogue. The master file
 * and the page images go under the caller's root first; opening then points the database directory
 * there and loads MAG.DAT. Since that state is shared, only one archive can be open at a time.
 */
#include "print_fixture.h"

#include "catalogue.h"
#include "database_directory.h"
#include "publication.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

MasterSpec PrintSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.publisher = "";
    s.disks = { { 1995, "MAG_1995" } };
    // The two C pages take ordinals 1 and 2, so numbered page n is ordinal n + 2: page 5 is
    // ordinal 7.
    s.issues = { { 1995, 1, "MAG", { { 2, 1, 0, "C" }, { 6, 1, 0, "" } } } };
    s.records = {
        RecordSpec { 1, 1995, 1, "2", "2-3, 5", "A Yagi", "", "Smith", "John", "W1ABC", "" }.Line(),
        RecordSpec { 2, 1995, 1, "Cover", "", "On the cover", "", "Brown", "", "", "" }.Line(),
        RecordSpec { 3, 1995, 1, "2", "2, 9", "Lost page", "", "Adams", "", "", "" }.Line(),
    };
    return s;
}

std::string PrintArchive::PagePath(int ordinal) const
{
    char name[32];
    // Ordinal 3 gives MAG/9501003.TIF; disc already ends in a slash.
    std::snprintf(name, sizeof name, "MAG/9501%03d.TIF", ordinal);
    return disc + name;
}

PrintArchive WritePrintArchive(const std::string &root, std::initializer_list<int> skip)
{
    namespace fs = std::filesystem;
    PrintArchive a;
    a.db = root + "/db";
    a.discs = root + "/discs";
    a.disc = a.discs + "/MAG_1995/";
    fs::create_directories(a.db);
    fs::create_directories(a.disc + "MAG");
    std::ofstream(a.db + "/MAG.DAT", std::ios::binary) << BuildMasterFile(PrintSpec());
    for (int ordinal = 1; ordinal <= 8; ++ordinal)
        if (std::find(skip.begin(), skip.end(), ordinal) == skip.end())
            WriteTestPage(a.PagePath(ordinal), kPrintTestPage);
    return a;
}

namespace {

Publication &OpenCatalogue(const PrintArchive &archive)
{
    Catalogue::Instance().Clear();
    SetDatabaseDirectory(archive.db);
    return Catalogue::Instance().Add("MAG.DAT");
}

} // namespace

// The issue is looked up through pub, which must therefore stay declared before it.
OpenedPrintArchive::OpenedPrintArchive(const PrintArchive &archive)
    : pub(OpenCatalogue(archive))
    , issue(pub.FindPart(1995, 1))
{
}

OpenedPrintArchive::~OpenedPrintArchive()
{
    Catalogue::Instance().Clear();
    SetDatabaseDirectory("");
}
