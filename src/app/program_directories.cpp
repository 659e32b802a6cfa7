#include "program_directories.h"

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
            result.databaseDir = arguments[++i];
        } else if (a.rfind("--db=", 0) == 0) {
            if (a.size() == 5) {
                result.error = "--db needs a directory";
                return result;
            }
            result.databaseDir = a.substr(5);
        } else if (a == "--version") {
            result.version = true;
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
