#pragma once
// TScribApp: the application object. It builds the main frame with its menu, toolbar and
// status bar, translates accelerator table 100, runs the enable and check rules (menus when
// they open, the toolbar when the event loop goes idle), handles the application's own
// commands (printing, help, the page and hit commands, the thumbnail strip) and wires the rest:
// the routing (CommandRouter), the context-help mode (HelpMode) and the reading toggles
// (ViewToggles).

#include "command_router.h"
#include "command_target.h"
#include "help_mode.h"
#include "main_win_placement.h"
#include "pane_edit_commands.h"
#include "reporting_registry.h"
#include "shell_services.h"
#include "view_toggles.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class APrinter;
class MainMenu;
class QLabel;
struct PagePlace;
class MessageField;
class PageCommands;
class PageEdit;
class PageHits;
class SearchListCall;
class PageState;
class Prompt;
class QMenu;
class Registry;
class ScribToolbar;
class TSDIDecFrame;
class TScribWindow;
class Volumes;

class TScribApp : public QObject, public CommandTarget, public ShellServices {
    Q_OBJECT
public:
    /// `volumes` may be null (no volume-change handling).
    explicit TScribApp(Registry &registry, const Volumes *volumes = nullptr, QObject *parent = nullptr);
    ~TScribApp() override;

    /// The one application object, or null.
    static TScribApp *Current();

    /// Builds the main window: frame, icons, menu 100, toolbar, status bar.
    TSDIDecFrame *InitMainWindow();
    /// Shows the main window as placed and runs the event loop; returns its result.
    int Run();

    TSDIDecFrame *Frame() const { return m_frame.get(); }
    TScribWindow *Pane() const;
    MainMenu *Menu() const { return m_menu.get(); }
    ScribToolbar *Toolbar() const { return m_toolbar; }
    MessageField *StatusField() const { return m_statusField; }

    void SetShowCommand(unsigned command) { m_showCommand = command; }
    /// Quits the event loop once the main window has painted (start-up measurements).
    void SetQuitAfterFirstPaint(bool quit) { m_quitAfterPaint = quit; }
    bool Gray() const { return m_view.Gray(); }
    bool HelpMode() const { return m_help.On(); }
    bool WidthButtonDown() const;

    /// The page commands (the page-number field once the toolbar is built; not owned); null:
    /// page commands do nothing.
    void SetPageCommands(PageCommands *pages) { m_pages = pages; }
    /// The page-number field and its page state (owned by the toolbar), or null before the
    /// main window is built.
    PageEdit *PageField() const { return m_pageEdit; }
    PageState *Pages() const;
    /// Where the page shown sits (the page state fills it in after each page it shows): the
    /// caption, the page view's description and the status bar's "Page 45 of 120" follow.
    void SetPagePlace(const PagePlace &place);

    bool Invert() const { return m_view.Invert(); }
    bool TwoPages() const { return m_view.TwoPages(); }
    bool FullScreen() const { return m_view.FullScreen(); }
    /// The page alone on the whole screen (menu, toolbar, status bar and tabs hidden), or back.
    void SetFullScreen(bool on) { m_view.SetFullScreen(on); }

    /// A command from a menu item or a toolbar button: in help mode (or with F1 held down) it
    /// opens its help context instead of running.
    void ChooseCommand(int id);
    /// A command from an accelerator key: routed at once.
    void ExecuteCommand(int id);
    /// The enable and check state of a command, by the same routing.
    CommandState QueryState(int id);
    /// Runs the rules for the items of `popup` (when it opens).
    void UpdatePopup(QMenu *popup);
    /// Runs the rules for the toolbar (idle time).
    void IdleUpdate();

    /// Compares the default printer with the one the printer object was made for; a change
    /// drops the printer object so the next print uses the new default. Runs when the
    /// application becomes active and before printing.
    void CheckDefaultPrinter();
    /// The default printer the program works with now ("" when there is none).
    const QString &DefaultPrinterName() const { return m_printerName; }
    /// The article printer, made on first need.
    APrinter &Printer();
    /// The printer object if one exists (tests).
    APrinter *PrinterIfMade() const { return m_printer.get(); }
    /// Where the default printer's name comes from (tests; default: QPrinterInfo).
    void SetDefaultPrinterSource(std::function<QString()> source) { m_defaultPrinterSource = std::move(source); }

    /// A volume came or went: code 8 when it concerns a drive of the CD-ROM drive list.
    void OnVolumesChanged(const QStringList &arrived, const QStringList &departed);

    bool ProcessCommand(int id) override;
    bool QueryCommand(int id, CommandState &state) override;

    Registry &Settings() override { return m_registry; }
    const Volumes *Drives() const override { return m_volumes; }
    void SetStatusText(const QString &text) override;
    Prompt &Prompter() override;
    QWidget *MainWindow() const override;
    QStringList InsertedDiscLabels() override;
    bool HelpInsteadOfCommand(int context) override;
    void SendCommand(int id) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<CommandTarget *> RouteChain();
    bool InMainWindow(QObject *watched) const;
    bool InResultsWindow(QObject *watched) const;
    void UpdateCaption();
    /// The thumbnail strip follows the page state: a new issue fills it, a new page marks it.
    void FillThumbnails();
    /// Find Next / Find Previous: the current text search's next or previous hit in the issue.
    void GoToHit(bool forward);
    /// Copy Page Text: the recognised text of the page shown (with `area`, in pixels of the page
    /// image, the words inside it) on the clipboard, or a status text saying there is none.
    void CopyShownPageText(std::optional<QRect> area);
    /// A setting could not be saved: said once, in the status bar while the program runs, in a
    /// box when it is closing (the status bar is about to go).
    void SettingsNotSaved();
    /// A new result set: the marks, the hit steps and the hit text of the last search go.
    void DropSearchHits();
    void OnWidthToggled(bool down);
    void PrintCurrentArticle();
    /// The page state printing works from: the page-number field's (null before the main window
    /// is built).
    PageCommands *PrintPages();

    ReportingRegistry m_registry; // the settings, telling the user once when one cannot be saved
    bool m_toldNotSaved = false;
    const Volumes *m_volumes;
    std::unique_ptr<TSDIDecFrame> m_frame;
    std::unique_ptr<MainMenu> m_menu;
    ScribToolbar *m_toolbar = nullptr;
    MessageField *m_statusField = nullptr;
    PageCommands *m_pages = nullptr;
    PageEdit *m_pageEdit = nullptr;
    std::unique_ptr<PageHits> m_hits;
    QString m_hitStatus; // the status text of the last hit stepped to
    std::unique_ptr<SearchListCall> m_searchFollower; // a new search drops the old one's hits
    unsigned m_showCommand = ShowCommand::Normal;
    ::HelpMode m_help;
    ViewToggles m_view;
    PaneEditCommands m_editCommands;
    CommandRouter m_router;
    QLabel *m_pageCount = nullptr;
    QString m_stripIssue; // the files the strip shows, one a line
    int m_stripOrdinal = 0;
    int m_stripPartner = 0; // the facing page in two-page view, else 0
    QString m_printerName;
    bool m_printerChecked = false;
    std::unique_ptr<APrinter> m_printer;
    std::function<QString()> m_defaultPrinterSource;
    bool m_quitAfterPaint = false;
    bool m_inIdle = false;
    ScopedShell m_shell { *this }; // last: the pages see the application only while it is whole
};
