#pragma once
// MessageBoxPrompt: the real prompt, a QMessageBox per request and QApplication::beep().

#include "prompt.h"

class MessageBoxPrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest &request) override;
    void Beep(PromptIcon icon) override;
};
