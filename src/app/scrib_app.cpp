/*
 * Builds the main window, joins its parts by signals and callbacks, and carries commands to
 * whatever handles them. Menu and toolbar choices enter at ChooseCommand, where help mode may take
 * them, while accelerator keys enter through the event filter and go straight to the router. Both
 * end in the router, which works from the chain RouteChain gives, and states are asked for by
 * QueryState along the same chain. The frame, toolbar and page field do not exist until
 * InitMainWindow has run, so the accessors return null before that and their callers test for it.
 * The page field, made there, supplies both the page state and the page commands.
 */
#include "scrib_app.h"

#include "command_ids.h"
#include "command_table.h"
#include "main_menu.h"
#include "message_field.h"
#include "page_commands.h"
#include "page_edit.h"
#include "page_hits.h"
#include "pref_dialog.h"
#include "project_rc_version.h"
#include "scrib_about_dlg.h"
#include "scrib_toolbar.h"
#include "scrib_window.h"
#include "sdi_dec_frame.h"
#include "view_command.h"
#include "width_button.h"

#include "a_printer.h"
#include "cd_drive_list.h"
#include "document_window.h"
#include "help.h"
#include "page.h"
#include "prompt.h"
#include "registry.h"
#include "result_window.h"
#include "search_list_notify.h"
#include "thumbnail_strip.h"
#include "volume_change.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {
// Set by the constructor and cleared by the destructor; it owns nothing. With two objects alive,
// the one constructed later is the current one.
TScribApp *g_app = nullptr;
} // namespace

// The callbacks look up the pane and page state when they are called, since neither exists yet.
// The frame and page field pointers are declared before the members that take these callbacks, so
// a lookup finds null and not an uninitialised pointer.
TScribApp::TScribApp(Registry &registry, const Volumes *volumes, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_volumes(volumes)
    // The results window shares F1, Shift+F1 and Esc of help mode, not the accelerators.
    , m_help([this](QObject *watched) { return InMainWindow(watched) || InResultsWindow(watched); },
          [this](const QWidget *focus) { return Pane() ? Pane()->PageHelpTopic(focus) : 0; })
    , m_view(
          registry, [this] { return Pages(); },
          [this] {
              m_stripPartner = 0;
              FillThumbnails();
          })
    , m_editCommands([this] { return Pane(); })
    , m_router([this] { return RouteChain(); }, &m_editCommands)
{
    g_app = this;
}

TScribApp::~TScribApp()
{
    // The filter goes first, so events sent while the widgets are torn down no longer come here.
    // The application object may already be gone by then.
    if (qApp)
        qApp->removeEventFilter(this);
    m_help.Leave();
    // The menu was built on the frame's menu bar, so it goes before the frame. Both are reset here
    // by hand because members die in reverse order of declaration: left to that, the frame would
    // outlive the help mode, view toggles and router its callbacks reach.
    m_menu.reset();
    m_frame.reset();
    // A later object may have taken the place, and its pointer must stay.
    if (g_app == this)
        g_app = nullptr;
}

TScribApp *TScribApp::Current()
{
    return g_app;
}

PageState *TScribApp::Pages() const
{
    return m_pageEdit ? &m_pageEdit->State() : nullptr;
}

TScribWindow *TScribApp::Pane() const
{
    return m_frame ? m_frame->Pane() : nullptr;
}

// The order matters: the page field needs the toolbar's issue line, the view toggles need the
// frame and toolbar, and the stored two-page setting is applied once the page field and document
// window are connected.
TSDIDecFrame *TScribApp::InitMainWindow()
{
    m_frame = std::make_unique<TSDIDecFrame>(m_registry, nullptr, m_showCommand);
    m_frame->setWindowIcon(QIcon(QStringLiteral(":/icons/scrib.svg")));

    m_menu = std::make_unique<MainMenu>(m_frame->menuBar());
    connect(m_menu.get(), &MainMenu::CommandChosen, this, &TScribApp::ChooseCommand);
    connect(m_menu.get(), &MainMenu::PopupOpening, this, &TScribApp::UpdatePopup);

    m_toolbar = new ScribToolbar(m_frame.get());
    m_frame->addToolBar(Qt::TopToolBarArea, m_toolbar);
    connect(m_toolbar, &ScribToolbar::CommandClicked, this, [this](int id) {
        ChooseCommand(id);
        // A click toggles a fit button by itself; the view command decides what is shown down.
        m_toolbar->SetFitGroup(ViewCommand());
    });
    connect(m_toolbar, &ScribToolbar::WidthToggled, this, &TScribApp::OnWidthToggled);
    // The page-number field holds the page state; the document window follows it.
    m_pageEdit = new PageEdit(
        PageServices { m_registry, m_volumes, nullptr }, m_toolbar->IssueLine(), [this] { return Pane(); });
    m_toolbar->SetPageField(m_pageEdit);
    // The page field serves as the page commands until SetPageCommands puts another object in its
    // place.
    m_pages = m_pageEdit;
    m_pageEdit->SetPlaceSink([this](const PagePlace &place) { SetPagePlace(place); });
    connect(m_frame->Pane()->Thumbnails(), &ThumbnailStrip::PageChosen, this, [this](int index) {
        // The strip counts from 0 and the page state from 1, so a click on thumbnail 44 goes to
        // ordinal 45.
        if (PageState *pages = Pages())
            pages->GoToOrdinal(index + 1);
    });

    auto *status = new QStatusBar(m_frame.get());
    status->setAccessibleName(QStringLiteral("Status bar"));
    status->setSizeGripEnabled(true);
    m_statusField = new MessageField(status);
    // Stretch 1 gives the message the width the page count leaves over; the count is a permanent
    // widget, which temporary status bar messages do not cover.
    status->addWidget(m_statusField, 1);
    m_pageCount = new QLabel(status);
    m_pageCount->setAccessibleName(QStringLiteral("Page of the issue"));
    status->addPermanentWidget(m_pageCount);
    m_frame->setStatusBar(status);
    connect(m_menu.get(), &MainMenu::HintChanged, m_statusField, &MessageField::SetHint);
    connect(m_toolbar, &ScribToolbar::HintChanged, m_statusField, &MessageField::SetHint);

    TScribWindow *pane = m_frame->Pane();
    pane->SetWidthButtonSource([this] { return WidthButtonDown(); });
    pane->SetFitGroupSink([this](int command) { m_toolbar->SetFitGroup(command); });
    m_toolbar->SetFitGroup(ViewCommand());
    // The member is read at each call, so a later SetPageCommands reaches the pane as well.
    pane->SetPageCommandsSource([this] { return m_pages; });
    m_view.Attach(m_frame.get(), m_toolbar);
    if (DocumentWindow *doc = pane->Document()) {
        doc->SetGray(m_view.Gray());
        doc->SetInvert(m_view.Invert());
        doc->SetViewMenu(m_menu->ViewMenu());
        connect(doc, &DocumentWindow::ViewChanged, this, &TScribApp::UpdateCaption);
        // A click on the facing page makes it the current one (printing, the field, the caption).
        connect(doc, &DocumentWindow::PartnerClicked, this, [this] {
            // Ordinal 0 means that no facing page is shown.
            if (PageState *pages = Pages(); pages && pages->PartnerOrdinal() != 0)
                pages->GoToOrdinal(pages->PartnerOrdinal());
        });
    }
    m_view.ApplyStoredTwoPages();

    m_frame->AddPublicationHelpEntries(*m_menu);
    connect(m_frame.get(), &TSDIDecFrame::CloseAllowed, this, [] {
        AppHelp().Quit();
        // The program ends with its main window, also while the results window is open (it
        // is closed first, so it saves its placement and column widths).
        ResultWindow::CloseOpen();
        QCoreApplication::quit();
    });

    // A filter on the application object sees the events of all objects in the main thread, the
    // results window and dialogs included, hence the window tests in eventFilter.
    qApp->installEventFilter(this);
    // aboutToBlock comes when the event loop has run out of work and is about to wait, which
    // serves as idle time.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &TScribApp::IdleUpdate);
    // The default printer may have been changed in another program while this one was in the
    // background.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            CheckDefaultPrinter();
    });
    return m_frame.get();
}

int TScribApp::Run()
{
    if (!m_frame)
        InitMainWindow();
    m_frame->ShowAsPlaced();
    return QApplication::exec();
}

bool TScribApp::WidthButtonDown() const
{
    return m_toolbar && m_toolbar->WidthButtonDown();
}

// --- routing ---------------------------------------------------------------------------------

std::vector<CommandTarget *> TScribApp::RouteChain()
{
    // Targets run from the innermost outwards. With the focus in a child of the pane, the walk
    // passes that child, its parents, the pane and the frame, keeping those that are command
    // targets, and then come the application and the view toggles. Before the window is built only
    // these last two remain.
    std::vector<CommandTarget *> chain;
    TScribWindow *pane = Pane();
    QWidget *start = QApplication::focusWidget();
    // Focus outside the pane, for example in the page-number field, counts as focus on the pane,
    // so pane commands still find their target. isAncestorOf is false for the pane itself, which
    // gives the same start.
    if (!pane || !start || !pane->isAncestorOf(start))
        start = pane;
    for (QWidget *w = start; w; w = w->parentWidget())
        if (auto *t = dynamic_cast<CommandTarget *>(w))
            chain.push_back(t);
    chain.push_back(this);
    chain.push_back(&m_view);
    return chain;
}

void TScribApp::ExecuteCommand(int id)
{
    m_router.Execute(id);
}

bool TScribApp::HelpInsteadOfCommand(int context)
{
    return m_help.HelpInsteadOfCommand(context);
}

void TScribApp::ChooseCommand(int id)
{
    const CommandInfo *info = FindCommand(id);
    // An id without an entry in the command table serves as its own help context.
    if (HelpInsteadOfCommand(info ? info->helpContext : id))
        return;
    m_router.Send(id);
}

void TScribApp::SendCommand(int id)
{
    m_router.Send(id);
}

CommandState TScribApp::QueryState(int id)
{
    return m_router.Query(id);
}

void TScribApp::UpdatePopup(QMenu *popup)
{
    for (QAction *a : popup->actions()) {
        // Items without an id in their data have no rule to ask and keep the state they have.
        if (a->isSeparator() || !a->data().isValid())
            continue;
        const CommandState s = QueryState(a->data().toInt());
        a->setEnabled(s.enabled);
        // A rule that gives no check state leaves the item unchecked.
        if (a->isCheckable())
            a->setChecked(s.checked.value_or(false));
    }
}

void TScribApp::IdleUpdate()
{
    // A rule that shows a message box (a page that fails while asked about zooming) runs a
    // nested event loop, which goes idle in its turn: one update at a time.
    if (!m_toolbar || m_inIdle)
        return;
    m_inIdle = true;
    m_toolbar->UpdateButtons([this](int id) { return QueryState(id); });
    m_inIdle = false;
}

// --- the application's commands --------------------------------------------------------------

bool TScribApp::ProcessCommand(int id)
{
    // True means the command was taken, even when there was nothing to act on, as with a page
    // command while no page commands are set. False leaves it unhandled here.
    switch (id) {
    case Cmd::Print:
        PrintCurrentArticle();
        return true;
    case Cmd::PrintSetup:
        // A changed default drops the old printer object first, so the setup works on one made for
        // the current default.
        CheckDefaultPrinter();
        Printer().Setup(m_frame.get());
        return true;
    case Cmd::Preferences: {
        PrefDialog sheet(m_registry, m_volumes, AppPrompt(), m_frame.get());
        sheet.exec();
        AppHelp().Quit();
        return true;
    }
    case Cmd::Thumbnails:
        if (TScribWindow *pane = Pane()) {
            pane->SetThumbnailsShown(!pane->ThumbnailsShown());
            m_stripIssue.clear(); // filled afresh when shown
            FillThumbnails();
        }
        return true;
    case Cmd::HelpContents:
        AppHelp().ShowContents();
        return true;
    case Cmd::HelpOnHelp:
        AppHelp().ShowHelpOnHelp();
        return true;
    case Cmd::HelpPrinting:
        AppHelp().ShowContext(Cmd::HelpPrinting);
        return true;
    case Cmd::About: {
        // The version reader is a temporary that dies once the dialog is constructed, so the
        // dialog must not keep a reference to it.
        TScribAboutDlg about(m_frame.get(), TProjectRCVersion());
        about.exec();
        return true;
    }
    case Cmd::FirstPage:
        if (m_pages)
            m_pages->FirstPage();
        return true;
    case Cmd::PrevPage:
        if (m_pages)
            m_pages->PrevPage();
        return true;
    case Cmd::NextPage:
        if (m_pages)
            m_pages->NextPage();
        return true;
    case Cmd::LastPage:
        if (m_pages)
            m_pages->LastPage();
        return true;
    case Cmd::FindNext:
    case Cmd::FindPrevious:
        GoToHit(id == Cmd::FindNext);
        return true;
    default:
        if (Cmd::IsPublicationHelp(id)) {
            // PublicationHelpFirst maps to entry 0 and the next id to entry 1. The range test has
            // to come first, as a lower id would turn into a huge unsigned index. An empty path
            // opens nothing, yet the command counts as handled.
            const QString &path = PublicationHelpFiles()[static_cast<std::size_t>(id - Cmd::PublicationHelpFirst)];
            if (!path.isEmpty())
                AppHelp().ShowFile(path);
            return true;
        }
        return false;
    }
}

bool TScribApp::QueryCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::Print:
        state.enabled = false;
        // Disabled unless an issue is loaded; the printer is looked at only after that, so no
        // printer object is made while there is nothing to print.
        if (PageCommands *pages = PrintPages(); pages && pages->HasIssue()) {
            // The printer object is made on first need; a PDF file is always usable, so a
            // machine without printers can still print.
            if (!m_printerChecked)
                CheckDefaultPrinter();
            state.enabled = Printer().IsUsable();
        }
        return true;
    case Cmd::PrintSetup:
    case Cmd::Preferences:
    case Cmd::HelpContents:
    case Cmd::HelpOnHelp:
    case Cmd::HelpPrinting:
    case Cmd::About:
        state.enabled = true;
        return true;
    case Cmd::Thumbnails:
        state.enabled = Pane() != nullptr;
        state.checked = Pane() && Pane()->ThumbnailsShown();
        return true;
    case Cmd::FirstPage:
    case Cmd::PrevPage:
        state.enabled = m_pages && m_pages->HasIssue() && m_pages->CanGoBack();
        return true;
    case Cmd::NextPage:
    case Cmd::LastPage:
        state.enabled = m_pages && m_pages->HasIssue() && m_pages->CanGoForward();
        return true;
    case Cmd::FindNext:
    case Cmd::FindPrevious:
        state.enabled = m_hits && m_hits->HasHits();
        return true;
    case Cmd::FullWidth:
        // The toolbar's idle update asks for this state, which is the occasion to bring the
        // tooltip up to date. The switching itself arrives through OnWidthToggled, so
        // ProcessCommand has no case for it.
        if (auto *w = m_toolbar ? dynamic_cast<WidthButton *>(m_toolbar->WidthAction()) : nullptr)
            w->UpdateToolTip();
        state.enabled = true;
        return true;
    default:
        if (Cmd::IsPublicationHelp(id)) {
            state.enabled = true;
            return true;
        }
        return false;
    }
}

void TScribApp::OnWidthToggled(bool down)
{
    if (m_help.AsksForHelp()) {
        // A click in help mode asks for help and changes nothing.
        if (QAction *w = m_toolbar->WidthAction()) {
            // The button has already switched when this runs, so it is put back: a click that
            // pressed it gives down = true, and the check returns to false. Without the blocker
            // the change would be signalled like another click.
            const QSignalBlocker block(w);
            w->setChecked(!down);
        }
        m_help.HelpInsteadOfCommand(Cmd::FullWidth);
        return;
    }
    // The pane learns the new state by asking WidthButtonDown through the source set in
    // InitMainWindow.
    if (TScribWindow *pane = Pane())
        pane->LayoutPane();
}

void TScribApp::OnVolumesChanged(const QStringList &arrived, const QStringList &departed)
{
    if (m_volumes && HandleVolumeChange(m_registry, *m_volumes, arrived, departed))
        NotifySearchList(NotifyCode::kVolumeChanged);
}

// --- message filter: accelerators and context help -------------------------------------------

bool TScribApp::InMainWindow(QObject *watched) const
{
    const auto *w = qobject_cast<QWidget *>(watched);
    // A dialog is its own window even when the frame is its parent, so accelerators do not fire
    // while the user types in one.
    return w && m_frame && w->window() == m_frame.get();
}

bool TScribApp::InResultsWindow(QObject *watched) const
{
    const auto *w = qobject_cast<QWidget *>(watched);
    const ResultWindow *results = ResultWindow::Find();
    return w && results && w->window() == results;
}

bool TScribApp::eventFilter(QObject *watched, QEvent *event)
{
    // Help mode sees the event before the key rules, so while it is on it can take Esc ahead of
    // full screen.
    if (m_help.Filter(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!InMainWindow(watched))
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool press = event->type() == QEvent::KeyPress;
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Plain Esc is taken here only in full screen; otherwise it goes on to the accelerator
        // lookup like other keys.
        if (key->key() == Qt::Key_Escape && m_view.FullScreen() && mods == Qt::NoModifier) {
            // One key stroke can come twice, first as ShortcutOverride and then as KeyPress. Both
            // are claimed, but the action runs at the press, so once.
            if (press)
                SetFullScreen(false);
            event->accept();
            return true;
        }
        const int command = AcceleratorCommand(key->key(), mods & Qt::ControlModifier, mods & Qt::ShiftModifier,
            mods & Qt::AltModifier, mods & Qt::KeypadModifier);
        if (command != 0) {
            // Claimed at the override already, so no widget's own shortcut takes the key.
            if (press)
                ExecuteCommand(command);
            // Accepting and returning true belong together: Qt offers an unaccepted key press to
            // the parent widget next, where this filter would see it again and run the command a
            // second time.
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Paint:
        if (m_quitAfterPaint && InMainWindow(watched)) {
            // Cleared at once, so later paints do not ask again. The filter runs before the widget
            // paints, and the queued call lets that painting finish before the loop ends.
            m_quitAfterPaint = false;
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TScribApp::SetStatusText(const QString &text)
{
    if (m_statusField)
        m_statusField->SetMessage(text);
}

Prompt &TScribApp::Prompter()
{
    return AppPrompt();
}

QWidget *TScribApp::MainWindow() const
{
    return m_frame.get();
}

QStringList TScribApp::InsertedDiscLabels()
{
    QStringList labels;
    if (!m_volumes)
        return labels;
    // The first call passes kRebuild and the following ones 0, until no label comes back: two
    // labels take three calls.
    for (auto label = CdDrives().CdLabels(CdDriveList::kRebuild, *m_volumes); label;
         label = CdDrives().CdLabels(0, *m_volumes))
        labels.push_back(*label);
    return labels;
}
