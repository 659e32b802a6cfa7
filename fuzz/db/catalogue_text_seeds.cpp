// Writes the seed corpus of the catalogue text fuzzer: catalogues written by the catalogue
// text writer, with discs, issues, page sequences, columns and records.

#include "catalogue_text.h"
#include "master_writer.h"
#include "xmsg.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Builds two MasterSpec values in memory and saves each as catalogue text. An xmsg thrown on the
// way ends the run with exit code 1, and a failure at the second catalogue leaves the first file
// in place.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: catalogue_text_seeds CORPUS_DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    // An existing directory is no error here, so the seeds can be written again into the same
    // corpus.
    std::filesystem::create_directories(dir);
    try {
        MasterSpec s;
        s.shortName = "MAG";
        s.title = "Monthly Antenna Gazette";
        s.publisher = "Marlow Publishing Co.";
        s.disks = { { 1995, "MAG_1995" }, { 1996, "MAG_1996" } };
        // Years tie the parts together: issue 1 of 1995 has a disc above and record 1 below.
        s.issues = { { 1995, 1, "MAG/95/01", { { 4, 1, 0, "C" }, { 20, 1, 0, "" } } },
            { 1996, 2, "MAG/96/02", { { 24, 1, 0, "" } } } };
        s.columns = { "Antennas", "Circuits" };
        // The texts hold commas, double quotes, an apostrophe and empty fields, which the text
        // form has to carry.
        s.records = { RecordSpec { 1, 1995, 1, "3", "3-5, 8", "A Yagi antenna for the beginner", "Antennas", "Smith",
                          "John", "W1ABC", "beam" }
                          .Line(),
            RecordSpec { 2, 1996, 2, "C2", "", "Heat sinks, \"cool\" and simple", "Circuits", "O'Brien", "", "", "" }
                .Line() };
        WriteFileAtomically(dir + "/two_years.txt", FormatCatalogueText(s, "MAG.DAT"));
        // The sparse case: no issues, columns or records, and a single disc with year 0.
        MasterSpec one;
        one.version = 1;
        one.shortName = "E";
        one.disks = { { 0, "E_ALL" } };
        WriteFileAtomically(dir + "/empty_v1.txt", FormatCatalogueText(one, "E.DAT"));
    } catch (const xmsg &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
