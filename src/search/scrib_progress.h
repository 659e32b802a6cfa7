#pragma once
// ScribProgress: the progress object of a search run from the Search tab. Each report shows
// "Found %d" in the status bar and lets the program handle what waits in its event queue (so
// Escape can stop the search), then answers whether to go on.
//
// The text is set at every report; the queue is pumped, and so the status bar repainted, at
// most every kPumpInterval: a search of a million results reports 100,000 times, and a pump
// and repaint each time would take longer than the search.

#include "rec_search_progress.h"

#include <QElapsedTimer>

#include <chrono>
#include <functional>

class ScribProgress : public RecSearchProgress {
public:
    static constexpr std::chrono::milliseconds kPumpInterval { 30 };

    /// `pump` handles the waiting events (QCoreApplication::processEvents by default).
    explicit ScribProgress(std::function<void()> pump = {});

    bool Found(std::int32_t count) override;
    /// The final count: the text of Found without handling events.
    static void ShowCount(std::int32_t count);

    /// Escape: the search stops at its next report.
    void Stop() { m_continue = false; }
    bool Continue() const { return m_continue; }

private:
    std::function<void()> m_pump;
    QElapsedTimer m_sincePump;
    bool m_continue = true;
};
