#pragma once
// PdfOutput: a PDF file as print output. The pages go to a temporary file beside the target,
// which is renamed over the target only when the job has finished, so a failed or cancelled
// job leaves nothing under the output name. The printer is set up for the archive's pages:
// 1200 dpi, gray (bilevel pages stay 1-bit images, gray pages 8-bit ones), no margins (a PDF
// page has no unprintable border).

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <memory>

class QPrinter;
class QTemporaryFile;

class PdfOutput {
public:
    /// Prepares the temporary file; throws xmsg when the target's folder cannot take it.
    PdfOutput(const QString &path, const QPageSize &paper, const QString &documentName,
        QPageLayout::Orientation orientation = QPageLayout::Portrait);
    PdfOutput(const PdfOutput &) = delete;
    PdfOutput &operator=(const PdfOutput &) = delete;
    /// Removes the temporary file unless committed.
    ~PdfOutput();

    QPrinter &Printer() { return *m_printer; }
    const QString &Path() const { return m_path; }
    /// Renames the finished file over the target; throws xmsg when that fails.
    void Commit();

private:
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_temp;
    std::unique_ptr<QPrinter> m_printer;
    bool m_committed = false;
};

/// Sets up `printer` for PDF output to `fileName` as PdfOutput does.
void SetUpPdfPrinter(QPrinter &printer, const QString &fileName, const QPageSize &paper, const QString &documentName,
    QPageLayout::Orientation orientation = QPageLayout::Portrait);
