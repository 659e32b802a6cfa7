/*
 * Translates between the two ways of naming a page of one issue: from a printed label to its
 * ordinal, or from an ordinal to its label, and from there to the image file name. The issue is
 * found first through the catalogue, then either option leads to one ordinal, from which all three
 * output lines are made. Errors leave as exceptions before anything is printed, so a caller that
 * reads the lines never gets part of an answer.
 */
#include "arg_parser.h"
#include "catalogue.h"
#include "chosen_publications.h"
#include "commands.h"
#include "xmsg.h"

#include <cstdint>
#include <cstdio>

int RunResolve(CommandArgs args)
{
    ArgParser p("Usage: scrib-tool resolve --db DIR --pub SHORT --year Y --month M (--label LABEL | --ordinal N)\n"
                "Prints the page ordinal, its printed label and its image file name, one per line.\n");
    p.Path("db").Value("pub").Value("year").Value("month").Value("label").Value("ordinal");
    if (p.ParseOrPrintHelp(args))
        return 0;
    const std::string db = p.Require("db");
    const std::string shortName = p.Require("pub");
    const auto year = static_cast<std::int32_t>(ParseIntArg(p.Require("year"), INT32_MIN, INT32_MAX, "--year"));
    const auto month = static_cast<std::int32_t>(ParseIntArg(p.Require("month"), INT32_MIN, INT32_MAX, "--month"));
    // Equal answers mean that both options were given or neither was.
    if (p.Has("label") == p.Has("ordinal"))
        throw ArgError("give exactly one of --label and --ordinal");

    OpenToolCatalogue(db);
    Publication *pub = &NamedPublication(shortName, db);
    const Part *part = pub->FindPart(year, month);
    if (!part)
        throw xmsg(pub->ShortName() + " has no issue " + std::to_string(year) + "/" + std::to_string(month));

    std::int32_t ordinal = 0;
    if (auto label = p.Get("label")) {
        ordinal = part->OrdinalOfLabel(*label);
        if (ordinal < 0)
            throw xmsg("issue " + std::to_string(year) + "/" + std::to_string(month) + " has no page " + *label);
    } else {
        // The option is known to be there, since exactly one of the two was given. The upper limit
        // is the largest 32-bit value, so the cast keeps the number; whether the issue has such a
        // page is checked next.
        ordinal = static_cast<std::int32_t>(*p.GetInt("ordinal", 1, 2147483647LL));
        if (part->ValidOrdinal(ordinal) == 0)
            throw xmsg("issue " + std::to_string(year) + "/" + std::to_string(month) + " has no page ordinal "
                + std::to_string(ordinal) + " (it has " + std::to_string(part->PageCount()) + ")");
    }
    // A page without a label prints an empty second line, so the file name is on the third line in
    // either case.
    std::printf(
        "%d\n%s\n%s\n", ordinal, part->PageLabel(ordinal).value_or("").c_str(), part->ImageFileName(ordinal).c_str());
    return 0;
}
