// scrib-tool-print: `scrib-tool print` as a program of its own, so that only it loads the
// graphics and printing libraries.

#include "commands.h"
#include "tool_main.h"

int main(int argc, char **argv)
{
    return RunToolCommand(RunPrint, CommandArgs(argv + 1, static_cast<std::size_t>(argc - 1)));
}
