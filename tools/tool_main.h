#pragma once
// What every scrib-tool program shares: running one command with its arguments, turning what
// it throws into one line on stderr, and finding the programs installed beside it.

#include "commands.h"

#include <string>
#include <string_view>

/// Runs `run` on `args`; a thrown exception becomes "scrib-tool: <its text on one line>" on
/// stderr and exit code 1.
int RunToolCommand(int (*run)(CommandArgs), CommandArgs args);

/// `text` on one line: each run of line ends inside it becomes one space, those at its ends go.
std::string OneLine(std::string_view text);

/// The one-line error text on stderr: "scrib-tool: " and OneLine(text).
void PrintToolError(std::string_view text);

/// The folder holding the running program (from /proc/self/exe). Throws std::runtime_error.
std::string ProgramDirectory();

/// Replaces the process with the program `name` from ProgramDirectory(), given `args`. Returns
/// only by throwing std::runtime_error when it cannot be started.
[[noreturn]] void ExecProgramBeside(const std::string &name, CommandArgs args);
