#include "a_printout.h"

#include "cd_drive_list.h"
#include "page.h"
#include "part.h"
#include "print_discs.h"
#include "print_footer.h"
#include "prompt.h"
#include "publication.h"
#include "rec.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

APrintout::APrintout(Publication &publication, const Part &issue, std::int32_t current, const Rec *article,
    PrintDiscs &discs, Prompt &prompt, std::unique_ptr<page> *screenPage)
    : m_publication(publication)
    , m_issue(issue)
    , m_current(current)
    , m_article(article)
    , m_discs(discs)
    , m_prompt(prompt)
    , m_screenPage(screenPage)
{
}

APrintout::~APrintout() = default;

QString APrintout::Title() const
{
    return QString::fromLatin1(m_publication.Title().c_str());
}

void APrintout::GetDialogInfo(
    std::int32_t &minPage, std::int32_t &maxPage, std::int32_t &selFrom, std::int32_t &selTo) const
{
    minPage = 1;
    maxPage = m_issue.PageCount();
    if (m_article) {
        selFrom = 1;
        selTo = m_article->PageCount();
    }
}

std::int32_t APrintout::MapPage(std::int32_t n) const
{
    if (!ArticleMode)
        return n;
    if (!m_article)
        return -1;
    const std::optional<std::string> label = m_article->PageLabel(n - 1);
    return label ? m_issue.OrdinalOfLabel(*label) : -1;
}

void APrintout::SetPrintParams(QPainter *painter, const PrintMetrics &metrics, bool canStretchImages)
{
    m_painter = painter;
    m_metrics = metrics;
    m_canStretch = canStretchImages;
}

void APrintout::BeginPrinting()
{
    if (m_screenPage && *m_screenPage) {
        page &shown = **m_screenPage;
        m_savedFileName = shown.FileName();
        m_savedGray = shown.Gray;
        m_savedZoomWidth = shown.ZoomWidth;
        m_screenPage->reset();
    }
    const std::string label = m_publication.DiskLabel(m_issue.Year()).value_or(std::string());
    m_abort = !m_discs.FindDiscForPrinting(QString::fromLatin1(label.c_str()));
}

bool APrintout::HasPage(std::int32_t n)
{
    if (m_abort)
        return false;
    if (!m_canStretch) {
        m_prompt.Ask(
            { QStringLiteral("Scrib"), QStringLiteral("The selected printer is incapable of printing the image."),
                PromptButtons::Ok, PromptIcon::None });
        return false;
    }
    if (n < 1)
        return false;
    return ArticleMode ? m_article && n <= m_article->PageCount() : n <= m_issue.PageCount();
}

std::string APrintout::PagePath(std::int32_t ordinal) const
{
    const std::string relative = m_issue.ImageFileName(ordinal);
    const std::optional<QString> root = m_discs.PrintRoot();
    if (!root)
        return relative;
    return DrivePath(*root, QString::fromLatin1(relative.c_str())).toLocal8Bit().toStdString();
}

std::string APrintout::FooterFor(std::int32_t n) const
{
    const std::int32_t ordinal = MapPage(n);
    std::string label = m_issue.PageLabel(ordinal).value_or(std::string());
    if (label.empty() && ArticleMode && m_article)
        label = m_article->PageLabel(n - 1).value_or(std::string());
    return FooterText(label, m_publication.ShortName(), m_issue.Month(), m_issue.Year(), m_publication.Publisher());
}

void APrintout::PrintPage(std::int32_t n)
{
    const std::int32_t ordinal = MapPage(n);
    try {
        if (m_issue.ValidOrdinal(ordinal) == 0) {
            // An article that lists a page its issue does not have: nothing to read.
            const std::string label = ArticleMode && m_article ? m_article->PageLabel(n - 1).value_or("") : "";
            throw tiff_except("The issue has no page " + (label.empty() ? std::to_string(n) : label));
        }
        page pg(PagePath(ordinal));
        const PageDib *bitmap = pg.GetFullBitmap();
        if (!bitmap)
            throw tiff_except("No page image in " + pg.FileName());
        DrawPage(*bitmap, n);
    } catch (const tiff_except &e) {
        // The sheet of this page stays blank; the job goes on with the next one.
        m_prompt.Ask(
            { QStringLiteral("Scrib"), QString::fromLocal8Bit(e.what()), PromptButtons::Ok, PromptIcon::None });
    }
}

void APrintout::DrawPage(const PageDib &bitmap, std::int32_t n)
{
    if (!m_painter)
        return;
    QPainter &p = *m_painter;
    const PrintRect image = PlacePageImage(bitmap.Width(), bitmap.Height(), bitmap.XDpi, bitmap.YDpi, m_metrics);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(image.left, image.top, image.width, image.height), PrinterImage(bitmap));

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, FooterPixelHeight(m_metrics.logPixelsY)));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics metrics = p.fontMetrics();
    const std::int32_t top = FooterTop(image, metrics.height(), m_metrics);
    p.drawText(image.left, top + metrics.ascent(), QString::fromLatin1(FooterFor(n).c_str()));
    p.restore();
}

void APrintout::EndPrinting()
{
    if (!m_screenPage)
        return;
    m_screenPage->reset();
    if (m_savedFileName.empty())
        return;
    auto restored = std::make_unique<page>();
    restored->Gray = m_savedGray;
    restored->ZoomWidth = m_savedZoomWidth;
    try {
        restored->Load(m_savedFileName);
        *m_screenPage = std::move(restored);
    } catch (const tiff_except &) {
        // The screen stays without a page object; the document window keeps its bitmap.
    }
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
            const std::size_t rowBytes = std::min<std::size_t>(bitmap.RowPitch(), std::size_t(inverted.bytesPerLine()));
            for (int y = 0; y < height; ++y) {
                const std::uint8_t *from = bitmap.ScanLine(static_cast<std::uint32_t>(y));
                uchar *to = inverted.scanLine(y);
                for (std::size_t i = 0; i < rowBytes; ++i)
                    to[i] = static_cast<uchar>(~from[i]);
            }
            return inverted;
        }
        QImage shared(bitmap.Bits(), width, height, pitch, QImage::Format_Mono);
        shared.setColorTable(QList<QRgb>(table.begin(), table.end()));
        return shared;
    }
    QImage shared(bitmap.Bits(), width, height, pitch, QImage::Format_Indexed8);
    shared.setColorTable(QList<QRgb>(table.begin(), table.end()));
    return shared;
}
