// scrib-tool: the command-line face of Scrib's core (build, inspect, search, render, sample).
//
// The commands that read the database run in this process, which loads no graphics library.
// The ones that need one are programs of their own beside it, started in its place: render
// (scrib-tool-render: the imaging and PNG libraries), sample (scrib-tool-sample: the sample
// pages are drawn with QtGui) and print (scrib-tool-print: the page readers and the printout's
// own PDF writer, QtCore for the drives). Each of those also runs on its own with the same arguments.

#include "commands.h"
#include "scrib_version.h"
#include "tool_main.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct Command {
    std::string_view name;
    int (*run)(CommandArgs); ///< null: `program` runs the command
    const char *program;
    std::string_view summary;
};

constexpr Command kCommands[] = {
    { "info", RunInfo, nullptr, "dump master files: header, disks, issues, columns, index sizes" },
    { "resolve", RunResolve, nullptr, "map a page label or ordinal of an issue to its image file" },
    { "mkdb", RunMkdb, nullptr, "build master files and w2r.bin from plain-text catalogues" },
    { "sample", nullptr, "scrib-tool-sample", "write the sample archive (database, disc folders, config)" },
    { "search", RunSearch, nullptr, "run a catalogue query as the Search tab builds it" },
    { "render", nullptr, "scrib-tool-render", "render a page image file to PNG as the viewer shows it" },
    { "print", nullptr, "scrib-tool-print", "print pages of an issue to a PDF file as the viewer prints them" },
    { "ocr", nullptr, "scrib-tool-ocr", "recognise page images into the page-text index of each publication" },
    { "text", RunText, nullptr, "write the recognised text of pages as ALTO 4 and plain text, from the index" },
};

void PrintUsage(std::FILE *out)
{
    std::fprintf(
        out, "Usage: scrib-tool COMMAND [OPTIONS]   (scrib-tool COMMAND --help for its options)\n\nCommands:\n");
    for (const auto &c : kCommands)
        std::fprintf(out, "  %-8.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
            static_cast<int>(c.summary.size()), c.summary.data());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    const std::string_view name = argv[1];
    if (name == "--version") {
        std::printf("%s\n", ScribVersionLine().c_str());
        return 0;
    }
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    const CommandArgs args(argv + 2, static_cast<std::size_t>(argc - 2));
    for (const auto &c : kCommands) {
        if (c.name != name)
            continue;
        if (c.run)
            return RunToolCommand(c.run, args);
        try {
            ExecProgramBeside(c.program, args);
        } catch (const std::exception &e) {
            PrintToolError(e.what());
            return 1;
        }
    }
    PrintToolError("unknown command " + std::string(name) + " (see scrib-tool --help)");
    return 1;
}
