#pragma once
// The subcommands of scrib-tool. Each receives the arguments after its own name, prints its
// output to stdout and returns the exit code; failures are thrown (xmsg, ArgError, ...) and
// turned into one line on stderr by main().

#include <span>

using CommandArgs = std::span<char *const>;

int RunInfo(CommandArgs args);
int RunResolve(CommandArgs args);
int RunMkdb(CommandArgs args);
int RunSample(CommandArgs args);
int RunSearch(CommandArgs args);
int RunRender(CommandArgs args);
int RunPrint(CommandArgs args);
int RunOcr(CommandArgs args);
int RunText(CommandArgs args);
