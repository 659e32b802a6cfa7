#include "scrib_window.h"

#include "browse_dialog.h"
#include "command_ids.h"
#include "current_result_cursor.h"
#include "page_commands.h"
#include "plugin.h"
#include "plugin_tabs.h"
#include "result_dialog.h"
#include "result_window.h"
#include "search_dialog.h"
#include "small_screen.h"
#include "tab_child.h"
#include "tab_window.h"
#include "view_command.h"

#include "document_window.h"
#include "thumbnail_strip.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <QWindow>
#include <algorithm>

namespace {
constexpr int kInitialTabWidth = 600;
constexpr int kPaneExtraWidth = 100;
// Borders of a frame the window manager has not framed yet, per side.
constexpr int kFrameBorderAllowance = 4;
} // namespace

TScribWindow::TScribWindow(QWidget *parent, const QString &caption)
    : QWidget(parent)
    , m_tabs(new TabWindow(this, Cmd::TabControl))
    , m_document(new DocumentWindow(this))
    , m_strip(new ThumbnailStrip(this))
{
    m_strip->setObjectName(QStringLiteral("ThumbnailStrip"));
    m_strip->hide();
    setObjectName(QStringLiteral("TScribWindow"));
    setWindowTitle(caption);
    m_tabs->resize(kInitialTabWidth, m_tabs->height());
    m_document->setObjectName(QStringLiteral("DocumentWindow"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // Reading on: Space at the bottom of a page goes to the next one, Shift+Space at the top
    // back to the previous one, through the page commands as PgDn and PgUp would.
    connect(m_document, &DocumentWindow::NextPageWanted, this, [this] {
        PageCommands *pages = m_pageCommands ? m_pageCommands() : nullptr;
        if (pages && pages->HasIssue() && pages->CanGoForward())
            pages->NextPage();
    });
    connect(m_document, &DocumentWindow::PreviousPageWanted, this, [this] {
        PageCommands *pages = m_pageCommands ? m_pageCommands() : nullptr;
        if (pages && pages->HasIssue() && pages->CanGoBack())
            pages->PrevPage();
    });

    AddTab(std::make_unique<BrowseDialog>(), m_browseTab, QStringLiteral("&Browse"), true);
    AddTab(std::make_unique<SearchDialog>(), m_searchTab, QStringLiteral("&Search"), false);
    AddTab(std::make_unique<ResultDialog>(), m_itemTab, QStringLiteral("&Item"), false);
    AddPluginTabs(*this, Plugins());

    ApplyMinimumSize();
}

void TScribWindow::ApplyMinimumSize()
{
    const QSize rule = m_pageAlone ? QSize(0, 0) : QSize(MinPaneWidth(), MinPaneHeight());
    QWidget *frame = window();
    const QScreen *screen = frame->screen();
    if (!screen || frame == this) {
        if (minimumSize() != rule)
            setMinimumSize(rule);
        return;
    }
    // What the frame adds around the pane: its bars, and the window manager's title bar and
    // borders (known once it has framed the window; until then an allowance for them).
    QSize decoration = frame->frameGeometry().size() - frame->size();
    const bool framed = !decoration.isNull();
    if (!framed) {
        const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        decoration = QSize(2 * kFrameBorderAllowance, title + 2 * kFrameBorderAllowance);
    }
    // The frame's bars above and below the pane, by their own heights (the sizes of the moment
    // may be stale while a resize is under way).
    int bars = 0;
    for (QWidget *w : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isHidden()
            && (qobject_cast<QMenuBar *>(w) || qobject_cast<QToolBar *>(w) || qobject_cast<QStatusBar *>(w)))
            bars += w->sizeHint().height();
    }
    const QSize extra = QSize(0, bars) + decoration;
    const QRect room = screen->availableGeometry();
    const QSize least = ClampedPaneMinimum(rule, room.size(), extra);
    if (minimumSize() == least)
        return;
    setMinimumSize(least);
    // A frame the old minimum made larger than the screen comes back inside it (only as the
    // minimum changes: a frame the user stretches over two screens stays as it is).
    if (!frame->isVisible() || frame->isMaximized() || frame->isFullScreen())
        return;
    const QSize most = room.size() - decoration;
    if (frame->width() > most.width() || frame->height() > most.height())
        frame->resize(frame->size().boundedTo(most));
    // A title bar above the screen cannot be reached to move the window: it comes down.
    if (const QRect now = frame->frameGeometry(); framed && now.top() < room.top())
        frame->move(now.left(), room.top());
}

void TScribWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ApplyMinimumSize();
    if (QWindow *handle = window()->windowHandle()) {
        connect(handle, &QWindow::screenChanged, this, &TScribWindow::ApplyMinimumSize, Qt::UniqueConnection);
    }
    if (window() != this && !m_watchingFrame) {
        // The frame's title bar and borders are known once the window manager has framed it,
        // which moves or resizes the frame but not always the pane.
        window()->installEventFilter(this);
        m_watchingFrame = true;
    }
}

bool TScribWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::WindowActivate))
        ApplyMinimumSize();
    return QWidget::eventFilter(watched, event);
}

TScribWindow::~TScribWindow()
{
    // The pages' windows go before the tab host that is their parent.
    m_dialogs.clear();
}

void TScribWindow::AddTab(
    std::unique_ptr<TabDialog> dialog, std::unique_ptr<TabChild> &slot, const QString &text, bool stretch)
{
    slot = std::make_unique<TabChild>(dialog.get(), text, stretch);
    m_dialogs.push_back(std::move(dialog));
    m_tabs->AddChild(slot.get());
}

void TScribWindow::AddExtraTab(std::unique_ptr<TabDialog> dialog, const QString &text)
{
    AddTab(std::move(dialog), m_extraTabs.emplace_back(), text, false);
}

int TScribWindow::MinPaneWidth() const
{
    return m_tabs->MaxPageWidth() == 0 ? 0 : m_tabs->MaxPageWidth() + kPaneExtraWidth;
}

int TScribWindow::MinPaneHeight() const
{
    return m_tabs->MaxPageHeight() == 0 ? 0 : m_tabs->MaxPageHeight() + m_tabs->Decoration().height();
}

void TScribWindow::LayoutPane()
{
    if (m_widthButtonDown)
        m_fullWidth = m_widthButtonDown();
    const int W = width(), H = height();
    int x = 0;
    if (m_fullWidth || m_pageAlone) {
        m_tabs->hide();
    } else {
        m_tabs->show();
        // On a screen narrower than the design's minimum the tab pages give way (they scroll).
        x = m_tabs->MaxPageWidth() + m_tabs->Decoration().width();
        if (W < MinPaneWidth())
            x = std::min(x, std::max(W - kPaneExtraWidth, 0));
        m_tabs->setGeometry(0, 0, x, H);
    }
    const bool strip = m_thumbnailsShown && !m_pageAlone;
    const int stripHeight = strip ? std::min(m_strip->iconSize().height() + 48, H / 2) : 0;
    m_strip->setVisible(strip);
    if (strip)
        m_strip->setGeometry(x, H - stripHeight, W - x, stripHeight);
    m_document->setGeometry(x, 0, W - x, H - stripHeight);
}

void TScribWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The frame's title bar and borders are known once the window manager has framed it.
    ApplyMinimumSize();
    LayoutPane();
}

void TScribWindow::SetPageAlone(bool alone)
{
    m_pageAlone = alone;
    // Without the tabs nothing needs their room: the page alone fits any screen.
    ApplyMinimumSize();
    LayoutPane();
}

void TScribWindow::SetThumbnailsShown(bool shown)
{
    m_thumbnailsShown = shown;
    LayoutPane();
}

bool TScribWindow::ShowPageFile(const QString &path)
{
    return m_document->SetPage(path);
}

bool TScribWindow::SelectChild(TabChild *child)
{
    return m_tabs->SelectChild(child);
}

int TScribWindow::PageHelpTopic(const QWidget *focus) const
{
    TabChild *current = m_tabs->CurrentChild();
    const TabDialog *dialog = current ? current->Dialog() : nullptr;
    const QWidget *page = dialog ? dialog->Window() : nullptr;
    if (!focus || !page || (focus != page && !page->isAncestorOf(focus)))
        return 0;
    return dialog->HelpContext();
}

bool TScribWindow::CanClose()
{
    TabChild *current = m_tabs->CurrentChild();
    return !current || !current->Dialog() || !current->Dialog()->Window() || current->Dialog()->CanClose();
}

void TScribWindow::Notify(int code)
{
    if ((code & NotifyCode::kNewResultSet) && HasResults(ReadResultCursor()))
        SelectChild(m_itemTab.get());
}

void TScribWindow::SetView(int command)
{
    SetViewCommand(command);
    if (m_fitGroup)
        m_fitGroup(command);
}

bool TScribWindow::ProcessCommand(int id)
{
    switch (id) {
    case Cmd::SearchResults:
        ResultWindow::Open();
        return true;
    case Cmd::PrevItem:
        StepCurrentResult(ItemStep::Previous);
        return true;
    case Cmd::NextItem:
        StepCurrentResult(ItemStep::Next);
        return true;
    case Cmd::FitWindow:
        SetView(id);
        m_document->SetFitMode(0);
        return true;
    case Cmd::FitWidth:
        SetView(id);
        m_document->SetFitMode(1);
        return true;
    case Cmd::ActualSize:
        SetView(id);
        m_document->SetFitMode(4);
        return true;
    case Cmd::ZoomIn:
        if (m_document->CanZoomIn()) {
            SetView(id);
            m_document->ZoomIn();
        }
        return true;
    case Cmd::ZoomOut:
        if (m_document->CanZoomOut()) {
            SetView(id);
            m_document->ZoomOut();
        }
        return true;
    case Cmd::RotateLeft:
        m_document->RotateLeft();
        return true;
    case Cmd::RotateRight:
        m_document->RotateRight();
        return true;
    case Cmd::ShowSearchTab:
        SelectChild(m_searchTab.get());
        return true;
    case Cmd::ShowItemTab:
        SelectChild(m_itemTab.get());
        return true;
    case Cmd::ShowBrowseTab:
        SelectChild(m_browseTab.get());
        return true;
    default:
        return false;
    }
}

bool TScribWindow::QueryCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::SearchResults:
        state.enabled = HasResults(ReadResultCursor());
        return true;
    case Cmd::PrevItem:
        state.enabled = CanStep(ReadResultCursor(), ItemStep::Previous);
        return true;
    case Cmd::NextItem:
        state.enabled = CanStep(ReadResultCursor(), ItemStep::Next);
        return true;
    case Cmd::FitWindow:
    case Cmd::FitWidth:
        state.enabled = true;
        state.checked = ViewCommand() == id;
        return true;
    case Cmd::ActualSize:
    case Cmd::ShowSearchTab:
    case Cmd::ShowItemTab:
    case Cmd::ShowBrowseTab:
        state.enabled = true;
        return true;
    case Cmd::ZoomIn:
        state.enabled = m_document->CanZoomIn();
        return true;
    case Cmd::ZoomOut:
        state.enabled = m_document->CanZoomOut();
        return true;
    case Cmd::RotateLeft:
    case Cmd::RotateRight:
        state.enabled = m_document->HasPage();
        return true;
    default:
        return false;
    }
}
