/*
 * Builds the main window, wires its parts together and routes commands, keys, help requests and
 * page changes between them. Menu and toolbar choices enter through ChooseCommand, accelerator
 * keys through eventFilter and ExecuteCommand; both walk RouteChain from the focused widget up to
 * this object until one target takes the command. Item states come back along the same chain
 * through QueryState, before a popup opens and when the event loop goes idle. A page shown by the
 * page field returns through SetPagePlace, which brings document, hit marks, caption, page count
 * and thumbnails into step.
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
#include "a_printout.h"
#include "cd_drive_list.h"
#include "document_window.h"
#include "help.h"
#include "page.h"
#include "page_caption.h"
#include "print_discs.h"
#include "prompt.h"
#include "registry.h"
#include "registry_values.h"
#include "result_window.h"
#include "search_list_notify.h"
#include "system_volumes.h"
#include "thumbnail_strip.h"
#include "volume_change.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {
TScribApp *g_app = nullptr;

// True for a menu, a menu bar and whatever sits inside one; null gives false.
bool InsideMenu(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QMenu *>(w) || qobject_cast<const QMenuBar *>(w))
            return true;
    return false;
}
} // namespace

TScribApp::TScribApp(Registry &registry, const Volumes *volumes, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_volumes(volumes)
{
    g_app = this;
}

TScribApp::~TScribApp()
{
    // The filter goes first, so no event of the windows destroyed below comes back to this object.
    // Leaving help mode then takes back the override cursor, which belongs to the whole
    // application and would otherwise outlive this object.
    if (qApp)
        qApp->removeEventFilter(this);
    LeaveHelpMode();
    // The menu was built on the frame's menu bar, so it goes before the frame.
    m_menu.reset();
    m_frame.reset();
    // An instance made later has put itself in g_app and must stay there.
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

// Creates the parts, connects them and applies the stored settings. The order matters: the page
// field needs the toolbar's issue line, and SetTwoPages needs the page field and the document. The
// event filter and the idle hook come near the end, when the parts they use exist. The frame stays
// owned by this object; the caller gets a plain pointer.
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
    m_pages = m_pageEdit;
    m_pageEdit->SetPlaceSink([this](const PagePlace &place) { SetPagePlace(place); });
    // The strip counts pages from 0 and the page state from 1: index 4 is ordinal 5.
    connect(m_frame->Pane()->Thumbnails(), &ThumbnailStrip::PageChosen, this, [this](int index) {
        if (PageState *pages = Pages())
            pages->GoToOrdinal(index + 1);
    });

    auto *status = new QStatusBar(m_frame.get());
    status->setAccessibleName(QStringLiteral("Status bar"));
    status->setSizeGripEnabled(true);
    m_statusField = new MessageField(status);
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
    pane->SetPageCommandsSource([this] { return m_pages; });
    // A missing registry value counts as 0, so inversion starts switched off.
    m_invert
        = m_registry
              .ReadDword(Hive::CurrentUser, RegistryValues::ScribKey(), QString::fromLatin1(RegistryValues::kInvert))
              .value_or(0)
        != 0;
    if (DocumentWindow *doc = pane->Document()) {
        doc->SetGray(m_gray);
        doc->SetInvert(m_invert);
        doc->SetViewMenu(m_menu->ViewMenu());
        connect(doc, &DocumentWindow::ViewChanged, this, &TScribApp::UpdateCaption);
        // A click on the facing page makes it the current one (printing, the field, the caption).
        connect(doc, &DocumentWindow::PartnerClicked, this, [this] {
            // Ordinal 0 means that there is no facing page.
            if (PageState *pages = Pages(); pages && pages->PartnerOrdinal() != 0)
                pages->GoToOrdinal(pages->PartnerOrdinal());
        });
    }
    SetTwoPages(
        m_registry
            .ReadDword(Hive::CurrentUser, RegistryValues::ScribKey(), QString::fromLatin1(RegistryValues::kTwoPages))
            .value_or(0)
        != 0);

    m_frame->AddPublicationHelpEntries(*m_menu);
    connect(m_frame.get(), &TSDIDecFrame::CloseAllowed, this, [] {
        AppHelp().Quit();
        // The program ends with its main window, also while the results window is open (it
        // is closed first, so it saves its placement and column widths).
        ResultWindow::CloseOpen();
        QCoreApplication::quit();
    });

    qApp->installEventFilter(this);
    // The dispatcher sends aboutToBlock when the event loop is about to wait, so the toolbar
    // follows the program's state without each part having to announce its changes.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &TScribApp::IdleUpdate);
    // The user may have chosen another default printer while a different program was active.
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

std::vector<CommandTarget *> TScribApp::RouteChain() const
{
    std::vector<CommandTarget *> chain;
    TScribWindow *pane = Pane();
    QWidget *start = QApplication::focusWidget();
    // With the focus outside the pane, as in the toolbar, the walk starts at the pane itself, so
    // the pane still gets the command before its parents. Without a pane only this object is in
    // the chain.
    if (!pane || !start || !pane->isAncestorOf(start))
        start = pane;
    // Goes from the inside out; a widget that is no CommandTarget is passed over.
    for (QWidget *w = start; w; w = w->parentWidget())
        if (auto *t = dynamic_cast<CommandTarget *>(w))
            chain.push_back(t);
    chain.push_back(const_cast<TScribApp *>(this));
    return chain;
}

QLineEdit *TScribApp::FocusedPaneEdit() const
{
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    TScribWindow *pane = Pane();
    return edit && pane && pane->isAncestorOf(edit) ? edit : nullptr;
}

// Serves the five edit commands for a focused text field of the pane. With a `state` it only
// reports whether the command applies; with null it carries the command out. False means that the
// command is not handled here, and the caller goes on to the route chain.
bool TScribApp::EditCommand(int id, CommandState *state)
{
    if (id != Cmd::EditUndo && id != Cmd::EditCut && id != Cmd::EditCopy && id != Cmd::EditPaste
        && id != Cmd::EditClear)
        return false;
    QLineEdit *edit = FocusedPaneEdit();
    if (!edit)
        return false; // elsewhere, also in the toolbar's page field, they do nothing
    if (state) {
        // Undo needs a step to take back, paste a field that can be written, and cut, copy and
        // clear a selection. The clipboard's content is not looked at.
        state->enabled = id == Cmd::EditUndo ? edit->isUndoAvailable()
            : id == Cmd::EditPaste           ? !edit->isReadOnly()
                                             : edit->hasSelectedText();
        return true;
    }
    switch (id) {
    case Cmd::EditUndo:
        edit->undo();
        break;
    case Cmd::EditCut:
        edit->cut();
        break;
    case Cmd::EditCopy:
        edit->copy();
        break;
    case Cmd::EditPaste:
        edit->paste();
        break;
    case Cmd::EditClear:
        edit->del();
        break;
    }
    return true;
}

// The way of the accelerator keys. A focused text field of the pane gets the edit commands first.
// The test for a gray item covers only commands whose table entry has a text; others go straight
// to the route chain, where the first target that returns true ends the walk.
void TScribApp::ExecuteCommand(int id)
{
    if (EditCommand(id, nullptr))
        return;
    // As with the menu's own accelerators, a key does nothing while its menu item is gray.
    if (const CommandInfo *info = FindCommand(id); info && info->text && !QueryState(id).enabled)
        return;
    for (CommandTarget *t : RouteChain())
        if (t->ProcessCommand(id))
            return;
}

// Turns a choice made in help mode, or with F1 held down, into a help request. True tells the
// caller that the choice is used up and the command must not run.
bool TScribApp::HelpInsteadOfCommand(int context)
{
    if (!m_helpMode && !m_f1Down)
        return false;
    LeaveHelpMode();
    AppHelp().ShowContext(context);
    return true;
}

void TScribApp::ChooseCommand(int id)
{
    // A command without a table entry uses its own id as the help context.
    const CommandInfo *info = FindCommand(id);
    if (HelpInsteadOfCommand(info ? info->helpContext : id))
        return;
    for (CommandTarget *t : RouteChain())
        if (t->ProcessCommand(id))
            return;
}

// Sends a command straight down the route chain, without the help and gray tests that the menu and
// the keys go through.
void TScribApp::SendCommand(int id)
{
    for (CommandTarget *t : RouteChain())
        if (t->ProcessCommand(id))
            return;
}

CommandState TScribApp::QueryState(int id)
{
    CommandState state;
    if (EditCommand(id, &state))
        return state;
    // The first target that answers true decides, even when its answer is "disabled"; the targets
    // behind it are not asked.
    for (CommandTarget *t : RouteChain())
        if (t->QueryCommand(id, state))
            return state;
    return CommandState {}; // no handler: disabled
}

void TScribApp::UpdatePopup(QMenu *popup)
{
    for (QAction *a : popup->actions()) {
        // Separators and entries without a command id in their data keep their state.
        if (a->isSeparator() || !a->data().isValid())
            continue;
        const CommandState s = QueryState(a->data().toInt());
        a->setEnabled(s.enabled);
        // A handler that sets no `checked` value leaves a checkable entry unchecked.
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
    // True means that the command is taken, even when there was nothing to do, as for a page
    // command without a page state. Only the default branch returns false, for ids that are not
    // this object's.
    switch (id) {
    case Cmd::Print:
        PrintCurrentArticle();
        return true;
    case Cmd::PrintSetup:
        CheckDefaultPrinter();
        Printer().Setup(m_frame.get());
        return true;
    case Cmd::Preferences: {
        PrefDialog sheet(m_registry, m_volumes, AppPrompt(), m_frame.get());
        sheet.exec();
        AppHelp().Quit();
        return true;
    }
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
        m_registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(),
            QString::fromLatin1(RegistryValues::kTwoPages), m_twoPages ? 1U : 0U);
        return true;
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
            // The distance from the first help id is the index into the file list: the first id
            // plus 2 means the third file. An empty path still takes the command but opens
            // nothing.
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
    // Asked again and again through QueryState during idle updates, so the answers come from state
    // at hand and a slow test here would be felt in the whole window. As in ProcessCommand, true
    // means that the id is known, not that it is enabled.
    switch (id) {
    case Cmd::Print:
        state.enabled = false;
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
        // The hit finder is made when the first page place arrives for a document; until then both
        // commands stay gray.
        state.enabled = m_hits && m_hits->HasHits();
        return true;
    case Cmd::FullWidth:
        // The state query is also the moment at which the button's tool tip is brought up to date.
        // The cast gives null when the action is no WidthButton, and the step is then left out.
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

// The choice lasts only as long as the program: unlike inversion and two pages, it is not written
// to the registry.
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
    m_registry.WriteDword(Hive::CurrentUser, RegistryValues::ScribKey(), QString::fromLatin1(RegistryValues::kInvert),
        m_invert ? 1U : 0U);
    if (TScribWindow *pane = Pane(); pane && pane->Document())
        pane->Document()->SetInvert(m_invert);
}

// Passes the mode to the document and the page state but does not store it. InitMainWindow calls
// this with the stored value, and the command's handler writes the registry itself.
void TScribApp::SetTwoPages(bool on)
{
    m_twoPages = on;
    if (TScribWindow *pane = Pane(); pane && pane->Document())
        pane->Document()->SetTwoPages(on);
    if (PageState *pages = Pages())
        pages->SetTwoPages(on);
    if (!on) {
        // The page stays without being shown again: only the facing page's mark goes.
        m_stripPartner = 0;
        FillThumbnails();
    }
}

void TScribApp::SetFullScreen(bool on)
{
    // A second call with the same value must stop here: it would read isMaximized from the
    // full-screen window and lose the state to go back to.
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
        // Read before showFullScreen, which clears the maximized state.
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

// Called through the sink that InitMainWindow gives the page field. The two strip ordinals are
// stored before FillThumbnails, which reads them from the members. They are stored while the strip
// is hidden too, so that it can be filled with the right page as soon as it is shown.
void TScribApp::SetPagePlace(const PagePlace &place)
{
    if (TScribWindow *pane = Pane(); pane && pane->Document()) {
        pane->Document()->SetPagePlace(place);
        const PageState *pages = Pages();
        if (!m_hits)
            m_hits = std::make_unique<PageHits>();
        pane->Document()->SetHitMarks(pages && pages->HasIssue()
                ? m_hits->PageShown(pages->CurrentPublication(), pages->CurrentIssue(), pages->CurrentOrdinal())
                : m_hits->PageShown(nullptr, nullptr, 0));
        const std::int32_t partner = pages ? pages->PartnerOrdinal() : 0;
        pane->Document()->SetPartnerHitMarks(partner != 0 ? m_hits->MarksOf(partner) : HitMarks {});
    }
    if (m_pageCount)
        m_pageCount->setText(QString::fromStdString(PageOfTotalText(place)));
    UpdateCaption();
    m_stripOrdinal = place.pageOrdinal;
    m_stripPartner = Pages() ? Pages()->PartnerOrdinal() : 0;
    FillThumbnails();
}

// Loads the strip with the issue's pages, or only moves its current mark when the issue is still
// the same. Sameness is judged by m_stripIssue, the page paths each followed by a newline, so
// clearing that string makes an issue with pages load afresh. Does nothing while the strip is
// hidden.
void TScribApp::FillThumbnails()
{
    TScribWindow *pane = Pane();
    PageState *pages = Pages();
    if (!pane || !pane->ThumbnailsShown() || !pages)
        return;
    ThumbnailStrip *strip = pane->Thumbnails();
    const std::vector<PageState::StripEntry> entries = pages->IssuePages();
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
        // Ordinal 5 becomes index 4. Ordinal 0 would become -1 and is raised to 0, so loading
        // starts at the first page.
        strip->SetIssue(strips, std::max(m_stripOrdinal - 1, 0));
    } else {
        strip->SetCurrent(m_stripOrdinal - 1);
    }
    // Ordinal 0, no facing page, becomes index -1.
    strip->SetPartner(m_stripPartner - 1);
}

// Moves to the next or previous hit and reports it in the status bar. A hit on another page goes
// through the page state, whose new place brings the marks with it; a hit on the page shown only
// needs its marks set again.
void TScribApp::GoToHit(bool forward)
{
    PageState *pages = Pages();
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
    // View changes and page places all lead here, so a title that is still right is not set again.
    if (m_frame->windowTitle() != caption)
        m_frame->setWindowTitle(caption);
}

// The button has already changed when this runs, with `down` as its new state; help mode therefore
// has to put it back to the opposite.
void TScribApp::OnWidthToggled(bool down)
{
    if (m_helpMode || m_f1Down) {
        // A click in help mode asks for help and changes nothing.
        if (QAction *w = m_toolbar->WidthAction()) {
            // Without the blocker, setting the button back could be reported as a new toggle and
            // come back here.
            const QSignalBlocker block(w);
            w->setChecked(!down);
        }
        LeaveHelpMode();
        AppHelp().ShowContext(Cmd::FullWidth);
        return;
    }
    if (TScribWindow *pane = Pane())
        pane->LayoutPane();
}

// Drops the printer object on the first check and whenever the default printer's name has changed
// since the last one. With the same name the object stays, and its setup with it.
// m_defaultPrinterSource, when set, answers in place of Qt.
void TScribApp::CheckDefaultPrinter()
{
    const QString name = m_defaultPrinterSource ? m_defaultPrinterSource() : QPrinterInfo::defaultPrinterName();
    if (m_printerChecked && name == m_printerName)
        return;
    // The printer object (article printing) is made anew for the new default when next needed.
    m_printerName = name;
    m_printerChecked = true;
    m_printer.reset();
}

PageCommands *TScribApp::PrintPages()
{
    return m_pages;
}

// Makes the printer on first need. CheckDefaultPrinter and PrintCurrentArticle may reset it, so
// the reference must not be kept across a call to them.
APrinter &TScribApp::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<APrinter>();
    return *m_printer;
}

// Brings the printer up to date first, then collects publication, issue, page and article from the
// page state and prints them. Without an issue it returns quietly. A std::exception thrown while
// printing ends here as a message.
void TScribApp::PrintCurrentArticle()
{
    CheckDefaultPrinter();
    // A printer whose setup went bad (its printer was removed) is replaced as well.
    if (m_printer && !m_printer->IsUsable())
        m_printer.reset();
    PageCommands *pages = PrintPages();
    if (!pages || !pages->HasIssue())
        return;
    Publication *publication = pages->PagePublication();
    const Part *issue = pages->PageIssue();
    if (!publication || !issue)
        return;
    // Declared outside the `if` because `volumes`, when none were given to the constructor, refers
    // to it until printing is over.
    std::optional<SystemVolumes> ownVolumes;
    if (!m_volumes)
        ownVolumes.emplace(DefaultVolumeSources(QCoreApplication::applicationDirPath()));
    const Volumes &volumes = m_volumes ? *m_volumes : *ownVolumes;
    CdPrintDiscs discs(CdDrives(), volumes, m_registry, Prompter());
    APrintout printout(
        *publication, *issue, pages->PageOrdinal(), pages->PageArticle(), discs, Prompter(), &CurrentPage);
    try {
        Printer().Print(QApplication::activeWindow(), printout, true);
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Scrib"), QString::fromLocal8Bit(e.what()));
    }
}

// The search list's listeners hear of a volume change only when HandleVolumeChange returns true.
// Without volumes from the constructor nothing is done.
void TScribApp::OnVolumesChanged(const QStringList &arrived, const QStringList &departed)
{
    if (m_volumes && HandleVolumeChange(m_registry, *m_volumes, arrived, departed))
        NotifySearchList(NotifyCode::kVolumeChanged);
}

// --- message filter: accelerators and context help -------------------------------------------

bool TScribApp::InMainWindow(QObject *watched) const
{
    // window() gives the top-level window, so a dialog opened over the frame does not count as the
    // main window and keeps its own keys.
    const auto *w = qobject_cast<QWidget *>(watched);
    return w && m_frame && w->window() == m_frame.get();
}

bool TScribApp::InResultsWindow(QObject *watched) const
{
    const auto *w = qobject_cast<QWidget *>(watched);
    const ResultWindow *results = ResultWindow::Find();
    return w && results && w->window() == results;
}

void TScribApp::EnterHelpMode()
{
    m_helpMode = true;
    // Qt keeps override cursors on a stack. The flag stops a second Shift+F1 from pushing another
    // one, so the single restore in LeaveHelpMode is enough.
    if (!m_helpCursor) {
        QApplication::setOverrideCursor(QCursor(Qt::WhatsThisCursor));
        m_helpCursor = true;
    }
}

// Can be called outside help mode as well and then changes nothing. The F1 flag is left alone,
// since the key may still be down.
void TScribApp::LeaveHelpMode()
{
    m_helpMode = false;
    if (m_helpCursor) {
        QApplication::restoreOverrideCursor();
        m_helpCursor = false;
    }
}

// Installed on the application, so it sees events before the objects they are meant for; returning
// true ends an event here. For a key, Qt can send ShortcutOverride and then KeyPress: both are
// claimed, but only the press acts, so a command runs once. F1 and the Esc of help mode are tested
// for both windows, the Esc of full screen and the accelerators only for the main window.
bool TScribApp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // "F1 held down" counts wherever the key went, an open menu included.
        if (key->key() == Qt::Key_F1 && event->type() == QEvent::KeyPress)
            m_f1Down = true;
        // The results window shares F1, Shift+F1 and Esc of help mode, not the accelerators.
        const bool inResults = InResultsWindow(watched);
        if (!InMainWindow(watched) && !inResults)
            break;
        const bool press = event->type() == QEvent::KeyPress;
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (key->key() == Qt::Key_F1) {
            // Auto-repeat is left out, so holding F1 down to click on a command does not open help
            // over and over.
            if (press && !key->isAutoRepeat()) {
                // With Shift, F1 starts help mode. Alone, it asks the pane for a topic for the
                // focused widget, and 0 leads to the contents.
                if (mods & Qt::ShiftModifier)
                    EnterHelpMode();
                else if (const int topic = Pane() ? Pane()->PageHelpTopic(QApplication::focusWidget()) : 0)
                    AppHelp().ShowContext(topic); // a page's help request
                else
                    AppHelp().ShowContents();
            }
            event->accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape && m_helpMode) {
            if (press)
                LeaveHelpMode();
            event->accept();
            return true;
        }
        if (inResults)
            break;
        // Only a plain Esc leaves full screen; with a modifier the key goes on to the
        // accelerators.
        if (key->key() == Qt::Key_Escape && m_fullScreen && mods == Qt::NoModifier) {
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
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // A held key can send releases too, marked as auto-repeat; only the real one ends "F1 held
        // down".
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_f1Down = false;
        break;
    case QEvent::MouseMove:
        // Menus still get the mouse, so that an item can be picked to ask for its help.
        if (m_helpMode) {
            const auto *w = qobject_cast<QWidget *>(watched);
            if (w && !InsideMenu(w))
                return true; // no window reacts to the mouse in help mode
        }
        break;
    case QEvent::Paint:
        if (m_quitAfterPaint && InMainWindow(watched)) {
            m_quitAfterPaint = false;
            // Queued, so the current paint event is finished before the program quits. The flag is
            // cleared first, so later paints do not ask again.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        break;
    case QEvent::ApplicationDeactivate:
        // Once another program is active, the release of F1 goes there and the flag would stay
        // set.
        m_f1Down = false;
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
    // The call with kRebuild makes the list anew and gives its first label; the calls with 0 give
    // the following ones until none is left.
    for (auto label = CdDrives().CdLabels(CdDriveList::kRebuild, *m_volumes); label;
         label = CdDrives().CdLabels(0, *m_volumes))
        labels.push_back(*label);
    return labels;
}
