// The application's side of reading: the view toggles (gray, invert, two pages, full screen),
// what follows the page shown (hit marks, the page count, the caption, the thumbnail strip) and
// stepping through the hits of a text search.
#include "scrib_app.h"

#include "page_hits.h"
#include "page_state.h"
#include "scrib_toolbar.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"

#include "document_window.h"
#include "page_caption.h"
#include "prompt.h"
#include "registry.h"
#include "registry_values.h"
#include "thumbnail_strip.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>

// Flips the flag even when no document is open, so Gray() and the next document-independent query
// agree. Unlike the invert and two-page toggles, nothing is handed on beyond the document: it gets
// the new value first and is then told to refresh.
void TScribApp::ToggleGray()
{
    m_gray = !m_gray;
    if (TScribWindow *pane = Pane(); pane && pane->Document()) {
        pane->Document()->SetGray(m_gray);
        pane->Document()->RefreshGray();
    }
}

void TScribApp::ToggleInvert()
{
    m_invert = !m_invert;
    // The setting is written whether or not a document is open; an open one is updated afterwards.
    m_registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), QString::fromLatin1(RegistryValues::kInvert),
        m_invert ? 1U : 0U);
    if (TScribWindow *pane = Pane(); pane && pane->Document())
        pane->Document()->SetInvert(m_invert);
}

void TScribApp::SetTwoPages(bool on)
{
    m_twoPages = on;
    if (TScribWindow *pane = Pane(); pane && pane->Document())
        pane->Document()->SetTwoPages(on);
    if (PageState *pages = Pages())
        pages->SetTwoPages(on);
    // Turning the view on needs no strip work here, because SetPagePlace reads the facing page
    // from the page state each time it runs.
    if (!on) {
        // The page stays without being shown again: only the facing page's mark goes.
        m_stripPartner = 0;
        FillThumbnails();
    }
}

void TScribApp::SetFullScreen(bool on)
{
    // A repeated call must stop here: entering twice would read the maximized state from a window
    // that is already full screen and lose the one to return to.
    if (!m_frame || on == m_fullScreen)
        return;
    m_fullScreen = on;
    m_frame->menuBar()->setVisible(!on);
    if (m_toolbar)
        m_toolbar->setVisible(!on);
    if (m_frame->statusBar())
        m_frame->statusBar()->setVisible(!on);
    TScribWindow *pane = Pane();
    if (pane)
        pane->SetPageAlone(on);
    if (on) {
        // Read before showFullScreen, which clears the maximized state; leaving full screen
        // chooses between showMaximized and showNormal by it.
        m_wasMaximized = m_frame->isMaximized();
        m_frame->showFullScreen();
        if (pane && pane->Document())
            pane->Document()->setFocus(); // the reading keys work at once
    } else if (m_wasMaximized) {
        m_frame->showMaximized();
    } else {
        m_frame->showNormal();
    }
}

void TScribApp::SetPagePlace(const PagePlace &place)
{
    if (TScribWindow *pane = Pane(); pane && pane->Document()) {
        pane->Document()->SetPagePlace(place);
        const PageState *pages = Pages();
        if (!m_hits)
            m_hits = std::make_unique<PageHits>();
        // Without an issue the hit object is given null and 0, so it is still told that no page is
        // shown.
        pane->Document()->SetHitMarks(pages && pages->HasIssue()
                ? m_hits->PageShown(pages->CurrentPublication(), pages->CurrentIssue(), pages->CurrentOrdinal())
                : m_hits->PageShown(nullptr, nullptr, 0));
        // Ordinal 0 stands for no facing page, which gets an empty set of marks.
        const std::int32_t partner = pages ? pages->PartnerOrdinal() : 0;
        pane->Document()->SetPartnerHitMarks(partner != 0 ? m_hits->MarksOf(partner) : HitMarks {});
    }
    if (m_pageCount)
        m_pageCount->setText(QString::fromStdString(PageOfTotalText(place)));
    UpdateCaption();
    // Both numbers are stored before FillThumbnails reads them, and they stay current even when it
    // returns early because the strip is hidden.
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
    // The joined paths serve as the issue's identity. As a hidden strip returns above,
    // m_stripIssue keeps describing what the strip last received, and a changed issue is noticed
    // at the next call with the strip shown.
    QString issue;
    for (const PageState::StripEntry &e : entries)
        issue += e.path + QLatin1Char('\n');
    if (issue != m_stripIssue) {
        // Another issue (or none): its pages from the start, outward from the page shown.
        m_stripIssue = issue;
        std::vector<StripPage> strips;
        strips.reserve(entries.size());
        for (const PageState::StripEntry &e : entries)
            strips.push_back({ e.label, e.path });
        // Ordinals count from 1 and the strip from 0: page 45 becomes index 44, and ordinal 0 is
        // raised to index 0.
        strip->SetIssue(strips, std::max(m_stripOrdinal - 1, 0));
    } else {
        strip->SetCurrent(m_stripOrdinal - 1);
    }
    // With no facing page this passes -1; partner 46 becomes 45.
    strip->SetPartner(m_stripPartner - 1);
}

void TScribApp::GoToHit(bool forward)
{
    PageState *pages = Pages();
    // The step is empty until a first page shown with a document has created m_hits.
    const std::optional<PageHits::Step> step = m_hits && pages ? m_hits->Advance(forward) : std::nullopt;
    if (!step)
        return;
    // A hit on another page is marked through SetPagePlace once that page is shown; on the same
    // page no such call follows, so the marks are set directly.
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
    // The text comes from the document, so SetPagePlace hands it the new place before calling
    // this.
    const QString caption = pane->Document()->CaptionText();
    if (m_frame->windowTitle() != caption)
        m_frame->setWindowTitle(caption);
}
