#include "sample_archive.h"

#include <filesystem>

// Placeholder: creates the folders only, until the sample generator lands.
SampleSummary WriteSampleArchive(const std::string &outDir)
{
    std::filesystem::create_directories(outDir + "/db");
    std::filesystem::create_directories(outDir + "/discs");
    std::filesystem::create_directories(outDir + "/config");
    return {};
}
