#pragma once
// The printout's messages as the viewer shows them: a message box captioned "Scrib" with an
// OK button and no icon.

#include "print_messages.h"

class Prompt;

class PromptPrintMessages final : public PrintMessages {
public:
    explicit PromptPrintMessages(Prompt &prompt)
        : m_prompt(prompt)
    {
    }
    void Show(const std::string &text) override;

private:
    Prompt &m_prompt;
};
