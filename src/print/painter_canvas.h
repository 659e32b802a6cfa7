#pragma once
// PainterCanvas: print sheets drawn with a painter on a paged device (a printer; in tests
// also Qt's PDF printer). Every page is decoded into its full-resolution bitmap and drawn
// stretched to its place; the footer in Arial.

#include "print_canvas.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QString>

class PageDib;
class QImage;
class QPagedPaintDevice;
class QPrinter;

class PainterCanvas final : public PrintCanvas {
public:
    /// The device is started with the first sheet.
    explicit PainterCanvas(QPagedPaintDevice &device);
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas &) = delete;
    PainterCanvas &operator=(const PainterCanvas &) = delete;

    PrintMetrics Metrics() const override;
    /// The paint engine can draw transformed images.
    bool CanStretchImages() const override;
    void StartSheet() override;
    std::unique_ptr<SheetImage> ReadImage(const std::string &path) override;
    void DrawSheet(const SheetImage &image, const SheetLayout &sheet, const std::string &footer) override;
    bool Finish(bool cancelled) override;

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
};

/// The bitmap as the printer gets it, sharing the bitmap's rows where it can: a 1-bit bitmap
/// as Format_Mono with the colour table black, white (inverted into a copy when the file
/// stores white as 0), so that Qt's PDF output keeps it as a 1-bit image; an 8-bit one as
/// Format_Indexed8 with its colour table.
QImage PrinterImage(const PageDib &bitmap);

/// Sets up `printer` for Qt's own PDF output to `fileName`: 1200 dpi, gray, no margins.
void SetUpPdfPrinter(QPrinter &printer, const QString &fileName, const QPageSize &paper, const QString &documentName,
    QPageLayout::Orientation orientation = QPageLayout::Portrait);
