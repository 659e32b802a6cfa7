/*
 * Keeps the main window's commands, menus, shortcut keys and toolbar as constant tables and hands
 * them out as views or looks rows up in them. The tables refer to one another by command id alone:
 * a menu item, key or toolbar button carries an id, and its text, hint and glyph stand in the
 * kCommands row with that id. Nothing here changes at run time, so the functions can be called in
 * any order.
 */
#include "command_table.h"

#include "command_ids.h"

#include <algorithm>
#include <array>

#include <QtCore/qnamespace.h>

namespace {
using namespace Cmd;

// The shortcut after the tab in a text is for display; key presses are matched against
// kAccelerators, so a changed shortcut has to be edited in both places. A null text also has a
// meaning for CommandRouter::Execute, which then skips its test for a gray menu item. A hint must
// never be null, because CommandHint builds a string_view from it; rows without a hint use "".
constexpr CommandInfo kCommands[] = {
    // id, text, hint, tool tip, glyph, help context
    { Print, "&Print...\tCtrl+P", "Prints the active document", "Print", ":/toolbar/print.svg", Print },
    { PrintSetup, "P&rint Setup...", "Sets print characteristics for the active document", nullptr, nullptr,
        PrintSetup },
    { Preferences, "Pre&ferences", "", nullptr, nullptr, Preferences },
    { Exit, "E&xit\tAlt+F4", "Quits Scrib and prompts to save the documents", nullptr, nullptr, Exit },
    { SearchResults, "Search Resul&ts\tCtrl+R", "View Search Results", "Search Results", ":/toolbar/search_results.svg",
        SearchResults },
    { PrevItem, "P&rev Item\tShift+PgUp", "", nullptr, nullptr, PrevItem },
    { NextItem, "Next &Item\tShift+PgDn", "", nullptr, nullptr, NextItem },
    { FirstPage, "First Page\tCtrl+PgUp", "Go to first page", "First Page", ":/toolbar/first_page.svg", FirstPage },
    { PrevPage, "&Prev Page\tPgUp", "Go to preceeding page", "Prev Page", ":/toolbar/prev_page.svg", PrevPage },
    { NextPage, "&Next Page\tPgDn", "Go to following page", "Next Page", ":/toolbar/next_page.svg", NextPage },
    { LastPage, "Last Page\tCtrl+PgDn", "Go to last page", "Last Page", ":/toolbar/last_page.svg", LastPage },
    { FindNext, "Find Ne&xt\tF3", "Go to the next word found in the pages", "Find Next", nullptr, FindNext },
    { FindPrevious, "Find Previou&s\tShift+F3", "Go to the previous word found in the pages", "Find Previous", nullptr,
        FindPrevious },
    { GoToPage, "Go to Pag&e...\tCtrl+G", "Type the label of a page to go to", nullptr, nullptr, GoToPage },
    { CopyPageText, "Copy Page &Text\tCtrl+Shift+C",
        "Copy the recognised text of the page (Shift+drag over the page copies the words inside)", nullptr, nullptr,
        CopyPageText },
    { FitWindow, "Fit Win&dow", "Fit image into display window", "Fit Window", ":/toolbar/fit_window.svg", FitWindow },
    { FitWidth, "Fit &Width", "Fit image into display window width", "Fit Width", ":/toolbar/fit_width.svg", FitWidth },
    { ZoomIn, "&Zoom in\tCtrl++", "Zoom image in", "Zoom in", ":/toolbar/zoom_in.svg", ZoomIn },
    { ZoomOut, "Zoom &out\tCtrl+-", "Zoom image out", "Zoom out", ":/toolbar/zoom_out.svg", ZoomOut },
    { RotateLeft, "Rotate Le&ft", "", nullptr, nullptr, RotateLeft },
    { RotateRight, "Rotate R&ight", "", nullptr, nullptr, RotateRight },
    { ScaleToGray, "Scale to &Gray", "", nullptr, nullptr, ScaleToGray },
    { Invert, "In&vert\tCtrl+I", "White text on black, for reading in the dark", nullptr, nullptr, Invert },
    { Thumbnails, "T&humbnails\tCtrl+T", "Show small pictures of the issue's pages under the page", nullptr, nullptr,
        Thumbnails },
    { TwoPages, "Two p&ages\tCtrl+2", "Show facing pages side by side, as in the printed magazine", "Two pages",
        nullptr, TwoPages },
    { FullScreen, "F&ull Screen\tF11", "Show the page alone on the whole screen (Esc leaves)", nullptr, nullptr,
        FullScreen },
    { HelpContents, "Scrib &Help", "Help table of contents", "Scrib Help", ":/toolbar/help.svg", HelpContents },
    { HelpOnHelp, "&Using help", "Help on using online Help", nullptr, nullptr, HelpOnHelp },
    { HelpPrinting, "Help with &printing", "", nullptr, nullptr, HelpPrinting },
    { About, "&About Scrib...", "About the Scrib application", nullptr, nullptr, About },
    // Without a menu item.
    { FullWidth, nullptr, "Toggle full-width image display", nullptr, ":/toolbar/full_width.svg", FullWidth },
    { ActualSize, nullptr, "", nullptr, nullptr, ActualSize },
    { ShowSearchTab, nullptr, "", nullptr, nullptr, ShowSearchTab },
    { ShowItemTab, nullptr, "", nullptr, nullptr, ShowItemTab },
    { ShowBrowseTab, nullptr, "", nullptr, nullptr, ShowBrowseTab },
    { EditUndo, nullptr, "", nullptr, nullptr, EditUndo },
    { EditCut, nullptr, "", nullptr, nullptr, EditCut },
    { EditCopy, nullptr, "", nullptr, nullptr, EditCopy },
    { EditPaste, nullptr, "", nullptr, nullptr, EditPaste },
    { EditClear, nullptr, "", nullptr, nullptr, EditClear },
};

// The flag is the state before any rule has run: Print and PrintSetup start gray, the other items
// do not.
constexpr MenuItemSpec kFileMenu[] = {
    { Print, true },
    { PrintSetup, true },
    { kSeparator, false },
    { Preferences, false },
    { kSeparator, false },
    { Exit, false },
};
// Entries hold ids and no texts. FindCommand searches by id, so the order of items here is
// independent of the order of rows in kCommands.
constexpr MenuItemSpec kViewMenu[] = {
    { SearchResults, false },
    { kSeparator, false },
    { PrevItem, false },
    { NextItem, false },
    { kSeparator, false },
    { FirstPage, false },
    { PrevPage, false },
    { NextPage, false },
    { LastPage, false },
    { GoToPage, false },
    { kSeparator, false },
    { FindNext, false },
    { FindPrevious, false },
    { CopyPageText, false },
    { kSeparator, false },
    { FitWindow, false },
    { FitWidth, false },
    { ZoomIn, false },
    { ZoomOut, false },
    { kSeparator, false },
    { RotateLeft, false },
    { RotateRight, false },
    { kSeparator, false },
    { ScaleToGray, false },
    { Invert, false },
    { kSeparator, false },
    { TwoPages, false },
    { Thumbnails, false },
    { FullScreen, false },
};
// The slot is a position and not a command, so code walking these items has to test for it, as for
// kSeparator, before looking up a command. It stands directly before About, which puts the
// publication entries there.
constexpr MenuItemSpec kHelpMenu[] = {
    { HelpContents, false },
    { HelpOnHelp, false },
    { kSeparator, false },
    { HelpPrinting, false },
    { kSeparator, false },
    { kPublicationHelpSlot, false },
    { About, false },
};
// Each popup's span takes its length from the array it is given, so a row added to an array above
// needs no count changed here.
constexpr MenuPopupSpec kMenu[] = {
    { "&File", kFileMenu },
    { "&View", kViewMenu },
    { "&Help", kHelpMenu },
};

// Modifiers are compared exactly, so each combination needs its own row; that is why plus appears
// both with and without Shift. Rows are tried from the top and the first match wins. A keypad row
// therefore has to stand above the general row for the same key, or the general row would answer
// for the keypad too. Several rows may lead to one command, as the four for ZoomIn do.
constexpr AcceleratorSpec kAccelerators[] = {
    // keys, key, ctrl, shift, alt, keypad, command
    { "PageUp", Qt::Key_PageUp, false, false, false, false, PrevPage },
    { "PageDown", Qt::Key_PageDown, false, false, false, false, NextPage },
    { "Ctrl+PageUp", Qt::Key_PageUp, true, false, false, false, FirstPage },
    { "Ctrl+PageDown", Qt::Key_PageDown, true, false, false, false, LastPage },
    { "Shift+PageUp", Qt::Key_PageUp, false, true, false, false, PrevItem },
    { "Shift+PageDown", Qt::Key_PageDown, false, true, false, false, NextItem },
    { "Ctrl+R", Qt::Key_R, true, false, false, false, SearchResults },
    { "Ctrl+P", Qt::Key_P, true, false, false, false, Print },
    { "Ctrl+Num +", Qt::Key_Plus, true, false, false, true, ZoomIn },
    { "Ctrl+Num -", Qt::Key_Minus, true, false, false, true, ZoomOut },
    // The main keyboard's keys as well: plus (shifted or not, by layout), equals and minus.
    { "Ctrl++", Qt::Key_Plus, true, false, false, false, ZoomIn },
    { "Ctrl+Shift++", Qt::Key_Plus, true, true, false, false, ZoomIn },
    { "Ctrl+=", Qt::Key_Equal, true, false, false, false, ZoomIn },
    { "Ctrl+-", Qt::Key_Minus, true, false, false, false, ZoomOut },
    { "Ctrl+I", Qt::Key_I, true, false, false, false, Invert },
    { "F11", Qt::Key_F11, false, false, false, false, FullScreen },
    { "Ctrl+T", Qt::Key_T, true, false, false, false, Thumbnails },
    { "Ctrl+2", Qt::Key_2, true, false, false, false, TwoPages },
    { "F3", Qt::Key_F3, false, false, false, false, FindNext },
    { "Ctrl+G", Qt::Key_G, true, false, false, false, GoToPage },
    { "Ctrl+Shift+C", Qt::Key_C, true, true, false, false, CopyPageText },
    { "Shift+F3", Qt::Key_F3, false, true, false, false, FindPrevious },
    { "Ctrl+Left", Qt::Key_Left, true, false, false, false, RotateLeft },
    { "Ctrl+Right", Qt::Key_Right, true, false, false, false, RotateRight },
    { "Alt+S", Qt::Key_S, false, false, true, false, ShowSearchTab },
    { "Alt+I", Qt::Key_I, false, false, true, false, ShowItemTab },
    { "Alt+B", Qt::Key_B, false, false, true, false, ShowBrowseTab },
    { "Shift+Delete", Qt::Key_Delete, false, true, false, false, EditCut },
    { "Ctrl+Insert", Qt::Key_Insert, true, false, false, false, EditCopy },
    { "Shift+Insert", Qt::Key_Insert, false, true, false, false, EditPaste },
    { "Ctrl+Delete", Qt::Key_Delete, true, false, false, false, EditClear },
    { "Alt+Backspace", Qt::Key_Backspace, false, false, true, false, EditUndo },
};

// The kind decides which fields count: a separator uses the width and has id 0, the others use the
// id and have width 0. Every Button and Toggle id has a kCommands row with a glyph, and a new one
// needs the same. The ids of the page field and the issue line have no row there. The 18-pixel
// gaps set the page-turning group apart from its neighbours.
constexpr GadgetSpec kGadgets[] = {
    { GadgetKind::Button, Print, 0 },
    { GadgetKind::Separator, 0, 6 },
    { GadgetKind::Button, SearchResults, 0 },
    { GadgetKind::Separator, 0, 18 },
    { GadgetKind::Button, FirstPage, 0 },
    { GadgetKind::Button, PrevPage, 0 },
    { GadgetKind::Separator, 0, 6 },
    { GadgetKind::Control, PageEditControl, 0 },
    { GadgetKind::Separator, 0, 6 },
    { GadgetKind::Button, NextPage, 0 },
    { GadgetKind::Button, LastPage, 0 },
    { GadgetKind::Separator, 0, 18 },
    { GadgetKind::Button, FitWindow, 0 },
    { GadgetKind::Button, FitWidth, 0 },
    { GadgetKind::Separator, 0, 6 },
    { GadgetKind::Button, ZoomIn, 0 },
    { GadgetKind::Button, ZoomOut, 0 },
    { GadgetKind::Separator, 0, 6 },
    { GadgetKind::Button, HelpContents, 0 },
    { GadgetKind::Text, IssueLineControl, 0 },
    { GadgetKind::Toggle, FullWidth, 0 },
};
} // namespace

// The span views the static table without copying it, so it and pointers into it stay valid for
// the whole run.
std::span<const CommandInfo> Commands()
{
    return kCommands;
}

// Scans from the top, so if two rows shared an id, the second would never be found.
const CommandInfo *FindCommand(int id)
{
    const auto it
        = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const CommandInfo &c) { return c.id == id; });
    // Null is an ordinary answer, for example for a publication help entry added at run time, so
    // callers have to test for it.
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::string_view CommandHint(int id)
{
    const CommandInfo *info = FindCommand(id);
    // The test comes first because there is no hint to read without a row. An unknown id and a row
    // with an empty hint, such as PrevItem, both give an empty view.
    return info ? std::string_view(info->hint) : std::string_view();
}

std::span<const MenuPopupSpec> MainMenuTable()
{
    return kMenu;
}

// The order of the rows is part of their meaning, since AcceleratorCommand takes the first that
// fits.
std::span<const AcceleratorSpec> Accelerators()
{
    return kAccelerators;
}

int AcceleratorCommand(int qtKey, bool ctrl, bool shift, bool alt, bool keypad)
{
    for (const AcceleratorSpec &a : kAccelerators) {
        // Ctrl+PageUp passes over the plain PageUp row and ends at FirstPage, while
        // Ctrl+Shift+PageUp fits no row and gives 0.
        if (a.qtKey != qtKey || a.ctrl != ctrl || a.shift != shift || a.alt != alt)
            continue;
        // The grey plus and minus are keys of their own; everything else matches wherever it sits.
        if (a.keypad && !keypad)
            continue;
        // The keypad test works one way. Ctrl and the grey minus stop at the "Ctrl+Num -" row;
        // Ctrl and the main minus skip that row and match "Ctrl+-" further down. Ctrl+2 from the
        // keypad still gives TwoPages, as its row does not ask for the keypad.
        return a.command;
    }
    // Zero can mean "no command" as long as no row carries 0 as its command.
    return 0;
}

std::span<const GadgetSpec> ToolbarGadgets()
{
    return kGadgets;
}

// "&Print...\tCtrl+P" becomes "&Print...", then "&Print", then "Print".
std::string ToolTipFromMenuText(std::string_view menuText)
{
    // Without a tab, find gives npos and substr keeps the whole text.
    std::string text(menuText.substr(0, menuText.find('\t')));
    // This has to follow the cut at the tab, because the dots are at the end only once the
    // shortcut is gone. A text made of dots alone ends up empty, which the empty() test allows
    // for.
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    // Removing one "&" turns a doubled "&&" into the single "&" it stands for in a menu.
    if (const auto amp = text.find('&'); amp != std::string::npos)
        text.erase(amp, 1);
    // The limit is applied last, so the tab part, the dots and the "&" do not use up any of the
    // 50.
    if (text.size() > 50)
        text.resize(50);
    return text;
}
