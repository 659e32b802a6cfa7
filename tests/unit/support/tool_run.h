#pragma once
// Runs a command line through the shell, as a user would type it, and captures what it says.

#include <chrono>
#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1; ///< -1 when the command could not run or died on a signal
    std::string out;
    std::string err;
};

/// Runs `command` with its stderr sent to `stderrFile` (overwritten) and returns the exit code,
/// standard output and standard error.
ToolRun RunCommand(const std::string &command, const std::string &stderrFile);

/// Starts `argv` (no shell, its output discarded), kills it with SIGKILL after `delay` unless it
/// has ended by then, and waits for it. True when the kill stopped it.
bool RunAndKillAfter(const std::vector<std::string> &argv, std::chrono::microseconds delay);
