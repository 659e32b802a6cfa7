/*
 * Hands each message to the prompt, decoded from the local 8-bit encoding.
 */
#include "prompt_print_messages.h"

#include "prompt.h"

void PromptPrintMessages::Show(const std::string &text)
{
    m_prompt.Ask(
        { QStringLiteral("Scrib"), QString::fromLocal8Bit(text.c_str()), PromptButtons::Ok, PromptIcon::None });
}
