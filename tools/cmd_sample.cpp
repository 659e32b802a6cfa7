#include "arg_parser.h"
#include "commands.h"
#include "sample_archive.h"

#include <chrono>
#include <cstdio>

int RunSample(CommandArgs args)
{
    ArgParser p("Usage: scrib-tool sample --out DIR\n"
                "Writes the sample archive: DIR/db (master files and w2r.bin), DIR/discs/<LABEL>/...\n"
                "(page images) and DIR/config/machine.ini (every sample disc owned).\n");
    p.Value("out");
    p.Parse(args);
    if (p.HelpRequested()) {
        std::fputs(p.Usage().c_str(), stdout);
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    const SampleSummary s = WriteSampleArchive(p.Require("out"));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%d publications, %d records, %d page images (%d JPEG, %.1f MB) in %.1f s\n", s.publications, s.records,
        s.pages, s.jpegPages, double(s.imageBytes) / 1e6, took.count());
    return 0;
}
