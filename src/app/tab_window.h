#pragma once
// TabWindow: the navigator pane's tab host. Each tab carries a TabChild; only the dialog of the
// selected tab has a window. Leaving a tab by clicking another asks the page (CanLeave) and is
// refused when the page says no; a programmatic selection (SelectPage) asks too but moves in
// any case. Pages are measured when added, so the host knows the widest and tallest page.

#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

#include <vector>

class TabChild;

/// The tab strip: tabs of one fixed width when the host asks for it.
class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);
    void SetFixedTabWidth(int width);
    int FixedTabWidth() const { return m_fixedWidth; }

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    int m_fixedWidth = 0;
};

class TabWindow : public QWidget {
    Q_OBJECT
public:
    TabWindow(QWidget *parent, int id);
    ~TabWindow() override;

    int MaxPageWidth() const { return m_maxPageWidth; }
    int MaxPageHeight() const { return m_maxPageHeight; }

    /// Appends a tab for `child` (not owned), measures its page and selects it when it is the
    /// first; otherwise the focus goes back to the page that was selected.
    void AddChild(TabChild *child);
    virtual void LayoutPage();
    virtual TabChild *ChildAt(int index) const;
    virtual TabChild *CurrentChild() const;
    virtual void ShowSelected();
    /// Closes the selected page's window (when it agrees), selects `index` and shows it.
    /// Returns the previously selected index.
    virtual int SelectPage(int index);
    int IndexOf(const TabChild *child) const;
    /// True when `child` is selected afterwards; false when the host does not hold it.
    bool SelectChild(TabChild *child);

    int Count() const;
    int CurrentIndex() const;
    TabStrip *Strip() const { return m_strip; }
    /// The client area less the tab strip and the borders: where pages go.
    QRect DisplayRect() const;
    /// What the tab strip and borders take: client size minus display size.
    QSize Decoration() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void OnStripChanged(int index);
    void PlaceStrip();
    int FrameWidth() const;

    TabStrip *m_strip;
    // A page larger than the room the host has (a small screen) scrolls instead of being cut.
    QScrollBar *m_hbar;
    QScrollBar *m_vbar;
    QRect m_room; // the part of the display the scrolled page shows
    QMetaObject::Connection m_focusWatch;
    /// Scrolls a scrolled page so that `focus` (one of its controls) is in view.
    void ShowFocus(QWidget *focus);
    std::vector<TabChild *> m_children;
    int m_maxPageWidth = 0;
    int m_maxPageHeight = 0;
    int m_shown = -1; // the tab whose page is shown
    bool m_quiet = false; // selection changes made by the host itself
};
