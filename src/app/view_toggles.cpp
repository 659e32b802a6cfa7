/*
 * Holds the on/off state of four reading toggles and pushes each change to whatever exists to show
 * it. ProcessCommand flips a flag through its toggle or setter, and QueryCommand reports the same
 * flags for enabling and check marks. The document is looked up afresh through frame and pane on
 * each change, so a flag can change while there is no document. Attach has to supply the frame
 * before full screen can work.
 */
#include "view_toggles.h"

#include "command_ids.h"
#include "page_state.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"

#include "document_window.h"
#include "registry.h"
#include "registry_values.h"

#include <QMenuBar>
#include <QStatusBar>

#include <utility>

ViewToggles::ViewToggles(Registry &registry, std::function<PageState *()> pages, std::function<void()> onePage)
    : m_registry(registry)
    , m_pages(std::move(pages))
    , m_onePage(std::move(onePage))
{
}

void ViewToggles::Attach(TSDIDecFrame *frame, QWidget *toolbar)
{
    m_frame = frame;
    m_toolbar = toolbar;
    m_invert = m_registry.ReadSetting(RegistryValues::kInvert) != 0;
}

void ViewToggles::ApplyStoredTwoPages()
{
    // Any nonzero stored value counts as on; a stored 0 still runs the whole off path, m_onePage
    // included.
    SetTwoPages(m_registry.ReadSetting(RegistryValues::kTwoPages) != 0);
}

TScribWindow *ViewToggles::Pane() const
{
    return m_frame ? m_frame->Pane() : nullptr;
}

DocumentWindow *ViewToggles::Document() const
{
    TScribWindow *pane = Pane();
    return pane ? pane->Document() : nullptr;
}

void ViewToggles::ToggleGray()
{
    // Not written to the registry, unlike Invert, so a new object starts with gray on again.
    m_gray = !m_gray;
    if (DocumentWindow *doc = Document()) {
        doc->SetGray(m_gray);
        doc->RefreshGray();
    }
}

void ViewToggles::ToggleInvert()
{
    m_invert = !m_invert;
    m_registry.WriteSetting(RegistryValues::kInvert, m_invert ? 1U : 0U);
    if (DocumentWindow *doc = Document())
        doc->SetInvert(m_invert);
}

void ViewToggles::SetTwoPages(bool on)
{
    m_twoPages = on;
    if (DocumentWindow *doc = Document())
        doc->SetTwoPages(on);
    // m_pages must hold a callable, though it may return null; m_onePage may be empty.
    if (PageState *pages = m_pages())
        pages->SetTwoPages(on);
    if (!on && m_onePage)
        m_onePage(); // the page stays without being shown again: only the facing page's mark goes
}

void ViewToggles::SetFullScreen(bool on)
{
    // A repeated request must stop here: a second "on" would overwrite m_wasMaximized while the
    // frame is already full screen.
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
        // Read before showFullScreen, which clears the maximized state; leaving full screen picks
        // showMaximized or showNormal by it.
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

bool ViewToggles::ProcessCommand(int id)
{
    switch (id) {
    case Cmd::ScaleToGray:
        ToggleGray();
        return true;
    case Cmd::Invert:
        ToggleInvert();
        return true;
    case Cmd::FullScreen:
        SetFullScreen(!m_fullScreen);
        return true;
    case Cmd::TwoPages:
        SetTwoPages(!m_twoPages);
        // Saved here rather than in SetTwoPages, so applying the stored setting does not write it
        // back.
        m_registry.WriteSetting(RegistryValues::kTwoPages, m_twoPages ? 1U : 0U);
        return true;
    default:
        return false;
    }
}

bool ViewToggles::QueryCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::ScaleToGray:
        state.enabled = true;
        state.checked = m_gray;
        return true;
    case Cmd::Invert:
        state.enabled = true;
        state.checked = m_invert;
        return true;
    case Cmd::FullScreen:
        state.enabled = m_frame != nullptr;
        state.checked = m_fullScreen;
        return true;
    case Cmd::TwoPages:
        state.enabled = Pane() != nullptr;
        state.checked = m_twoPages;
        return true;
    default:
        return false;
    }
}
