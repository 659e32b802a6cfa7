/*
 * Runs a print job one sheet at a time and collects its outcome in Job. For each sheet the
 * observer is asked first, then the canvas starts the sheet, and only then does the printout draw
 * on it. A cancel leaves the loops early, but still by way of Job::Finish, so the canvas gets to
 * end its document.
 */
#include "print_job.h"

#include "a_printout.h"
#include "print_canvas.h"
#include "xmsg.h"

#include <algorithm>

namespace {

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
    Job(APrintout &printout, PrintCanvas &canvas, PrintJobObserver *observer)
        : m_printout(printout)
        , m_canvas(canvas)
        , m_observer(observer)
    {
    }

    // One sheet for page n; false when the job was cancelled.
    bool Sheet(std::int32_t n)
    {
        // Asked before StartSheet, so a cancelled page leaves no blank sheet behind, and a cancel
        // at the first page never starts the document.
        if (m_observer && m_observer->PageStarting(n)) {
            m_outcome.cancelled = true;
            return false;
        }
        m_canvas.StartSheet();
        ++m_outcome.sheets;
        m_printout.PrintPage(n);
        return true;
    }

    PrintJobOutcome Finish()
    {
        // After a cancel a false from the canvas is ignored and the caller gets the outcome
        // instead of an exception.
        if (!m_canvas.Finish(m_outcome.cancelled) && !m_outcome.cancelled)
            throw xmsg("The printer could not finish the document");
        return m_outcome;
    }

private:
    APrintout &m_printout;
    PrintCanvas &m_canvas;
    PrintJobObserver *m_observer;
    PrintJobOutcome m_outcome;
};

} // namespace

PrintJobOutcome RunPrintJob(
    APrintout &printout, PrintCanvas &canvas, const PrintJobRange &range, PrintJobObserver *observer)
{
    printout.SetPrintParams(&canvas, canvas.CanStretchImages());
    printout.BeginPrinting();
    // Lives until RunPrintJob is left, so EndPrinting runs after the canvas has finished, or while
    // an exception unwinds.
    EndPrintingGuard guard(printout);

    Job job(printout, canvas, observer);
    const std::int32_t copies = std::max(1, range.copies);
    if (range.collate || copies == 1) {
        // Pages 1 to 2 in two copies come out as 1, 2, 1, 2 here and as 1, 1, 2, 2 in the other
        // branch.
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
