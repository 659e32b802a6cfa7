#pragma once
// ViewToggles: the reading toggles of the View menu: Scale to Gray, Invert (kept in the
// settings), Two Pages (kept in the settings) and Full Screen (the page alone on the whole
// screen, Escape brings the frame back). It handles their commands as the last target of the
// routing.

#include "command_target.h"

#include <functional>

class DocumentWindow;
class PageState;
class QWidget;
class Registry;
class TSDIDecFrame;
class TScribWindow;

class ViewToggles : public CommandTarget {
public:
    /// `pages` gives the page state (null before the main window is built); `onePage` runs when
    /// the two-page view goes off (the thumbnail strip drops the facing page's mark).
    ViewToggles(Registry &registry, std::function<PageState *()> pages, std::function<void()> onePage);

    /// The frame and toolbar the toggles work on; reads the stored Invert setting.
    void Attach(TSDIDecFrame *frame, QWidget *toolbar);
    /// Shows the stored Two Pages setting.
    void ApplyStoredTwoPages();

    bool Gray() const { return m_gray; }
    bool Invert() const { return m_invert; }
    bool TwoPages() const { return m_twoPages; }
    bool FullScreen() const { return m_fullScreen; }
    /// The page alone on the whole screen (menu, toolbar, status bar and tabs hidden), or back.
    void SetFullScreen(bool on);

    bool ProcessCommand(int id) override;
    bool QueryCommand(int id, CommandState &state) override;

private:
    TScribWindow *Pane() const;
    DocumentWindow *Document() const;
    void ToggleGray();
    void ToggleInvert();
    /// The two-page view on or off: the window and the page state.
    void SetTwoPages(bool on);

    Registry &m_registry;
    std::function<PageState *()> m_pages;
    std::function<void()> m_onePage;
    TSDIDecFrame *m_frame = nullptr;
    QWidget *m_toolbar = nullptr;
    bool m_gray = true;
    bool m_invert = false;
    bool m_twoPages = false;
    bool m_fullScreen = false;
    bool m_wasMaximized = false;
};
