/*
 * Turns the argument list into settings, then picks the program, database and plug-in directories
 * from them. ParseCommandLine reads from left to right and stops at the first error, with what it
 * has read so far still in the result. ChooseDirectories takes that result and asks about existing
 * directories only through the callback it is given; neither function keeps state between calls.
 */
#include "program_directories.h"

#include <cctype>

namespace {
// Needs at least four characters: with fewer, the start position would wrap round and substr would
// throw. The caller's size test sees to this.
bool IsIsoName(const std::string &name)
{
    std::string suffix = name.substr(name.size() - 4);
    for (char &c : suffix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".iso";
}
} // namespace

CommandLine ParseCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        if (a == "--db") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                result.error = "--db needs a directory";
                return result;
            }
            // Steps over the value, so it is not read again as a page file. A later --db replaces
            // an earlier one.
            result.databaseDir = arguments[++i];
        } else if (a.rfind("--db=", 0) == 0) {
            if (a.size() == 5) {
                result.error = "--db needs a directory";
                return result;
            }
            result.databaseDir = a.substr(5);
        } else if (a == "--disc" || a.rfind("--disc=", 0) == 0) {
            // A --disc in last place gives an empty string here, and so the same error as --disc=
            // with nothing behind it.
            std::string image = a == "--disc" ? (i + 1 < arguments.size() ? arguments[++i] : "") : a.substr(7);
            if (image.empty()) {
                result.error = "--disc needs a disc image file";
                return result;
            }
            result.discImages.push_back(std::move(image));
        } else if (a == "--version") {
            result.version = true;
        } else if (a.size() > 4 && a.front() != '-' && IsIsoName(a)) {
            result.discImages.push_back(a); // an image opened from the file manager: a disc
        } else if (!a.empty() && a.front() != '-') {
            if (result.pageFile) {
                result.error = "only one page file can be opened: " + a;
                return result;
            }
            result.pageFile = a;
        }
        // Other options belong to Qt (-platform, -style, ...) and are left to it.
    }
    return result;
}

ProgramDirectories ChooseDirectories(const std::string &programDir, const CommandLine &commandLine,
    const std::optional<std::string> &dbEnv, const std::function<bool(const std::string &)> &isDirectory)
{
    ProgramDirectories d;
    d.program = programDir;
    // Beside the program in a build; below lib/ in an installation.
    d.plugins = programDir + "/plugins";
    // The installed directory is taken only when the one beside the program is missing; when
    // neither exists, the path beside the program stays.
    if (const std::string installed = programDir + "/../lib/scrib/plugins";
        !isDirectory(d.plugins) && isDirectory(installed))
        d.plugins = installed;
    if (commandLine.databaseDir) {
        d.database = *commandLine.databaseDir;
    } else if (dbEnv && !dbEnv->empty()) {
        d.database = *dbEnv;
    } else {
        const std::string beside = programDir + "/db";
        const std::string shared = programDir + "/../share/scrib/db";
        d.database = (!isDirectory(beside) && isDirectory(shared)) ? shared : beside;
    }
    // Database file names are formed as directory + "/" + name; a trailing separator would double it.
    while (d.database.size() > 1 && d.database.back() == '/')
        d.database.pop_back();
    return d;
}
