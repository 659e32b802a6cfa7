#include "arg_parser.h"
#include "catalogue_text.h"
#include "commands.h"
#include "database_lock.h"
#include "database_set.h"
#include "master_writer.h"
#include "stop_file.h"
#include "word_indexer.h"
#include "xmsg.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string ReadTextFile(const std::string &path)
{
    // Binary mode keeps the bytes as they are, with no line-end translation before the parser sees
    // them.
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
    ArgParser p("Usage: scrib-tool mkdb --out DIR [--stop-words FILE] CATALOGUE...\n"
                "Builds one master file per catalogue text file (docs/catalogue-format.md) in DIR, and\n"
                "DIR/w2r.bin, the word-root file shared by all of them (docs/word-index.md).\n"
                "The master file is named by the catalogue's \"file\" line, else SHORT.DAT. The files are\n"
                "replaced as one set: a run stopped at any moment leaves the old ones or the new ones.\n"
                "--stop-words FILE replaces the built-in English stop list (one word a line; empty\n"
                "lines and lines starting with # are comments).\n");
    p.Path("out").Path("stop-words").PositionalPaths(1, 10000, "CATALOGUE");
    if (p.ParseOrPrintHelp(args))
        return 0;
    const std::string out = p.Require("out");
    std::vector<std::string> stopWords = DefaultStopWords();
    if (auto file = p.Get("stop-words"))
        stopWords = ParseStopWords(ReadTextFile(*file));

    // Every catalogue is read first: the word-root table is built over all of them, and each
    // master file is indexed with that one table.
    std::vector<MasterSpec> specs;
    std::vector<std::string> paths;
    for (const auto &source : p.Positional()) {
        std::string fileName;
        specs.push_back(ParseCatalogueText(ReadTextFile(source), source, &fileName));
        if (fileName.empty())
            fileName = specs.back().shortName + ".DAT";
        if (fileName.find('/') != std::string::npos || fileName == "." || fileName == "..")
            throw xmsg(source + ": the file name must be a bare name: " + fileName);
        paths.push_back(out + "/" + fileName);
    }
    const std::string w2r = IndexCatalogues(specs, stopWords);

    std::vector<DatabaseSetFile> files;
    for (std::size_t i = 0; i < specs.size(); ++i)
        files.push_back({ paths[i].substr(out.size() + 1), BuildMasterFile(specs[i]) });
    files.push_back({ "w2r.bin", w2r });

    // One writer of the folder at a time (an ocr run writes beside the master files), and the
    // set replaced as a whole: a run stopped at any moment leaves the old set or the new one.
    std::filesystem::create_directories(out);
    const DatabaseLock lock(out, "scrib-tool mkdb");
    WriteDatabaseSet(out, files);
    for (std::size_t i = 0; i < specs.size(); ++i)
        std::printf("%s: %zu records, %zu issues\n", paths[i].c_str(), specs[i].records.size(), specs[i].issues.size());
    std::printf("%s/w2r.bin: %zu stop words\n", out.c_str(), stopWords.size());
    return 0;
}
