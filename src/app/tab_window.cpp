#include "tab_window.h"

#include "small_screen.h"
#include "tab_child.h"
#include "tab_dialog.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QWheelEvent>

TabStrip::TabStrip(QWidget *parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideRight);
    setFocusPolicy(Qt::TabFocus);
}

void TabStrip::SetFixedTabWidth(int width)
{
    if (width == m_fixedWidth)
        return;
    m_fixedWidth = width;
    // Makes the bar take the new tab sizes.
    setIconSize(iconSize());
    updateGeometry();
    update();
}

QSize TabStrip::tabSizeHint(int index) const
{
    QSize s = QTabBar::tabSizeHint(index);
    if (m_fixedWidth > 0)
        s.setWidth(m_fixedWidth);
    return s;
}

QSize TabStrip::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

TabWindow::TabWindow(QWidget *parent, int id)
    : QWidget(parent)
    , m_strip(new TabStrip(this))
    , m_hbar(new QScrollBar(Qt::Horizontal, this))
    , m_vbar(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QString::number(id));
    m_hbar->setAccessibleName(QStringLiteral("Page horizontal scroll bar"));
    m_vbar->setAccessibleName(QStringLiteral("Page vertical scroll bar"));
    for (QScrollBar *bar : { m_hbar, m_vbar }) {
        bar->hide();
        bar->setSingleStep(20);
        connect(bar, &QScrollBar::valueChanged, this, [this] { LayoutPage(); });
    }
    // Tab and the mnemonics move the focus to controls scrolled out of view: they come in.
    m_focusWatch
        = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { ShowFocus(now); });
    m_strip->setObjectName(QStringLiteral("tabStrip"));
    connect(m_strip, &QTabBar::currentChanged, this, &TabWindow::OnStripChanged);
    PlaceStrip();
}

TabWindow::~TabWindow()
{
    // The pages' windows go with the base class, after the members: the focus moving then
    // must not reach this host.
    disconnect(m_focusWatch);
}

int TabWindow::FrameWidth() const
{
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
}

void TabWindow::PlaceStrip()
{
    m_strip->setGeometry(0, 0, width(), m_strip->sizeHint().height());
}

QRect TabWindow::DisplayRect() const
{
    const int fw = FrameWidth();
    const int top = m_strip->sizeHint().height();
    return QRect(0, top, width(), height() - top).adjusted(fw, fw, -fw, -fw);
}

QSize TabWindow::Decoration() const
{
    const int fw = FrameWidth();
    return { 2 * fw, m_strip->sizeHint().height() + 2 * fw };
}

int TabWindow::Count() const
{
    return static_cast<int>(m_children.size());
}
int TabWindow::CurrentIndex() const
{
    return m_strip->currentIndex();
}

void TabWindow::AddChild(TabChild *child)
{
    const int selectedBefore = m_strip->currentIndex();
    {
        m_quiet = true;
        m_children.push_back(child);
        m_strip->addTab(child->TabText());
        m_quiet = false;
    }
    // Measure the page: create its window hidden when it has none, and destroy it again.
    if (TabDialog *d = child->Dialog()) {
        const bool hadWindow = d->Window() != nullptr;
        if (!hadWindow)
            d->Create(this);
        m_maxPageWidth = std::max(m_maxPageWidth, child->PageWidth());
        m_maxPageHeight = std::max(m_maxPageHeight, child->PageHeight());
        if (!hadWindow)
            d->DestroyWindow();
    }
    if (selectedBefore < 0) {
        SelectPage(0);
    } else if (TabChild *current = ChildAt(selectedBefore)) {
        if (current->Dialog() && current->Dialog()->Window())
            FocusFirstControl(current->Dialog()->Window());
    }
    // The fixed tab width depends on the number of tabs.
    LayoutPage();
}

TabChild *TabWindow::ChildAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

TabChild *TabWindow::CurrentChild() const
{
    return ChildAt(m_strip->currentIndex());
}

int TabWindow::IndexOf(const TabChild *child) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_children[static_cast<std::size_t>(i)] == child)
            return i;
    return -1;
}

int TabWindow::SelectPage(int index)
{
    if (TabChild *current = CurrentChild()) {
        if (TabDialog *d = current->Dialog()) {
            // A programmatic change asks the page but moves in any case; a page that keeps its
            // window is at least put out of sight.
            if (!d->CloseWindow() && d->Window())
                d->Window()->hide();
        }
    }
    const int previous = m_strip->currentIndex();
    m_quiet = true;
    m_strip->setCurrentIndex(index);
    m_quiet = false;
    if (previous >= 0)
        ShowSelected();
    return previous;
}

bool TabWindow::SelectChild(TabChild *child)
{
    if (child && child == CurrentChild())
        return true;
    const int index = IndexOf(child);
    if (index < 0)
        return false;
    SelectPage(index);
    return true;
}

void TabWindow::ShowSelected()
{
    TabChild *child = CurrentChild();
    if (!child)
        return;
    m_shown = m_strip->currentIndex();
    TabDialog *d = child->Dialog();
    if (!d)
        return;
    d->Create(this);
    LayoutPage();
    if (QWidget *w = d->Window()) {
        w->show();
        FocusFirstControl(w);
    }
}

void TabWindow::OnStripChanged(int index)
{
    if (m_quiet)
        return;
    // The user picked another tab: the page being left may refuse.
    if (TabChild *leaving = ChildAt(m_shown); leaving && m_shown != index) {
        if (!leaving->CanLeave()) {
            m_quiet = true;
            m_strip->setCurrentIndex(m_shown);
            m_quiet = false;
            return;
        }
    }
    ShowSelected();
}

void TabWindow::LayoutPage()
{
    const QRect display = DisplayRect();
    if (Count() > 0)
        m_strip->SetFixedTabWidth(display.width() / Count());
    PlaceStrip();
    TabChild *child = CurrentChild();
    if (!child || !child->Dialog() || !child->Dialog()->Window())
        return;
    QWidget *w = child->Dialog()->Window();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A stretched page needs its own least height (its present height follows the room).
    const int least = std::max(w->minimumSize().height(), w->minimumSizeHint().height());
    const QSize need(w->width(), child->Stretch() ? least : w->height());
    const PageScrollLayout at
        = LayOutTabPage(display, need, child->Stretch(), 4, extent, QPoint(m_hbar->value(), m_vbar->value()));
    if (child->Stretch())
        w->setGeometry(at.page);
    else
        w->move(at.page.topLeft());
    const auto bar = [&](QScrollBar *b, bool shown, QRect where, int most, int page) {
        const QSignalBlocker quiet(b);
        b->setVisible(shown);
        b->setRange(0, most);
        b->setPageStep(std::max(page, 1));
        if (shown) {
            b->setGeometry(where);
            b->raise();
        }
    };
    bar(m_hbar, at.horizontal, QRect(at.room.left(), at.room.bottom() + 1, at.room.width(), extent), at.maxX,
        at.room.width());
    bar(m_vbar, at.vertical, QRect(at.room.right() + 1, at.room.top(), extent, at.room.height()), at.maxY,
        at.room.height());
    m_room = at.room;
    // The part scrolled out of the room must not paint over the tab strip or the frame.
    if (at.horizontal || at.vertical)
        w->setMask(QRegion(at.room.translated(-w->pos())));
    else
        w->clearMask();
}

void TabWindow::ShowFocus(QWidget *focus)
{
    TabChild *child = CurrentChild();
    QWidget *page = child && child->Dialog() ? child->Dialog()->Window() : nullptr;
    if (!focus || !page || !page->isAncestorOf(focus) || (!m_vbar->isVisible() && !m_hbar->isVisible()))
        return;
    const QRect at(focus->mapTo(this, QPoint(0, 0)), focus->size());
    const auto bring = [](QScrollBar *bar, int start, int end, int roomStart, int roomEnd) {
        if (!bar->isVisible())
            return;
        if (start < roomStart)
            bar->setValue(bar->value() - (roomStart - start));
        else if (end > roomEnd)
            bar->setValue(bar->value() + std::min(end - roomEnd, start - roomStart));
    };
    bring(m_vbar, at.top(), at.bottom(), m_room.top(), m_room.bottom());
    bring(m_hbar, at.left(), at.right(), m_room.left(), m_room.right());
}

void TabWindow::wheelEvent(QWheelEvent *event)
{
    // The wheel over a scrolled page's background moves it (its own lists keep their wheel).
    QScrollBar *bar = m_vbar->isVisible() ? m_vbar : (m_hbar->isVisible() ? m_hbar : nullptr);
    if (!bar) {
        QWidget::wheelEvent(event);
        return;
    }
    bar->setValue(bar->value() - event->angleDelta().y() * bar->singleStep() * 3 / 120);
    event->accept();
}

void TabWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutPage();
}

void TabWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first page was selected before the frame had its window; so that the frame's first
    // activation does not put the focus on the tab strip, the page's first control takes it now.
    TabChild *child = CurrentChild();
    if (!window()->focusWidget() && child && child->Dialog())
        FocusFirstControl(child->Dialog()->Window());
}

void TabWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.lineWidth = FrameWidth();
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = m_strip->sizeHint();
    opt.tabBarRect = m_strip->geometry();
    opt.selectedTabRect = m_strip->tabRect(m_strip->currentIndex()).translated(m_strip->pos());
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int top = m_strip->sizeHint().height() - overlap;
    opt.rect = QRect(0, top, width(), height() - top);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}
