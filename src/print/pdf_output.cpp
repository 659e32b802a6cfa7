/*
 * Writes a print job into a PDF file that gets its name only at the end. The constructor checks
 * the target, opens an AtomicFile and hands a stream on it to FileCanvas, which passes each sheet
 * to the PdfWriter. Commit closes the stream and then commits the AtomicFile; without Commit, the
 * destructor only closes the stream.
 */
#include "pdf_output.h"

#include "pdf_page_image.h"
#include "xmsg.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Refuses targets that cannot take the file before anything is created.
void CheckTarget(const std::string &path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        throw xmsg("No output file given");
    std::error_code error;
    if (fs::is_directory(path, error))
        throw xmsg(path + ": is a folder");
    const std::string folder = FolderOf(path);
    if (!fs::is_directory(folder, error))
        throw xmsg(path + ": the folder " + folder + " does not exist");
    if (::access(folder.c_str(), W_OK) != 0)
        throw xmsg(path + ": cannot write there (" + std::strerror(errno) + ")");
}

} // namespace

class PdfOutput::FileCanvas final : public PrintCanvas {
public:
    FileCanvas(std::FILE *file, const PdfPaper &paper, const PdfDocumentInfo &info)
        : m_writer(file, paper, info)
        , m_metrics(paper.Metrics())
    {
    }
    PrintMetrics Metrics() const override { return m_metrics; }
    std::int32_t FooterInset() const override { return kPdfFooterInset; }
    void StartSheet() override { m_writer.StartPage(); }
    std::unique_ptr<SheetImage> ReadImage(const std::string &path) override { return ReadPdfSheetImage(path); }
    void DrawSheet(const SheetImage &image, const SheetLayout &sheet, const std::string &footer) override
    {
        // The cast is unchecked: the image must come from this canvas's own ReadImage.
        m_writer.DrawImage(static_cast<const PdfSheetImage &>(image).Image(), sheet.image);
        m_writer.DrawText(sheet.footerLeft, sheet.footerBaseline, sheet.footerPixelHeight, footer);
    }
    bool Finish(bool cancelled) override
    {
        // A job that was cancelled or has no pages is left without its ending, as PrintToFile does
        // not commit such a file.
        if (!cancelled && m_writer.PageCount() > 0)
            m_writer.Finish(); // throws with the system's reason
        return true;
    }

private:
    PdfWriter m_writer;
    PrintMetrics m_metrics;
};

PdfOutput::PdfOutput(const std::string &path, const PdfPaper &paper, const PdfDocumentInfo &info)
    : m_path(path)
{
    CheckTarget(path);
    // The tools' safe writer: a FIFO, device or link at the name is refused, and the file is on
    // disk before it takes the name.
    m_target = std::make_unique<AtomicFile>(path);
    // The stream gets a duplicate descriptor, so fclose leaves the AtomicFile's own one open for
    // its Commit.
    const int fd = ::dup(m_target->Descriptor());
    m_file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!m_file) {
        if (fd >= 0)
            ::close(fd);
        throw xmsg(path + ": cannot write there (" + std::strerror(errno) + ")");
    }
    m_canvas = std::make_unique<FileCanvas>(m_file, paper, info);
}

PdfOutput::~PdfOutput()
{
    // The writer inside the canvas works on the stream, so it goes before the stream is closed.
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
        throw xmsg(m_path + ": already written");
    // The member is cleared before closing because a stream must not be closed twice, even when
    // fclose fails. The destructor then skips it, and a second Commit throws.
    std::FILE *file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0)
        throw xmsg(m_path + ": " + std::strerror(errno));
    m_target->Commit();
}
