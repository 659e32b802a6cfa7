// scrib-tool-sample: `scrib-tool sample` as a program of its own, so that only it loads QtGui
// (the sample pages are drawn with it).

#include "commands.h"
#include "tool_main.h"

int main(int argc, char **argv)
{
    return RunToolCommand(RunSample, CommandArgs(argv + 1, static_cast<std::size_t>(argc - 1)));
}
