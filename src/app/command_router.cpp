#include "command_router.h"

#include "command_table.h"

#include <utility>

CommandRouter::CommandRouter(Chain chain, CommandTarget *keyTarget)
    : m_chain(std::move(chain))
    , m_keyTarget(keyTarget)
{
}

bool CommandRouter::Send(int id) const
{
    for (CommandTarget *t : m_chain())
        if (t->ProcessCommand(id))
            return true;
    return false;
}

void CommandRouter::Execute(int id) const
{
    if (m_keyTarget && m_keyTarget->ProcessCommand(id))
        return;
    // As with the menu's own accelerators, a key does nothing while its menu item is gray.
    if (const CommandInfo *info = FindCommand(id); info && info->text && !Query(id).enabled)
        return;
    Send(id);
}

CommandState CommandRouter::Query(int id) const
{
    CommandState state;
    if (m_keyTarget && m_keyTarget->QueryCommand(id, state))
        return state;
    for (CommandTarget *t : m_chain())
        if (t->QueryCommand(id, state))
            return state;
    return CommandState {}; // no handler: disabled
}
