#pragma once
// PdfOutput: a PDF file as print output. The sheets go to a temporary file beside the target,
// which is renamed over the target only when the job has finished, so a failed or cancelled
// job leaves nothing under the output name. Its canvas writes the file itself (PdfWriter):
// 1200 dpi device pixels, the whole sheet printable (a PDF page has no unprintable border),
// Group 4 pages carried over undecoded, other pages as 1-bit or 8-bit gray Flate images. The
// footer stays kPdfFooterInset inside the sheet's edges, so a printer that cannot print to the
// edge of the paper still prints it.

#include "atomic_file.h"
#include "pdf_writer.h"
#include "print_canvas.h"

#include <cstdio>
#include <memory>
#include <string>

/// How far inside the sheet's edges a PDF keeps the footer line: a quarter inch, in device pixels.
inline constexpr std::int32_t kPdfFooterInset = kPdfDeviceDpi / 4;

class PdfOutput {
public:
    /// Prepares the temporary file; throws xmsg when the target's folder cannot take it.
    PdfOutput(const std::string &path, const PdfPaper &paper, const PdfDocumentInfo &info);
    PdfOutput(const PdfOutput &) = delete;
    PdfOutput &operator=(const PdfOutput &) = delete;
    /// Removes the temporary file unless committed.
    ~PdfOutput();

    /// What the job draws on.
    PrintCanvas &Canvas();
    const std::string &Path() const { return m_path; }
    /// Renames the finished file over the target; throws xmsg when that fails.
    void Commit();

private:
    class FileCanvas;

    std::string m_path;
    std::unique_ptr<AtomicFile> m_target;
    std::FILE *m_file = nullptr;
    std::unique_ptr<FileCanvas> m_canvas;
};
