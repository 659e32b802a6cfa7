// scrib-tool: the command-line face of Scrib's core (build, inspect, search, render, sample).

#include "arg_parser.h"
#include "commands.h"
#include "scrib_version.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

namespace {

struct Command {
    std::string_view name;
    int (*run)(CommandArgs);
    std::string_view summary;
};

constexpr Command kCommands[] = {
    { "info", RunInfo, "dump master files: header, disks, issues, columns, index sizes" },
    { "resolve", RunResolve, "map a page label or ordinal of an issue to its image file" },
    { "mkdb", RunMkdb, "build master files and w2r.bin from plain-text catalogues" },
    { "sample", RunSample, "write the sample archive (database, disc folders, config)" },
    { "search", RunSearch, "run a catalogue query as the Search tab builds it" },
    { "render", RunRender, "render a page image file to PNG as the viewer shows it" },
    { "ocr", RunOcr, "recognise page images into the page-text index of each publication" },
};

void PrintUsage(std::FILE *out)
{
    std::fprintf(
        out, "Usage: scrib-tool COMMAND [OPTIONS]   (scrib-tool COMMAND --help for its options)\n\nCommands:\n");
    for (const auto &c : kCommands)
        std::fprintf(
            out, "  %-8.*s %.*s\n", int(c.name.size()), c.name.data(), int(c.summary.size()), c.summary.data());
}

// One line only: cut a multi-line error text at its first line end.
void PrintError(std::string_view text)
{
    auto cut = text.find_first_of("\r\n");
    if (cut != std::string_view::npos)
        text = text.substr(0, cut);
    std::fprintf(stderr, "scrib-tool: %.*s\n", int(text.size()), text.data());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    std::string_view name = argv[1];
    if (name == "--version") {
        std::printf("%s\n", ScribVersionLine().c_str());
        return 0;
    }
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    for (const auto &c : kCommands) {
        if (c.name != name)
            continue;
        try {
            return c.run(CommandArgs(argv + 2, static_cast<std::size_t>(argc - 2)));
        } catch (const std::exception &e) {
            PrintError(e.what());
            return 1;
        }
    }
    PrintError("unknown command " + std::string(name) + " (see scrib-tool --help)");
    return 1;
}
