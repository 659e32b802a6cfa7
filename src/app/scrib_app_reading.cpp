// The application's side of reading: what follows the page shown (hit marks, the page count,
// the caption, the thumbnail strip) and stepping through the hits of a text search.
#include "scrib_app.h"

#include "page_hits.h"
#include "page_state.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"

#include "document_window.h"
#include "page_caption.h"
#include "prompt.h"
#include "thumbnail_strip.h"

#include <QLabel>

#include <algorithm>

// SetPagePlace passes a new place on to the document, the page count and the caption, then stores
// the ordinals that FillThumbnails reads. GoToHit steps through the same m_hits object that
// supplies the marks there. Pane, document and page state may each be null, and the work that
// needs them is then skipped.
void TScribApp::SetPagePlace(const PagePlace &place)
{
    if (TScribWindow *pane = Pane(); pane && pane->Document()) {
        pane->Document()->SetPagePlace(place);
        const PageState *pages = Pages();
        if (!m_hits)
            m_hits = std::make_unique<PageHits>();
        // PageShown is called even without an issue, with nulls and ordinal 0, so m_hits also
        // learns that no issue page is shown.
        pane->Document()->SetHitMarks(pages && pages->HasIssue()
                ? m_hits->PageShown(pages->CurrentPublication(), pages->CurrentIssue(), pages->CurrentOrdinal())
                : m_hits->PageShown(nullptr, nullptr, 0));
        // Ordinal 0 means no partner; empty marks then replace those of an earlier partner.
        const std::int32_t partner = pages ? pages->PartnerOrdinal() : 0;
        pane->Document()->SetPartnerHitMarks(partner != 0 ? m_hits->MarksOf(partner) : HitMarks {});
    }
    if (m_pageCount)
        m_pageCount->setText(QString::fromStdString(PageOfTotalText(place)));
    UpdateCaption();
    // Both ordinals are kept even while the strip is hidden, so a later FillThumbnails finds them
    // current.
    m_stripOrdinal = place.pageOrdinal;
    m_stripPartner = Pages() ? Pages()->PartnerOrdinal() : 0;
    FillThumbnails();
}

void TScribApp::FillThumbnails()
{
    TScribWindow *pane = Pane();
    PageState *pages = Pages();
    if (!pane || !pane->ThumbnailsShown() || !pages)
        return;
    ThumbnailStrip *strip = pane->Thumbnails();
    const std::vector<PageState::StripEntry> entries = pages->IssuePages();
    QString issue;
    // The joined paths identify the issue: a changed label alone does not rebuild the strip.
    for (const PageState::StripEntry &e : entries)
        issue += e.path + QLatin1Char('\n');
    if (issue != m_stripIssue) {
        // Another issue (or none): its pages from the start, outward from the page shown.
        m_stripIssue = issue;
        std::vector<StripPage> strips;
        strips.reserve(entries.size());
        for (const PageState::StripEntry &e : entries)
            strips.push_back({ e.label, e.path });
        // Ordinals start at 1, strip indexes at 0: page 5 is index 4, and ordinal 0 is raised from
        // -1 to 0.
        strip->SetIssue(strips, std::max(m_stripOrdinal - 1, 0));
    } else {
        strip->SetCurrent(m_stripOrdinal - 1);
    }
    // No partner gives -1 here, without a clamp.
    strip->SetPartner(m_stripPartner - 1);
}

void TScribApp::GoToHit(bool forward)
{
    PageState *pages = Pages();
    // Without a page state Advance is not called, so the hit position stays put.
    const std::optional<PageHits::Step> step = m_hits && pages ? m_hits->Advance(forward) : std::nullopt;
    if (!step)
        return;
    if (step->ordinal != pages->CurrentOrdinal())
        pages->GoToOrdinal(step->ordinal); // the page shown gets its marks
    else if (TScribWindow *pane = Pane(); pane && pane->Document())
        pane->Document()->SetHitMarks(m_hits->Marks());
    SetStatusText(step->status);
    if (step->alone)
        Prompter().Beep(PromptIcon::None);
}

void TScribApp::UpdateCaption()
{
    TScribWindow *pane = Pane();
    if (!m_frame || !pane || !pane->Document())
        return;
    const QString caption = pane->Document()->CaptionText();
    if (m_frame->windowTitle() != caption)
        m_frame->setWindowTitle(caption);
}
