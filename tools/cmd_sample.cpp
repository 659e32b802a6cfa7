/*
 * Writes the sample archive and, on request, packs each of its disc folders into an image file.
 * The images are made from the folders that WriteSampleArchive has just put under discs, so that
 * step must come first. Each image is written under an AtomicFile and committed on its own: a
 * failure part way ends the run but leaves the images already committed.
 */
#include "arg_parser.h"
#include "atomic_file.h"
#include "commands.h"
#include "disc_image_writer.h"
#include "sample_archive.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

int RunSample(CommandArgs args)
{
    ArgParser p("Usage: scrib-tool sample --out DIR [--images [--udf]]\n"
                "Writes the sample archive: DIR/db (master files and w2r.bin), DIR/discs/<LABEL>/...\n"
                "(page images) and DIR/config/machine.ini (every sample disc owned).\n"
                "--images also writes each disc as an ISO 9660 image, DIR/images/<LABEL>.iso (with\n"
                "xorriso), so the archive can be tried with its discs as image files only\n"
                "(SCRIB_DISCS_DIR=DIR/images). With --udf the images are UDF only (with genisoimage),\n"
                "as a disc written UDF is.\n");
    p.Path("out");
    p.Flag("images");
    p.Flag("udf");
    if (p.ParseOrPrintHelp(args))
        return 0;
    // --udf only chooses the kind of image, so alone it would have no effect; it is refused before
    // anything is written.
    if (p.Has("udf") && !p.Has("images"))
        throw ArgError("--udf needs --images");
    const auto start = std::chrono::steady_clock::now();
    const SampleSummary s = WriteSampleArchive(p.Require("out"));
    int images = 0;
    if (p.Has("images")) {
        const std::filesystem::path out = p.Require("out");
        // An images folder left by an earlier run is no error here.
        std::filesystem::create_directories(out / "images");
        for (const auto &disc : std::filesystem::directory_iterator(out / "discs")) {
            if (!disc.is_directory())
                continue;
            // The folder's name serves twice, as the disc's label and as the name of the image:
            // discs/ABC becomes images/ABC.iso with the label ABC.
            const std::string label = disc.path().filename().string();
            // Through an AtomicFile as every file the tools write: no half image, no planted link
            // followed, nothing but a regular file replaced.
            AtomicFile image((out / "images" / (label + ".iso")).string());
            if (p.Has("udf"))
                WriteUdfDiscImage(disc.path().string(), label, image.Descriptor(), image.Path(), UdfImage::UdfOnly);
            else
                WriteDiscImage(disc.path().string(), label, image.Descriptor(), image.Path());
            // Reached only when the writer has not thrown, so the image count below covers
            // finished images only.
            image.Commit();
            ++images;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%d publications, %d records, %d page images (%d JPEG, %.1f MB), %d disc images in %.1f s\n",
        s.publications, s.records, s.pages, s.jpegPages, double(s.imageBytes) / 1e6, images, took.count());
    return 0;
}
