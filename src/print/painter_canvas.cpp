/*
 * Draws print sheets through one QPainter on a paged device and hands page bitmaps to Qt as
 * images. The first StartSheet begins the painter, later ones ask the device for a new page, and
 * Finish or else the destructor ends it. ReadImage makes the decoded images that DrawSheet draws.
 * PrinterImage picks the form in which a bitmap is drawn, and SetUpPdfPrinter prepares a QPrinter
 * for file output.
 */
#include "painter_canvas.h"

#include "decoded_page.h"
#include "xmsg.h"

#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPrinter>

PainterCanvas::PainterCanvas(QPagedPaintDevice &device)
    : m_device(device)
{
}

// Ends the painter when a job stopped before Finish; this uses the device, which must therefore
// outlive the canvas.
PainterCanvas::~PainterCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

PrintMetrics PainterCanvas::Metrics() const
{
    PrintMetrics m;
    m.logPixelsX = m_device.logicalDpiX();
    m.logPixelsY = m_device.logicalDpiY();
    m.horzRes = m_device.width();
    m.vertRes = m_device.height();
    return m;
}

bool PainterCanvas::CanStretchImages() const
{
    const QPaintEngine *engine = m_device.paintEngine();
    // A device without a paint engine is taken as able to stretch.
    return !engine || engine->hasFeature(QPaintEngine::PixmapTransform);
}

void PainterCanvas::StartSheet()
{
    if (!m_painter.isActive()) {
        if (!m_painter.begin(&m_device))
            throw xmsg("The printer could not be started");
    } else if (!m_device.newPage()) {
        throw xmsg("The printer could not start a new page");
    }
}

std::unique_ptr<SheetImage> PainterCanvas::ReadImage(const std::string &path)
{
    return std::make_unique<DecodedSheetImage>(path);
}

void PainterCanvas::DrawSheet(const SheetImage &image, const SheetLayout &sheet, const std::string &footer)
{
    QPainter &p = m_painter;
    const PrintRect &r = sheet.image;
    p.save();
    // With smoothing off, stretching adds no grays between black and white pixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The cast relies on the image coming from this canvas's ReadImage; one made by another canvas
    // must not be passed.
    p.drawImage(
        QRect(r.left, r.top, r.width, r.height), PrinterImage(static_cast<const DecodedSheetImage &>(image).Bitmap()));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(sheet.footerPixelHeight);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(sheet.footerLeft, sheet.footerBaseline, QString::fromLatin1(footer.c_str()));
    p.restore();
}

bool PainterCanvas::Finish(bool cancelled)
{
    if (!m_painter.isActive())
        return true;
    // The painter is ended in either case, as end() stands first; its failure counts only for a
    // job that was not cancelled.
    return m_painter.end() || cancelled;
}

QImage PrinterImage(const PageDib &bitmap)
{
    const auto width = static_cast<int>(bitmap.Width());
    const auto height = static_cast<int>(bitmap.Height());
    const auto pitch = static_cast<qsizetype>(bitmap.RowPitch());
    const auto table = bitmap.ColorTable();
    if (bitmap.BitsPerPixel() == 1) {
        constexpr QRgb kBlack = 0xFF000000u;
        constexpr QRgb kWhite = 0xFFFFFFFFu;
        if (table.size() == 2 && table[0] == kWhite && table[1] == kBlack) {
            // Stored white as 0: the PDF writer keeps 1-bit images only for black, white.
            QImage inverted(width, height, QImage::Format_Mono);
            inverted.setColorTable({ kBlack, kWhite });
            // The two images may pad their rows differently, so only the shorter row length is
            // copied. QImage pads to 4 bytes: 10 pixels need 2 bytes but take a 4-byte row.
            const std::size_t rowBytes = std::min<std::size_t>(bitmap.RowPitch(), std::size_t(inverted.bytesPerLine()));
            for (int y = 0; y < height; ++y) {
                const std::uint8_t *from = bitmap.ScanLine(static_cast<std::uint32_t>(y));
                uchar *to = inverted.scanLine(y);
                for (std::size_t i = 0; i < rowBytes; ++i)
                    to[i] = static_cast<uchar>(~from[i]);
            }
            return inverted;
        }
        // No copy is made: the image reads the bitmap's own memory and must not outlive it.
        QImage shared(bitmap.Bits(), width, height, pitch, QImage::Format_Mono);
        shared.setColorTable(QList<QRgb>(table.begin(), table.end()));
        return shared;
    }
    QImage shared(bitmap.Bits(), width, height, pitch, QImage::Format_Indexed8);
    shared.setColorTable(QList<QRgb>(table.begin(), table.end()));
    return shared;
}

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
    // Puts the painter's origin at the corner of the paper instead of the printable area.
    printer.setFullPage(true);
    printer.setDocName(documentName);
    printer.setCreator(QStringLiteral("Scrib"));
}
