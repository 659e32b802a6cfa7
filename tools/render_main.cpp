// scrib-tool-render: `scrib-tool render` as a program of its own, so that only it loads the
// imaging and PNG libraries.

#include "commands.h"
#include "tool_main.h"

int main(int argc, char **argv)
{
    return RunToolCommand(RunRender, CommandArgs(argv + 1, static_cast<std::size_t>(argc - 1)));
}
