/*
 * Implements the info command, which sorts PATH into one of three cases: a disc image, a database
 * directory or a single master file. The last two fill the shared Catalogue and then print each
 * publication in it. An image is listed through a separately loaded module, and its label is
 * matched against the catalogue's disk labels only when a database is given.
 */
#include "arg_parser.h"
#include "catalogue.h"
#include "chosen_publications.h"
#include "commands.h"
#include "database_directory.h"
#include "disc_image.h"
#include "tool_disc_image.h"
#include "tool_module.h"
#include "xmsg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

void PrintPublication(Publication &pub)
{
    MasterFile &f = pub.Master();
    f.EnsureOpen();
    std::printf("%s\n", f.Path().c_str());
    std::printf("  version        %d\n", f.Version());
    std::printf("  short name     %s\n", pub.ShortName().c_str());
    std::printf("  title          %s\n", pub.Title().c_str());
    std::printf("  publisher      %s\n", pub.Publisher().c_str());
    std::printf("  sections       contents %d, frequency %d, columns %d, records %d,\n"
                "                 author index %d, call-sign index %d, date index %d, word index %d\n",
        f.ContentsOffset(), f.FrequencyOffset(), f.ColumnsOffset(), f.RecordsOffset(), f.AuthorIndexOffset(),
        f.CallSignIndexOffset(), f.DateIndexOffset(), f.WordIndexOffset());

    std::printf("  disks\n");
    // Year 0 asks for the label that covers all years. Only when it is absent or empty are the
    // single years listed, and years without a label are left out.
    if (auto all = pub.DiskLabel(0); all && !all->empty())
        std::printf("    all   %s\n", all->c_str());
    else
        for (std::int32_t y = Publication::kFirstYear; y <= Publication::kLastYear; ++y)
            if (auto label = pub.DiskLabel(y))
                std::printf("    %d  %s\n", y, label->c_str());

    std::printf("  issues         %zu\n", pub.Parts().size());
    for (const auto &part : pub.Parts()) {
        std::printf(
            "    %d %2d  %s  (%d pages)\n", part->Year(), part->Month(), part->Pattern().c_str(), part->PageCount());
        for (const auto &s : part->Sequences())
            std::printf("      count %d, prefix \"%s\", first label %d, first ordinal %d, first file %d\n", s.count,
                s.prefix.c_str(), s.firstLabelNumber, s.firstOrdinal, s.firstFileNumber);
    }

    std::printf("  columns\n");
    Catalogue &cat = Catalogue::Instance();
    Publication *owner = nullptr;
    // The walk runs over the columns of the whole catalogue and reports each one's publication
    // through owner, so the columns of others are filtered out here.
    for (const std::string *c = cat.FirstColumn(&owner); c; c = cat.NextColumn(&owner))
        if (owner == &pub)
            std::printf("    %s\n", c->c_str());

    std::printf("  index entries  author %d, call sign %d, date %d\n", pub.AuthorIndex().Count(),
        pub.CallSignIndex().Count(), pub.DateIndex().Count());
}

bool SameLabel(const std::string &a, const std::string &b)
{
    // The size test comes first because this form of std::equal reads as many characters from b as
    // a has. The casts are needed since tolower is undefined for negative char values other than
    // EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

int PrintDiscImage(const std::string &path, const std::optional<std::string> &db)
{
    // Declared before list and image, so the module object outlives both the call through the
    // function pointer and the listing it fills.
    const ToolModule module("scrib-tool-discimage.so");
    auto *list = reinterpret_cast<decltype(&ScribToolListDiscImage)>(module.Symbol("ScribToolListDiscImage"));
    DiscImageListing image;
    if (!list(path.c_str(), &image))
        throw xmsg(image.error);
    std::printf("disc image %s\n  label  %s\n", path.c_str(), image.label.c_str());
    for (const DiscImageListing::Entry &e : image.top)
        std::printf("  %s  %s%s\n", e.directory ? "folder" : "file  ", e.name.c_str(), e.directory ? "/" : "");
    if (!db)
        return 0;
    OpenToolCatalogue(*db);
    int served = 0;
    for (auto &pub : Catalogue::Instance()) {
        // One disc for all years, else one a year.
        const auto all = pub->DiskLabel(0);
        // A publication with an all-years label is matched once and its yearly labels are not
        // consulted, the same precedence as in PrintPublication. Otherwise it may match in several
        // years, each printed and counted.
        if (all && !all->empty()) {
            if (SameLabel(*all, image.label)) {
                std::printf("  serves %s, all years\n", pub->ShortName().c_str());
                ++served;
            }
            continue;
        }
        for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
            const auto label = pub->DiskLabel(year);
            if (label && SameLabel(*label, image.label)) {
                std::printf("  serves %s %d\n", pub->ShortName().c_str(), year);
                ++served;
            }
        }
    }
    // Finding no match is a normal result: it is printed, and the command still returns 0.
    if (served == 0)
        std::printf("  serves no disc of %s\n", db->c_str());
    return 0;
}

} // namespace

int RunInfo(CommandArgs args)
{
    ArgParser p("Usage: scrib-tool info PATH [--db DIR]\n"
                "PATH is a master file (*.DAT) or a database directory. Prints per master file the header,\n"
                "the disks, the issues with their page sequences, the columns and the key-index sizes.\n"
                "PATH may also be a disc image (*.iso): prints its label and top-level folders and, with\n"
                "--db DIR, the discs of DIR's master files that carry that label.\n");
    p.Path("db");
    // Exactly one positional is required, so front() below has an element once parsing returns
    // without a help request.
    p.PositionalPaths(1, 1, "PATH");
    if (p.ParseOrPrintHelp(args))
        return 0;
    const std::filesystem::path path = p.Positional().front();
    // The directory test lets a folder whose name ends like a disc image still be read as a
    // database.
    if (HasDiscImageSuffix(path.string()) && !std::filesystem::is_directory(path))
        return PrintDiscImage(path.string(), p.Get("db"));
    Catalogue &cat = Catalogue::Instance();
    if (std::filesystem::is_directory(path)) {
        OpenToolCatalogue(path.string());
    } else {
        // The path is split because Add gets only the bare file name: "data/A.DAT" becomes
        // directory "data" and name "A.DAT". A plain "A.DAT" has an empty parent, which is
        // replaced by ".".
        SetDatabaseDirectory(path.parent_path().empty() ? std::string(".") : path.parent_path().string());
        cat.Add(path.filename().string()).Enabled = true;
    }
    bool first = true;
    for (auto &pub : cat) {
        // Puts a blank line between publications, with none before the first or after the last.
        if (!first)
            std::printf("\n");
        first = false;
        PrintPublication(*pub);
    }
    return 0;
}
