#pragma once
// RecordingPrompt: the prompt of tests. It records every request and beep and answers from a
// queue (SetNextAnswer); with the queue empty it answers as Escape would. Nothing blocks.

#include "prompt.h"

#include <deque>
#include <vector>

class RecordingPrompt final : public Prompt {
public:
    PromptAnswer Ask(const PromptRequest &request) override;
    void Beep(PromptIcon icon) override;

    /// Queues the answer to the next Ask.
    void SetNextAnswer(PromptAnswer answer) { m_answers.push_back(answer); }

    const std::vector<PromptRequest> &Requests() const { return m_requests; }
    const std::vector<PromptIcon> &Beeps() const { return m_beeps; }
    void Clear();

private:
    std::deque<PromptAnswer> m_answers;
    std::vector<PromptRequest> m_requests;
    std::vector<PromptIcon> m_beeps;
};
