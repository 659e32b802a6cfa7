#include "arg_parser.h"
#include "catalogue_text.h"
#include "commands.h"
#include "master_writer.h"
#include "xmsg.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string ReadTextFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw xmsg(path + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

int RunMkdb(CommandArgs args)
{
    ArgParser p("Usage: scrib-tool mkdb --out DIR CATALOGUE...\n"
                "Builds one master file per catalogue text file (docs/catalogue-format.md) in DIR.\n"
                "The master file is named by the catalogue's \"file\" line, else SHORT.DAT.\n");
    p.value("out").positionals(1, 10000);
    p.parse(args);
    if (p.helpRequested()) {
        std::fputs(p.usage().c_str(), stdout);
        return 0;
    }
    const std::string out = p.require("out");
    std::filesystem::create_directories(out);
    for (const auto &source : p.positional()) {
        std::string fileName;
        const MasterSpec spec = ParseCatalogueText(ReadTextFile(source), source, &fileName);
        if (fileName.empty())
            fileName = spec.shortName + ".DAT";
        if (fileName.find('/') != std::string::npos || fileName == "." || fileName == "..")
            throw xmsg(source + ": the file name must be a bare name: " + fileName);
        const std::string path = out + "/" + fileName;
        WriteFileAtomically(path, BuildMasterFile(spec));
        std::printf("%s: %zu records, %zu issues\n", path.c_str(), spec.records.size(), spec.issues.size());
    }
    return 0;
}
