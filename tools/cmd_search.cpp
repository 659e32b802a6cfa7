#include "commands.h"

#include <cstdio>

// Placeholder until this subcommand's library lands; it reports that it is missing.
int RunSearch(CommandArgs)
{
    std::fprintf(stderr, "scrib-tool: search is not available in this build yet\n");
    return 1;
}
