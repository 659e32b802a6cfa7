#pragma once
// The directory layout of an installation: the program directory is where the running
// executable lives; the database directory is --db DIR, else $SCRIB_DB_DIR, else
// <program dir>/db, else <program dir>/../share/scrib/db; plug-ins sit in <program dir>/plugins, else
// <program dir>/../lib/scrib/plugins (an installation).

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ProgramDirectories {
    std::string program;
    std::string database;
    std::string plugins;
};

/// The command line as the entry routine sees it: --db DIR (or --db=DIR) and an optional page
/// image file to open (`scrib PAGEFILE`).
struct CommandLine {
    std::optional<std::string> databaseDir;
    std::optional<std::string> pageFile;
    /// --disc IMAGE (repeatable): disc image files that count as drives.
    std::vector<std::string> discImages;
    /// --version: print the version and exit.
    bool version = false;
    /// Set when the command line cannot be used; the text says why.
    std::optional<std::string> error;
};
CommandLine ParseCommandLine(const std::vector<std::string> &arguments);

/// Picks the directories. `dbEnv` is $SCRIB_DB_DIR (none or empty: unset); `isDirectory` tells
/// whether a path is an existing directory (the filesystem in the program, a table in tests).
/// When no candidate exists, the database directory is <program dir>/db, so the "no data files"
/// message names the place an installation has.
ProgramDirectories ChooseDirectories(const std::string &programDir, const CommandLine &commandLine,
    const std::optional<std::string> &dbEnv, const std::function<bool(const std::string &)> &isDirectory);
