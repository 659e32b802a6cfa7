#include "arg_parser.h"
#include "commands.h"
#include "disc_image_writer.h"
#include "sample_archive.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

int RunSample(CommandArgs args)
{
    ArgParser p("Usage: scrib-tool sample --out DIR [--images]\n"
                "Writes the sample archive: DIR/db (master files and w2r.bin), DIR/discs/<LABEL>/...\n"
                "(page images) and DIR/config/machine.ini (every sample disc owned).\n"
                "--images also writes each disc as an ISO 9660 image, DIR/images/<LABEL>.iso (with\n"
                "xorriso), so the archive can be tried with its discs as image files only\n"
                "(SCRIB_DISCS_DIR=DIR/images).\n");
    p.Value("out");
    p.Flag("images");
    p.Parse(args);
    if (p.HelpRequested()) {
        std::fputs(p.Usage().c_str(), stdout);
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    const SampleSummary s = WriteSampleArchive(p.Require("out"));
    int images = 0;
    if (p.Has("images")) {
        const std::filesystem::path out = p.Require("out");
        std::filesystem::create_directories(out / "images");
        for (const auto &disc : std::filesystem::directory_iterator(out / "discs")) {
            if (!disc.is_directory())
                continue;
            const std::string label = disc.path().filename().string();
            // Written beside, then moved into place, so an interrupted run leaves no half image.
            const std::filesystem::path image = out / "images" / (label + ".iso");
            const std::filesystem::path part = out / "images" / (label + ".iso.part");
            WriteDiscImage(disc.path().string(), label, part.string());
            std::filesystem::rename(part, image);
            ++images;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%d publications, %d records, %d page images (%d JPEG, %.1f MB), %d disc images in %.1f s\n",
        s.publications, s.records, s.pages, s.jpegPages, double(s.imageBytes) / 1e6, images, took.count());
    return 0;
}
