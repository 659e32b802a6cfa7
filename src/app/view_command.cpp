/*
 * Keeps one view command for the whole process, starting at Cmd::DefaultViewCommand.
 */
#include "view_command.h"

#include "command_ids.h"

namespace {
int g_viewCommand = Cmd::DefaultViewCommand;
}

int ViewCommand()
{
    return g_viewCommand;
}
void SetViewCommand(int command)
{
    g_viewCommand = command;
}
