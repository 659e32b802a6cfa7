/*
 * Decides what each sheet of a job shows and leaves reading and drawing to the canvas. MapPage
 * turns the job's page number into an issue ordinal, from which PagePath and FooterFor get the
 * image file and the footer line. BeginPrinting notes the screen page's settings and empties its
 * slot, and EndPrinting fills the slot again, so the two calls belong together around the pages.
 */
#include "a_printout.h"

#include "drive_path.h"
#include "label_text.h"
#include "page.h"
#include "part.h"
#include "print_canvas.h"
#include "print_discs.h"
#include "print_footer.h"
#include "print_messages.h"
#include "publication.h"
#include "rec.h"

APrintout::APrintout(Publication &publication, const Part &issue, std::int32_t current, const Rec *article,
    PrintDiscs &discs, PrintMessages &messages, std::unique_ptr<page> *screenPage)
    : m_publication(publication)
    , m_issue(issue)
    , m_current(current)
    , m_article(article)
    , m_discs(discs)
    , m_messages(messages)
    , m_screenPage(screenPage)
{
}

APrintout::~APrintout() = default;

const std::string &APrintout::Title() const
{
    return m_publication.Title();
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
    // Page n is index n - 1 of the article's list: page 3 takes the label at index 2, and the
    // issue then says which ordinal carries that label. Callers must expect -1.
    const std::optional<std::string> label = m_article->PageLabel(n - 1);
    return label ? m_issue.OrdinalOfLabel(*label) : -1;
}

void APrintout::SetPrintParams(PrintCanvas *canvas, bool canStretchImages)
{
    m_canvas = canvas;
    m_canStretch = canStretchImages;
}

void APrintout::BeginPrinting()
{
    // The name and settings are copied first because reset destroys the page they are read from.
    if (m_screenPage && *m_screenPage) {
        page &shown = **m_screenPage;
        m_savedFileName = shown.FileName();
        m_savedGray = shown.Gray;
        m_savedZoomWidth = shown.ZoomWidth;
        m_screenPage->reset();
    }
    // A year without a label is on no disc: an empty label would match a drive without one.
    std::optional<std::string> label = m_publication.DiskLabel(m_issue.Year());
    if (label && label->empty())
        label.reset();
    m_abort = !m_discs.FindDiscForPrinting(label);
}

bool APrintout::HasPage(std::int32_t n)
{
    if (m_abort)
        return false;
    if (!m_canStretch) {
        m_messages.Show("The selected printer is incapable of printing the image.");
        return false;
    }
    if (n < 1)
        return false;
    // For a four-page article in a 90-page issue, page 5 is refused in ArticleMode but is an
    // ordinary ordinal otherwise.
    return ArticleMode ? m_article && n <= m_article->PageCount() : n <= m_issue.PageCount();
}

std::string APrintout::PagePath(std::int32_t ordinal) const
{
    const std::string relative = m_issue.ImageFileName(ordinal);
    const std::optional<std::string> root = m_discs.PrintRoot();
    if (!root)
        return relative;
    // The catalogue spells file names in Latin-1, the drives in UTF-8.
    return DrivePath(*root, Latin1ToUtf8(relative));
}

std::string APrintout::FooterFor(std::int32_t n) const
{
    const std::int32_t ordinal = MapPage(n);
    // When the issue has no label for the page, the article's own label still names it in the
    // footer.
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
        if (!m_canvas)
            return;
        // Nothing is drawn until the image has been read, so a tiff_except from the read leaves
        // the sheet blank. KeepFooterInside adjusts the layout that LayOutSheet made, so it must
        // run before DrawSheet.
        const std::unique_ptr<SheetImage> image = m_canvas->ReadImage(PagePath(ordinal));
        const PrintMetrics device = m_canvas->Metrics();
        SheetLayout sheet = LayOutSheet(image->width, image->height, image->xDpi, image->yDpi, device);
        KeepFooterInside(sheet, m_canvas->FooterInset(), device);
        m_canvas->DrawSheet(*image, sheet, FooterFor(n));
    } catch (const tiff_except &e) {
        // The sheet of this page stays blank; the job goes on with the next one.
        m_messages.Show(e.what());
    }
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
        // The slot takes the new page only after Load has succeeded; on tiff_except it stays null.
        // Gray and ZoomWidth are set earlier, so they already hold while the file is read.
        restored->Load(m_savedFileName);
        *m_screenPage = std::move(restored);
    } catch (const tiff_except &) {
        // The screen stays without a page object; the document window keeps its bitmap.
    }
}
