#pragma once
// Runs a command line through the shell, as a user would type it, and captures what it says.

#include <string>

struct ToolRun {
    int exitCode = -1; ///< -1 when the command could not run or died on a signal
    std::string out;
    std::string err;
};

/// Runs `command` with its stderr sent to `stderrFile` (overwritten) and returns the exit code,
/// standard output and standard error.
ToolRun RunCommand(const std::string &command, const std::string &stderrFile);
