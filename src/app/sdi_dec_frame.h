#pragma once
// TSDIDecFrame: the main frame: toolbar at the top, status bar at the bottom, the navigator
// pane as its client. It restores and saves its placement in "MainWin", is kept large enough
// for the widest and tallest navigator page, and adds one Help entry per publication that
// brings a help file.

#include "command_target.h"
#include "main_win_placement.h"

#include <QMainWindow>

#include <array>

class MainMenu;
class Registry;
class TScribWindow;

class TSDIDecFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    /// The window class name a second copy looks for.
    static constexpr char kWindowClass[] = "VELD_SCRIB_WIN";

    /// Without a client, the frame makes its own navigator pane. The placement is read here,
    /// against the work area of the primary screen.
    TSDIDecFrame(
        Registry &registry, TScribWindow *client = nullptr, unsigned applicationShowCommand = ShowCommand::Normal);
    ~TSDIDecFrame() override;

    TScribWindow *Pane() const { return m_pane; }
    /// The placement read at construction.
    const RestoredPlacement &Placement() const { return m_placement; }
    /// Shows the frame as the placement says (normal, maximized or minimized).
    void ShowAsPlaced();
    /// Writes "MainWin" from the current normal rectangle and state, and "MainWinScale" with the
    /// scale it was written at.
    void SavePlacement();
    /// True from the close request on (what is saved then cannot be told in the status bar).
    bool Closing() const { return m_closing; }
    /// The screen's device pixels per logical pixel, in per cent (200 at QT_SCALE_FACTOR=2).
    int ScalePercent() const;
    /// The text SavePlacement writes.
    QString PlacementText() const;

    /// Adds "About <short name>" (2100-2109) for every publication with a help file.
    void AddPublicationHelpEntries(MainMenu &menu);

    bool ProcessCommand(int id) override;
    bool QueryCommand(int id, CommandState &state) override;

    /// The work area (screen less panels) the placement is clamped to.
    QRect WorkArea() const;

signals:
    /// The frame agreed to close (the help window may go too).
    void CloseAllowed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Registry &m_registry;
    TScribWindow *m_pane;
    RestoredPlacement m_placement;
    bool m_closing = false;
    // Before the window manager framed the window: its borders per side and its title bar.
    static constexpr int kFrameAllowance = 4;
    static constexpr int kTitleAllowance = 30;
};

/// The publication help table: the help file of entry i belongs to command 2100 + i.
const std::array<QString, 10> &PublicationHelpFiles();
