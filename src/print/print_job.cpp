#include "print_job.h"

#include "a_printout.h"
#include "xmsg.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace {

PrintMetrics MetricsOf(QPagedPaintDevice &device)
{
    PrintMetrics m;
    m.logPixelsX = device.logicalDpiX();
    m.logPixelsY = device.logicalDpiY();
    m.horzRes = device.width();
    m.vertRes = device.height();
    return m;
}

// Calls EndPrinting however the loop ends.
class EndPrintingGuard {
public:
    explicit EndPrintingGuard(APrintout &printout)
        : m_printout(printout)
    {
    }
    ~EndPrintingGuard() { m_printout.EndPrinting(); }
    EndPrintingGuard(const EndPrintingGuard &) = delete;
    EndPrintingGuard &operator=(const EndPrintingGuard &) = delete;

private:
    APrintout &m_printout;
};

class Job {
public:
    Job(APrintout &printout, QPagedPaintDevice &device, PrintJobObserver *observer, bool canStretch)
        : m_printout(printout)
        , m_device(device)
        , m_observer(observer)
        , m_canStretch(canStretch)
    {
    }
    ~Job()
    {
        if (m_painter.isActive())
            m_painter.end();
    }
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // One sheet for page n; false when the job was cancelled.
    bool Sheet(std::int32_t n)
    {
        if (m_observer && m_observer->PageStarting(n)) {
            m_outcome.cancelled = true;
            return false;
        }
        if (!m_painter.isActive()) {
            if (!m_painter.begin(&m_device))
                throw xmsg("The printer could not be started");
            m_printout.SetPrintParams(&m_painter, MetricsOf(m_device), m_canStretch);
        } else if (!m_device.newPage()) {
            throw xmsg("The printer could not start a new page");
        }
        ++m_outcome.sheets;
        m_printout.PrintPage(n);
        return true;
    }

    PrintJobOutcome Finish()
    {
        if (m_painter.isActive() && !m_painter.end() && !m_outcome.cancelled)
            throw xmsg("The printer could not finish the document");
        return m_outcome;
    }

private:
    APrintout &m_printout;
    QPagedPaintDevice &m_device;
    PrintJobObserver *m_observer;
    bool m_canStretch;
    QPainter m_painter;
    PrintJobOutcome m_outcome;
};

} // namespace

PrintJobOutcome RunPrintJob(
    APrintout &printout, QPagedPaintDevice &device, const PrintJobRange &range, PrintJobObserver *observer)
{
    // Scaled images are what every page needs; a device that cannot draw them gets none.
    const QPaintEngine *engine = device.paintEngine();
    const bool canStretch = !engine || engine->hasFeature(QPaintEngine::PixmapTransform);
    printout.SetPrintParams(nullptr, MetricsOf(device), canStretch);
    printout.BeginPrinting();
    EndPrintingGuard guard(printout);

    Job job(printout, device, observer, canStretch);
    const std::int32_t copies = std::max(1, range.copies);
    if (range.collate || copies == 1) {
        for (std::int32_t copy = 0; copy < copies; ++copy)
            for (std::int32_t n = range.fromPage; n <= range.toPage && printout.HasPage(n); ++n)
                if (!job.Sheet(n))
                    return job.Finish();
    } else {
        for (std::int32_t n = range.fromPage; n <= range.toPage && printout.HasPage(n); ++n)
            for (std::int32_t copy = 0; copy < copies; ++copy)
                if (!job.Sheet(n))
                    return job.Finish();
    }
    return job.Finish();
}
