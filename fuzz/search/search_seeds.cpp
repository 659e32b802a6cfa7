// Writes the seed corpus of the search fuzzer: w2r.bin and a master file made by the indexer
// and the writer, in both table modes.

#include "search_input.h"

#include "master_writer.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Builds one record line from the fields that differ between the seeds. The pages are fixed at 45
// and 48, and the text between title and last name stays empty. RecordSpec is filled by position,
// so the order here must follow its members.
std::string Record(int n, int year, int month, const char *title, const char *last, const char *first, const char *call,
    const char *keywords)
{
    return RecordSpec { n, year, month, "45", "48", title, "", last, first, call, keywords }.Line();
}

// The records line up with the fuzzer's queries: 1990 to 1995 in month 3, last names beginning
// with "Sm", the call sign W1ABC, and words around antenna, Yagi and beam.
MasterSpec Base()
{
    MasterSpec s;
    s.shortName = "MAG";
    s.title = "Monthly Antenna Gazette";
    s.disks = { { 1995, "MAG_1995" } };
    s.columns = { "Antennas" };
    s.records = { Record(1, 1995, 3, "A Yagi antenna for the beginner", "Smith", "John", "W1ABC", "beam"),
        Record(2, 1994, 3, "Antennas of the internationalisations", "Smyth", "Jim", "W1ABC/4", ""),
        Record(3, 1990, 3, "Beam antennae", "Adams", "", "Q1ABC", "yagi wire") };
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: search_seeds CORPUS_DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    try {
        std::vector<MasterSpec> specs = { Base() };
        const std::string w2r = IndexCatalogues(specs);
        const std::string master = BuildMasterFile(specs[0]);
        WriteFileAtomically(dir + "/memory.bin", JoinSearchInput(w2r, master, false));
        WriteFileAtomically(dir + "/file.bin", JoinSearchInput(w2r, master, true));
        // Enough records that the walks of "antenna" and of the full range of years are shared
        // out among the worker threads.
        std::vector<MasterSpec> many = { Base() };
        for (int n = 4; n < 900; ++n)
            many[0].records.push_back(Record(n, 1990 + n % 6, 1 + n % 12,
                n % 3 ? "An antenna for the beginner" : "Yagi antennas and the beam", "Smith", "", "W1ABC", ""));
        const std::string manyW2r = IndexCatalogues(many);
        WriteFileAtomically(dir + "/many.bin", JoinSearchInput(manyW2r, BuildMasterFile(many[0]), false));
        std::vector<MasterSpec> none = { MasterSpec {} };
        none[0].shortName = "E";
        const std::string emptyW2r = IndexCatalogues(none, {});
        WriteFileAtomically(dir + "/empty.bin", JoinSearchInput(emptyW2r, BuildMasterFile(none[0]), false));
    } catch (const xmsg &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
