// A program that finds a disc through DiscFinder and nothing else, for the test that such a
// program loads no Qt library: prints each drive, the root of LABEL, and the Qt libraries
// mapped into the process at the end.

#include "disc_finder.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: disc_finder_probe CONFIG_DIR DISCS_DIR LABEL\n");
        return 2;
    }
    DiscFinderOptions options;
    options.configDir = argv[1];
    options.discsDir = argv[2];
    const DiscFinder finder(options);
    for (const std::string &drive : finder.Drives())
        std::printf("drive %s\n", drive.c_str());
    std::printf("found %s\n", finder.FindDisc(argv[3]).value_or("none").c_str());
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libQt6") != std::string::npos)
            std::printf("mapped %s\n", line.substr(line.rfind(' ') + 1).c_str());
    }
    return 0;
}
