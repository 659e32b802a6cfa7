/*
 * Builds small databases for tests and registers them in the shared Catalogue. A spec becomes
 * bytes through BuildMasterFile, the bytes go into the test's temporary directory, and the
 * Catalogue adds the file by its bare name, which relies on SetUp having set the database
 * directory first. The Catalogue and that directory setting outlive a single test, so both are
 * reset before and after each one.
 */
#include "db_fixture.h"

#include "catalogue.h"
#include "database_directory.h"

std::string RecordLine(int number, int year, int month, const std::string &start, const std::string &pages,
    const std::string &title, const std::string &column, const std::string &last, const std::string &first,
    const std::string &call, const std::string &keywords)
{
    return RecordSpec { number, year, month, start, pages, title, column, last, first, call, keywords }.Line();
}

MasterSpec SmallSpec()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.publisher = "VELD Press";
    s.disks = { { 1994, "MAG_1994" }, { 1995, "MAG_1995" } };
    s.issues = {
        { 1995, 1, "MAG\\95", { { 4, 1, 0, "C" }, { 40, 1, 0, "" } } },
        { 1995, 2, "MAG\\95", { { 1, 0, 0, "Cover" }, { 30, 1, 0, "" } } },
        { 1994, 12, "/MAG/94", { { 36, 1, 0, "" } } },
    };
    s.columns = { "Technical Topics", "The Beginner" };
    // The records mix numbered pages with labels such as "C2", leave some fields empty, and give
    // one call in two cases (w1abc and W1ABC).
    s.records = {
        RecordLine(
            1, 1995, 1, "45", "48", "A Yagi for Two Meters", "Technical Topics", "Smith", "John", "w1abc", "antenna"),
        RecordLine(2, 1995, 2, "Cover", "", "On the cover", "", "brown", "", "K9XYZ/4"),
        RecordLine(3, 1994, 12, "C2", "C3", "", "The Beginner", "Adams", "Mary", "VE3ABC"),
        RecordLine(4, 1995, 1, "12", "12-14, 20", "Grounding basics", "", "Smith", "Alan", "W1ABC"),
    };
    return s;
}

void DatabaseTest::SetUp()
{
    Catalogue::Instance().Clear();
    SetDatabaseDirectory(dir.Path());
}

void DatabaseTest::TearDown()
{
    // The temporary directory still exists here, because the dir member is destroyed after
    // TearDown.
    Catalogue::Instance().Clear();
    SetDatabaseDirectory("");
}

Publication &DatabaseTest::AddPublication(const std::string &fileName, const std::string &bytes)
{
    dir.Write(fileName, bytes);
    return Catalogue::Instance().Add(fileName);
}

Publication &DatabaseTest::AddPublication(const std::string &fileName, const MasterSpec &spec)
{
    return AddPublication(fileName, BuildMasterFile(spec));
}
