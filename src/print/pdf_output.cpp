#include "pdf_output.h"

#include "xmsg.h"

#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Local(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace

void SetUpPdfPrinter(QPrinter &printer, const QString &fileName, const QPageSize &paper, const QString &documentName,
    QPageLayout::Orientation orientation)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setResolution(1200);
    // Gray: 8-bit pages are written as gray images (in colour mode they would become RGB
    // JPEG); 1-bit pages stay 1-bit either way.
    printer.setColorMode(QPrinter::GrayScale);
    printer.setPageLayout(QPageLayout(paper, orientation, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    printer.setDocName(documentName);
    printer.setCreator(QStringLiteral("Scrib"));
}

PdfOutput::PdfOutput(
    const QString &path, const QPageSize &paper, const QString &documentName, QPageLayout::Orientation orientation)
    : m_path(path)
{
    const QFileInfo target(path);
    if (path.isEmpty())
        throw xmsg("No output file given");
    if (target.isDir())
        throw xmsg(Local(path) + ": is a folder");
    if (!target.dir().exists())
        throw xmsg(Local(path) + ": the folder " + Local(target.dir().path()) + " does not exist");
    m_temp = std::make_unique<QTemporaryFile>(
        target.dir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!m_temp->open())
        throw xmsg(Local(path) + ": cannot write there (" + Local(m_temp->errorString()) + ")");
    // A temporary file is private to its owner; the PDF gets the permissions a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(m_temp->handle(), 0666 & ~mask);
    m_temp->close();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetUpPdfPrinter(*m_printer, m_temp->fileName(), paper, documentName, orientation);
}

PdfOutput::~PdfOutput() = default;

void PdfOutput::Commit()
{
    const QString temp = m_temp->fileName();
    // rename(2) replaces an existing target in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(m_path).constData()) != 0)
        throw xmsg(Local(m_path) + ": " + std::strerror(errno));
    m_temp->setAutoRemove(false);
    m_committed = true;
}
