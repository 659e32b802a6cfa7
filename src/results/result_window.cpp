#include "result_window.h"

#include "current_results.h"
#include "rec_search.h"
#include "result_list_model.h"
#include "result_list_settings.h"
#include "result_list_window.h"
#include "search_list_notify.h"

#include "frame_placement.h"
#include "help.h"
#include "registry.h"
#include "registry_values.h"
#include "shell_services.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace {
// The one results window while it is open.
QPointer<ResultWindow> g_window;

// Falls back to the primary screen and then to a fixed rectangle, so the stored placement is
// clamped against some area even when no screen is reported.
QRect WorkArea(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Null while there is no shell; the callers then skip reading or writing the placement.
Registry *Settings()
{
    ShellServices *shell = Shell();
    return shell ? &shell->Settings() : nullptr;
}

// The size a results window without a saved placement asks for, and the least it takes
// beside the main frame; the allowance covers the window's borders around the list.
constexpr int kDefaultWidth = 500;
constexpr int kDefaultHeight = 400;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 200;
constexpr int kFrameAllowance = 16;

// One menu entry. A null hint becomes an empty text, which blanks the status field while the entry
// is hovered.
struct MenuItem {
    const char *text;
    int command;
    const char *hint;
};
} // namespace

ResultWindow *ResultWindow::Find()
{
    return g_window.data();
}

ResultWindow *ResultWindow::Open()
{
    if (ResultWindow *open = Find()) {
        // Only a minimized window needs showNormal(); calling it on a maximized one would take it
        // out of that state.
        if (open->isMinimized())
            open->showNormal();
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    // The result count matters only for making a window; one already open was raised above
    // whatever the current search holds.
    const RecSearch *search = CurrentSearch();
    if (!search || search->ResultCount() == 0)
        return nullptr;
    auto *window = new ResultWindow;
    g_window = window;
    if (window->m_maximized)
        window->showMaximized();
    else
        window->show();
    return window;
}

void ResultWindow::CloseOpen()
{
    // close() runs closeEvent, which saves the placement. The delete follows unconditionally, so
    // the window goes even when the list refuses to close.
    if (ResultWindow *open = Find()) {
        open->close();
        delete open;
    }
}

ResultWindow::ResultWindow()
    : m_list(new ResultListWindow(this))
    , m_status(new QLabel(this))
{
    setObjectName(QString::fromLatin1(kWindowClass));
    setWindowTitle(QStringLiteral("Search Results - Scrib"));
    // The application's icon, as the main window has it.
    if (ShellServices *shell = Shell(); shell && shell->MainWindow())
        setWindowIcon(shell->MainWindow()->windowIcon());
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends with its main window
    setCentralWidget(m_list);
    connect(m_list, &ResultListWindow::CloseRequested, this, [this] { close(); });

    auto *bar = new QStatusBar(this);
    bar->setSizeGripEnabled(true);
    bar->setAccessibleName(QStringLiteral("Status bar"));
    // The text field keeps its text as its accessible name: assistive technology reads it.
    m_status->setTextFormat(Qt::PlainText);
    bar->addWidget(m_status, 1);
    setStatusBar(bar);
    BuildMenu();

    // Placement: the stored rectangle clamped to the work area; without one, beside the main
    // frame (0, 0, 500 x 400 when there is none), wide enough for the columns' contents.
    QWidget *main = Shell() ? Shell()->MainWindow() : nullptr;
    const QRect work = WorkArea(main ? main : this);
    std::optional<QString> stored;
    if (Registry *settings = Settings())
        stored = settings->ReadSetting(RegistryValues::kResultWin);
    const ResultWinRect workRect { work.x(), work.y(), work.width(), work.height() };
    ResultWinPlacement placement = RestoreResultWin(stored.value_or(QString()).toStdString(), workRect);
    if (!stored && main) {
        const QRect frame = main->frameGeometry(); // where it is now, maximized or not
        const int width = std::max(kDefaultWidth, m_list->ContentWidth() + kFrameAllowance);
        placement.rect = ResultWinBesideFrame({ frame.x(), frame.y(), frame.width(), frame.height() }, workRect, width,
            kDefaultHeight, kMinimumWidth, kMinimumHeight);
    }
    const ResultWinRect &r = placement.rect;
    PlaceFrame(this, QRect(r.left, r.top, r.width, r.height));
    m_maximized = placement.maximized;

    // The count follows every fill: a count left from an earlier set would be wrong.
    ShowItemCount();
    connect(m_list->Model(), &QAbstractItemModel::modelReset, this, &ResultWindow::ShowItemCount);
}

void ResultWindow::ShowItemCount()
{
    // A hint is showing when the label differs from the last count text, so this must be tested
    // before m_message is replaced. With "12 items" in both, the label moves on to "7 items"; with
    // a hint in the label, only m_message changes and SetHint() shows it later. On the first call
    // both are empty, so the count appears.
    const bool hinting = m_status->text() != m_message;
    m_message = QStringLiteral("%1 items").arg(m_list->Model()->rowCount());
    if (!hinting)
        m_status->setText(m_message);
}

ResultWindow::~ResultWindow()
{
    // After a close, g_window may already hold a newer window, which the old one's destruction
    // must not clear.
    if (g_window == this)
        g_window = nullptr;
}

void ResultWindow::BuildMenu()
{
    QMenuBar *bar = menuBar();
    const auto add = [this](QMenu *menu, const MenuItem &item) {
        // The text after the tab is shown as the key; the keys themselves belong to the list.
        QAction *a = menu->addAction(QString::fromLatin1(item.text));
        a->setData(item.command);
        const QString hint = item.hint ? QString::fromLatin1(item.hint) : QString();
        // The lambdas copy the hint and the command number because `item` is a temporary that ends
        // with the call to add().
        connect(a, &QAction::hovered, this, [this, hint] { SetHint(hint); });
        connect(a, &QAction::triggered, this, [this, id = item.command] { ChooseCommand(id); });
    };
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    add(file, { "&Print...\tCtrl+P", ResultListWindow::kPrintCommand, "Prints the results list" });
    file->addSeparator();
    add(file, { "&Close\tAlt+F4", kCloseCommand, "Closes the Search Results window" });
    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    add(edit, { "&Copy\tCtrl+C", ResultListWindow::kCopyCommand, "Copies the results list to the Clipboard" });
    QAction *help = bar->addAction(QStringLiteral("&Help"));
    help->setData(kHelpCommand);
    connect(help, &QAction::hovered, this, [this] { SetHint(QString()); });
    connect(help, &QAction::triggered, this, [this] { ChooseCommand(kHelpCommand); });
    // Leaving a menu brings the count back, as no action is hovered any more.
    for (QMenu *menu : { file, edit })
        connect(menu, &QMenu::aboutToHide, this, [this] { SetHint(std::nullopt); });
}

// No value restores the item count, while an empty string is a hint in its own right and leaves
// the field blank.
void ResultWindow::SetHint(const std::optional<QString> &hint)
{
    m_status->setText(hint ? *hint : m_message);
}

void ResultWindow::ChooseCommand(int id)
{
    // The same check as the main menu's: in help mode the command shows its help instead.
    if (ShellServices *shell = Shell(); shell && shell->HelpInsteadOfCommand(id))
        return;
    switch (id) {
    case kCloseCommand:
        close();
        break;
    case kHelpCommand:
        AppHelp().ShowContext(kHelpContext);
        break;
    default:
        m_list->ProcessCommand(id);
        break;
    }
}

void ResultWindow::SavePlacement()
{
    const QRect r = NormalFrameRect(this);
    const unsigned state = isMaximized() ? 3u : (isMinimized() ? 2u : 1u);
    if (Registry *settings = Settings())
        settings->WriteSetting(RegistryValues::kResultWin,
            QString::fromStdString(FormatResultWin({ r.x(), r.y(), r.width(), r.height() }, state)));
}

void ResultWindow::closeEvent(QCloseEvent *event)
{
    const bool mayClose = m_list->CanClose(); // saves the column widths
    SavePlacement();
    // A refused close leaves the window open and registered, with its placement already written.
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    if (g_window == this)
        g_window = nullptr;
    // The window outlives this event until its deferred deletion, so the list stops listening now
    // rather than in its destructor.
    m_list->StopListening();
    // Released after the message or notification under way (a close from inside Notify).
    ReleaseAfterDelivery([window = QPointer<ResultWindow>(this)] {
        // CloseOpen() may have deleted the window before this runs; the QPointer is null then.
        if (window)
            window->deleteLater();
    });
}
