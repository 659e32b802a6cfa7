#include "pdf_output.h"

#include "pdf_page_image.h"
#include "xmsg.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Local(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace

class PdfOutput::FileCanvas final : public PrintCanvas {
public:
    FileCanvas(std::FILE *file, const PdfPaper &paper, const std::string &title)
        : m_writer(file, paper, title)
        , m_metrics(paper.Metrics())
    {
    }
    PrintMetrics Metrics() const override { return m_metrics; }
    void StartSheet() override { m_writer.StartPage(); }
    std::unique_ptr<SheetImage> ReadImage(const std::string &path) override { return ReadPdfSheetImage(path); }
    void DrawSheet(const SheetImage &image, const SheetLayout &sheet, const std::string &footer) override
    {
        m_writer.DrawImage(static_cast<const PdfSheetImage &>(image).Image(), sheet.image);
        m_writer.DrawText(sheet.footerLeft, sheet.footerBaseline, sheet.footerPixelHeight, footer);
    }
    bool Finish(bool cancelled) override
    {
        if (!cancelled && m_writer.PageCount() > 0)
            m_writer.Finish(); // throws with the system's reason
        return true;
    }

private:
    PdfWriter m_writer;
    PrintMetrics m_metrics;
};

PdfOutput::PdfOutput(const QString &path, const PdfPaper &paper, const QString &documentName)
    : m_path(path)
{
    const QFileInfo target(path);
    if (path.isEmpty())
        throw xmsg("No output file given");
    if (target.isDir())
        throw xmsg(Local(path) + ": is a folder");
    if (!target.dir().exists())
        throw xmsg(Local(path) + ": the folder " + Local(target.dir().path()) + " does not exist");
    if (::access(QFile::encodeName(target.dir().path()).constData(), W_OK) != 0)
        throw xmsg(Local(path) + ": cannot write there (" + std::strerror(errno) + ")");
    // The tools' safe writer: a FIFO, device or link at the name is refused, and the file is on
    // disk before it takes the name.
    m_target = std::make_unique<AtomicFile>(Local(path));
    const int fd = ::dup(m_target->Descriptor());
    m_file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!m_file) {
        if (fd >= 0)
            ::close(fd);
        throw xmsg(Local(path) + ": cannot write there (" + std::strerror(errno) + ")");
    }
    m_canvas = std::make_unique<FileCanvas>(m_file, paper, documentName.toLatin1().toStdString());
}

PdfOutput::~PdfOutput()
{
    m_canvas.reset();
    if (m_file)
        std::fclose(m_file);
}

PrintCanvas &PdfOutput::Canvas()
{
    return *m_canvas;
}

void PdfOutput::Commit()
{
    // The file is complete only once closed without error.
    if (!m_file)
        throw xmsg(Local(m_path) + ": already written");
    std::FILE *file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0)
        throw xmsg(Local(m_path) + ": " + std::strerror(errno));
    m_target->Commit();
}
