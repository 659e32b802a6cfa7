// Writes the seed corpus of the disc image fuzz target: small images made with xorriso (Rock
// Ridge only, Rock Ridge and Joliet, nested folders) and with genisoimage (a UDF/ISO 9660 bridge
// and a UDF-only image, so the UDF walk is fuzzed too). Without the tools there are no seeds of
// their kind.
//
//   disc_image_seeds CORPUS_DIR

#include "disc_image_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: disc_image_seeds CORPUS_DIR\n");
        return 1;
    }
    const fs::path corpus = argv[1];
    fs::create_directories(corpus);
    const fs::path tree = fs::temp_directory_path() / "scrib-disc-seed-tree";
    fs::remove_all(tree);
    fs::create_directories(tree / "MAG/95");
    fs::create_directories(tree / "A/B/C/D");
    std::ofstream(tree / "MAG/95/0001.TIF") << "II*\0 page";
    std::ofstream(tree / "MAG/95/0002.jpg") << "\xff\xd8\xff jpeg";
    std::ofstream(tree / "A/B/C/D/deep.txt") << "deep";
    std::ofstream(tree / "README.TXT") << "hello";
    if (DiscImageWriterAvailable()) {
        WriteDiscImage(tree.string(), "MAG_1995", (corpus / "rock_ridge.iso").string(), false);
        WriteDiscImage(tree.string(), "MAG_1995", (corpus / "joliet.iso").string(), true);
    } else {
        std::fprintf(stderr, "xorriso not installed: no ISO 9660 seeds\n");
    }
    if (UdfImageWriterAvailable()) {
        WriteUdfDiscImage(tree.string(), "MAG_1995", (corpus / "udf_bridge.iso").string(), UdfImage::Bridge);
        WriteUdfDiscImage(tree.string(), "MAG_1995", (corpus / "udf_only.iso").string(), UdfImage::UdfOnly);
    } else {
        std::fprintf(stderr, "genisoimage not installed: no UDF seeds\n");
    }
    fs::remove_all(tree);
    return 0;
}
