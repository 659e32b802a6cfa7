/*
 * Requests and beeps are kept in call order, and queued answers are used up first in, first out,
 * whatever buttons the request has.
 */
#include "recording_prompt.h"

PromptAnswer RecordingPrompt::Ask(const PromptRequest &request)
{
    m_requests.push_back(request);
    if (m_answers.empty())
        return EscapeAnswer(request.buttons);
    const PromptAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void RecordingPrompt::Beep(PromptIcon icon)
{
    m_beeps.push_back(icon);
}

void RecordingPrompt::Clear()
{
    m_answers.clear();
    m_requests.clear();
    m_beeps.clear();
}
