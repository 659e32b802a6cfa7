// scrib-tool-publish: `scrib-tool publish` as a program of its own, so that only it loads the
// imaging, printing and image-encoding libraries.

#include "commands.h"
#include "tool_main.h"

int main(int argc, char **argv)
{
    return RunToolCommand(RunPublish, CommandArgs(argv + 1, static_cast<std::size_t>(argc - 1)));
}
