#pragma once
// RunPrintJob: the print loop around an APrintout, standing in for the printing framework's
// own: the printout's setup, each copy, each page while the printout has it, the abort check
// before each page, and the printout's clean-up whatever happens.

#include <cstdint>

class APrintout;
class PrintCanvas;

struct PrintJobRange {
    std::int32_t fromPage = 1;
    std::int32_t toPage = 1;
    /// Copies made by the loop (1 when the device makes them itself).
    std::int32_t copies = 1;
    /// With several copies: each copy whole (true), or each page repeated (false).
    bool collate = true;
};

class PrintJobObserver {
public:
    virtual ~PrintJobObserver() = default;
    /// Before each page: n is the printout's page number. True cancels the job.
    virtual bool PageStarting(std::int32_t n) = 0;
};

struct PrintJobOutcome {
    std::int32_t sheets = 0; ///< sheets started (a page that could not be read counts: it is blank)
    bool cancelled = false;
};

/// Prints `range` of `printout` on `canvas`. The canvas starts its document only with a first
/// sheet, so a job without pages (disc cancelled, empty range) opens no output. Throws xmsg
/// when the canvas cannot be started, cannot take a new sheet or cannot finish; exceptions of
/// the printout pass through after its EndPrinting has run.
PrintJobOutcome RunPrintJob(
    APrintout &printout, PrintCanvas &canvas, const PrintJobRange &range, PrintJobObserver *observer = nullptr);
