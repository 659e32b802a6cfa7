// Writes the seed corpus of the master-file fuzzer: small master files made by the writer.

#include "master_writer.h"
#include "xmsg.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string Record(int n, int year, int month, const char *start, const char *pages, const char *title,
    const char *column, const char *last, const char *first, const char *call)
{
    // The fields are filled by position, so the argument order must follow RecordSpec's. Every
    // record ends with the same "antenna".
    return RecordSpec { n, year, month, start, pages, title, column, last, first, call, "antenna" }.Line();
}

// Returned by value, so main can alter one seed's spec without touching the next.
MasterSpec Base()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.publisher = "VELD";
    s.disks = { { 1994, "MAG_1994" }, { 1995, "MAG_1995" } };
    s.issues = { { 1995, 1, "MAG\\95", { { 4, 1, 0, "C" }, { 40, 1, 0, "" } } },
        { 1995, 2, "MAG", { { 1, 0, 0, "Cover" }, { 20, 1, 0, "" }, { 2, 21, 100, "" } } },
        { 1890, 5, "OLD", { { 3, 1, 0, "" } } } };
    s.columns = { "Technical Topics", "The Beginner" };
    // The records are deliberately uneven: the second leaves pages, title, column and first name
    // empty, and the third starts at the non-numeric "C2". Non-empty columns repeat strings from
    // s.columns.
    s.records = { Record(1, 1995, 1, "45", "45-48, 52", "A Yagi", "Technical Topics", "Smith", "John", "W1ABC"),
        Record(2, 1995, 2, "Cover", "", "", "", "Brown", "", "K9XYZ/4"),
        Record(3, 1995, 1, "C2", "C3", "Covers", "The Beginner", "Adams", "Mary", "ve3abc") };
    // These counts agree with the word index below: ANTENNA appears there twice and YAGI once.
    // Change both together.
    s.frequencies = { { 2, "ANTENNA" }, { 1, "YAGI" } };
    s.wordIndex = { { 0, "YAGI" }, { 0, "ANTENNA" }, { 1, "ANTENNA" } };
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: master_file_seeds CORPUS_DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    try {
        MasterSpec v2 = Base();
        WriteFileAtomically(dir + "/v2.dat", BuildMasterFile(v2));
        MasterSpec v1 = Base();
        v1.version = 1;
        WriteFileAtomically(dir + "/v1.dat", BuildMasterFile(v1));
        MasterSpec all = Base();
        // Replaces both yearly discs with one entry for year 0, while the issues keep their years
        // 1995 and 1890.
        all.disks = { { 0, "MAG_ALL" } };
        WriteFileAtomically(dir + "/all-years.dat", BuildMasterFile(all));
        // Starts from a default MasterSpec instead of Base, so nothing but the short name is set.
        MasterSpec empty;
        empty.shortName = "E";
        WriteFileAtomically(dir + "/empty.dat", BuildMasterFile(empty));
    } catch (const xmsg &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
