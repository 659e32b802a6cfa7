/*
 * Shows the running count, and pumps events at intervals so that a stop request can arrive.
 */
#include "scrib_progress.h"

#include "search_query.h"
#include "shell_services.h"

#include <QCoreApplication>

ScribProgress::ScribProgress(std::function<void()> pump)
    : RecSearchProgress(10)
    , m_pump(std::move(pump))
{
    if (!m_pump)
        m_pump = [] { QCoreApplication::processEvents(); };
}

void ScribProgress::ShowCount(std::int32_t count)
{
    SetStatusText(QString::fromStdString(FoundText(count)));
}

bool ScribProgress::Found(std::int32_t count)
{
    ShowCount(count);
    if (!m_sincePump.isValid() || m_sincePump.elapsed() >= kPumpInterval.count()) {
        m_pump();
        m_sincePump.start();
    }
    // Read after the pump, since an Escape handled there may have called Stop.
    return m_continue;
}
