#pragma once
// Command identifiers of the main window: shared by the menu, the accelerators, the toolbar
// and its glyphs, the hint texts and the help contexts (a command's help context is its id),
// and by the pages of the navigator pane that send commands (the Search page's 3003). Plain
// constants, below the pages and the application.

namespace Cmd {
inline constexpr int Print = 24337;
inline constexpr int PrintSetup = 24338;
inline constexpr int Preferences = 51684;
inline constexpr int Exit = 24310;

inline constexpr int SearchResults = 3003;
inline constexpr int PrevItem = 51682;
inline constexpr int NextItem = 51683;
inline constexpr int FirstPage = 3014;
inline constexpr int PrevPage = 3001;
inline constexpr int NextPage = 3002;
inline constexpr int LastPage = 3016;
inline constexpr int ActualSize = 3004; // no menu item, button or key sends it
inline constexpr int FitWidth = 3005;
inline constexpr int FitWindow = 3006;
inline constexpr int ZoomIn = 3010;
inline constexpr int ZoomOut = 3012;
inline constexpr int RotateLeft = 51686;
inline constexpr int RotateRight = 51688;
inline constexpr int ScaleToGray = 51685;
inline constexpr int FullWidth = 3018;
// Reading comfort: the page alone on the whole screen, and white on black.
inline constexpr int FullScreen = 3020;
inline constexpr int Invert = 51690;
inline constexpr int Thumbnails = 3022;
// Facing pages side by side, as in the printed magazine.
inline constexpr int TwoPages = 3024;
// The words a text search found on the pages of the issue shown.
inline constexpr int FindNext = 3026;
inline constexpr int FindPrevious = 3028;
// The page field with its text selected, to type a page label.
inline constexpr int GoToPage = 3030;
// The recognised text of the page shown, on the clipboard (the main frame has no Edit menu).
inline constexpr int CopyPageText = 3032;

inline constexpr int HelpContents = 2001;
inline constexpr int HelpOnHelp = 2002;
inline constexpr int HelpPrinting = 2003;
inline constexpr int About = 2009;
inline constexpr int PublicationHelpFirst = 2100;
inline constexpr int PublicationHelpCount = 10;

inline constexpr int ShowSearchTab = 21003;
inline constexpr int ShowItemTab = 21006;
inline constexpr int ShowBrowseTab = 21012;

// The framework's edit commands, handled by the focused edit field of the navigator pane.
inline constexpr int EditUndo = 24321;
inline constexpr int EditCut = 24322;
inline constexpr int EditCopy = 24323;
inline constexpr int EditPaste = 24324;
inline constexpr int EditClear = 24326;

// Controls that are not commands.
inline constexpr int PageEditControl = 15001;
inline constexpr int IssueLineControl = 3333;
inline constexpr int TabControl = 41111;

/// The view command given at start: Fit Width.
inline constexpr int DefaultViewCommand = FitWidth;

constexpr bool IsPublicationHelp(int id)
{
    return id >= PublicationHelpFirst && id < PublicationHelpFirst + PublicationHelpCount;
}
} // namespace Cmd
