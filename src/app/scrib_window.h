#pragma once
// TScribWindow: the navigator pane, client of the main frame. On the left the tab host with the
// Browse, Search and Item pages (and one page per plug-in), on the right the document window.
// It carries the view commands, the result-navigation commands and the tab shortcuts, and
// brings the Item page to the front when a search finds something.

#include "command_target.h"
#include "search_list_notify.h"

#include <QWidget>

#include <functional>
#include <memory>

class DocumentWindow;
class PageCommands;
class ThumbnailStrip;
class TabChild;
class TabDialog;
class TabWindow;

class TScribWindow : public QWidget, public CommandTarget, public SearchListNotify {
    Q_OBJECT
public:
    explicit TScribWindow(QWidget *parent = nullptr, const QString &caption = QString());
    ~TScribWindow() override;

    TabWindow *Tabs() const { return m_tabs; }
    DocumentWindow *Document() const { return m_document; }
    TabChild *ItemTab() const { return m_itemTab.get(); }
    TabChild *SearchTab() const { return m_searchTab.get(); }
    TabChild *BrowseTab() const { return m_browseTab.get(); }

    /// Places the tab host and the document window; the tab host is hidden while the width
    /// button is down.
    void LayoutPane();
    bool FullWidth() const { return m_fullWidth; }
    /// Where the width button's state comes from (the application's toolbar); without one the
    /// pane keeps the normal layout.
    void SetWidthButtonSource(std::function<bool()> isDown) { m_widthButtonDown = std::move(isDown); }
    /// Called with the new view command so the toolbar's fit group can follow it.
    void SetFitGroupSink(std::function<void(int)> sink) { m_fitGroup = std::move(sink); }

    /// Full screen: the document window alone, the tabs hidden.
    void SetPageAlone(bool alone);
    /// The thumbnail strip under the document window (hidden at start and in full screen).
    ThumbnailStrip *Thumbnails() const { return m_strip; }
    void SetThumbnailsShown(bool shown);
    bool ThumbnailsShown() const { return m_thumbnailsShown; }
    bool PageAlone() const { return m_pageAlone; }
    /// Where Space at the bottom of a page (and Shift+Space at its top) turns the page: the
    /// application's page commands at the time of the key (none: nothing happens).
    void SetPageCommandsSource(std::function<PageCommands *()> source) { m_pageCommands = std::move(source); }

    /// Shows a page file in the document window: true when it is shown (DocumentWindow::SetPage).
    bool ShowPageFile(const QString &path);
    int MinPaneWidth() const;
    int MinPaneHeight() const;
    /// Sets the pane's minimum size: MinPaneWidth x MinPaneHeight (none for the page alone), cut
    /// to what the screen of the frame leaves the pane (ClampedPaneMinimum); the tab pages
    /// scroll when they get less room than they need.
    void ApplyMinimumSize();
    bool SelectChild(TabChild *child);

    /// The help topic of the selected page when it holds `focus` (its dialog's HelpContext:
    /// Browse 1203, Search 1202, Item 1201); 0 when the focus is elsewhere.
    int PageHelpTopic(const QWidget *focus) const;

    /// Adds a tab after the pane's own ones (a plug-in's page; not stretched).
    void AddExtraTab(std::unique_ptr<TabDialog> dialog, const QString &text);
    /// The tabs added by AddExtraTab, in order.
    const std::vector<std::unique_ptr<TabChild>> &ExtraTabs() const { return m_extraTabs; }

    /// The close query of the pane: the selected page may refuse.
    bool CanClose();

    bool ProcessCommand(int id) override;
    bool QueryCommand(int id, CommandState &state) override;
    void Notify(int code) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddTab(std::unique_ptr<TabDialog> dialog, std::unique_ptr<TabChild> &slot, const QString &text, bool stretch);
    void SetView(int command);

    TabWindow *m_tabs;
    DocumentWindow *m_document;
    std::vector<std::unique_ptr<TabDialog>> m_dialogs;
    std::unique_ptr<TabChild> m_browseTab;
    std::unique_ptr<TabChild> m_searchTab;
    std::unique_ptr<TabChild> m_itemTab;
    std::vector<std::unique_ptr<TabChild>> m_extraTabs;
    bool m_fullWidth = false;
    bool m_pageAlone = false;
    bool m_thumbnailsShown = false;
    bool m_watchingFrame = false;
    ThumbnailStrip *m_strip;
    std::function<PageCommands *()> m_pageCommands;
    std::function<bool()> m_widthButtonDown;
    std::function<void(int)> m_fitGroup;
};
