#include "commands.h"

#include <cstdio>

// Placeholder until this subcommand's library lands; it reports that it is missing.
int RunRender(CommandArgs)
{
    std::fprintf(stderr, "scrib-tool: render is not available in this build yet\n");
    return 1;
}
