// The command table against the menu, accelerator, toolbar and hint tables of the design,
// transcribed here independently of src/app.

#include "command_ids.h"
#include "command_table.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <map>
#include <string>
#include <vector>

namespace {
// Walks expected tables kept in this file and compares them, entry by entry, with what the command
// functions return. Command ids tie the tables together: a menu item or toolbar gadget carries
// only an id, and FindCommand turns that into the record holding its text, tool tip, glyph and
// help context. Sizes and pointers are checked with ASSERT before they are indexed or
// dereferenced, because ASSERT leaves the test at once while EXPECT carries on. Changing a command
// usually means changing its row in several of these tables.
struct Item {
    int command; // 0 separator, -1 publication help slot
    const char *text;
    bool grayed;
};

// Order matters, since items are compared by position. The texts are the complete menu strings:
// "&" marks the mnemonic and the part after the tab shows the shortcut. Only the two print items
// start out gray.
const std::vector<std::pair<std::string, std::vector<Item>>> kExpectedMenu = {
    { "&File",
        { { 24337, "&Print...\tCtrl+P", true }, { 24338, "P&rint Setup...", true }, { 0, "", false },
            { 51684, "Pre&ferences", false }, { 0, "", false }, { 24310, "E&xit\tAlt+F4", false } } },
    { "&View",
        { { 3003, "Search Resul&ts\tCtrl+R", false }, { 0, "", false }, { 51682, "P&rev Item\tShift+PgUp", false },
            { 51683, "Next &Item\tShift+PgDn", false }, { 0, "", false }, { 3014, "First Page\tCtrl+PgUp", false },
            { 3001, "&Prev Page\tPgUp", false }, { 3002, "&Next Page\tPgDn", false },
            { 3016, "Last Page\tCtrl+PgDn", false }, { 3030, "Go to Pag&e...\tCtrl+G", false }, { 0, "", false },
            { 3026, "Find Ne&xt\tF3", false }, { 3028, "Find Previou&s\tShift+F3", false },
            { 3032, "Copy Page &Text\tCtrl+Shift+C", false }, { 0, "", false }, { 3006, "Fit Win&dow", false },
            { 3005, "Fit &Width", false }, { 3010, "&Zoom in\tCtrl++", false }, { 3012, "Zoom &out\tCtrl+-", false },
            { 0, "", false }, { 51686, "Rotate Le&ft", false }, { 51688, "Rotate R&ight", false }, { 0, "", false },
            { 51685, "Scale to &Gray", false }, { 51690, "In&vert\tCtrl+I", false }, { 0, "", false },
            { 3024, "Two p&ages\tCtrl+2", false }, { 3022, "T&humbnails\tCtrl+T", false },
            { 3020, "F&ull Screen\tF11", false } } },
    { "&Help",
        { { 2001, "Scrib &Help", false }, { 2002, "&Using help", false }, { 0, "", false },
            { 2003, "Help with &printing", false }, { 0, "", false }, { -1, "", false },
            { 2009, "&About Scrib...", false } } },
};

TEST(CommandTable, MenuMatchesMenu100ItemByItem)
{
    const auto menu = MainMenuTable();
    // Stops here on a different number of popups, since the loop below indexes both tables with
    // the same counter.
    ASSERT_EQ(menu.size(), kExpectedMenu.size());
    for (std::size_t p = 0; p < menu.size(); ++p) {
        // The traces add the popup's title and the item's index to a failure message, as the
        // comparisons alone would show only two differing values.
        SCOPED_TRACE(kExpectedMenu[p].first);
        EXPECT_EQ(std::string(menu[p].text), kExpectedMenu[p].first);
        const auto &want = kExpectedMenu[p].second;
        ASSERT_EQ(menu[p].items.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(menu[p].items[i].command, want[i].command);
            EXPECT_EQ(menu[p].items[i].grayed, want[i].grayed);
            // Separators (0) and the publication help slot (-1) are not commands, so there is no
            // record to look up and their empty texts are not compared.
            if (want[i].command > 0) {
                const CommandInfo *info = FindCommand(want[i].command);
                ASSERT_NE(info, nullptr);
                // The text may be a null pointer for some commands, and building a std::string
                // from null is undefined, so this check must come before the comparison.
                ASSERT_NE(info->text, nullptr);
                EXPECT_EQ(std::string(info->text), want[i].text);
            }
        }
    }
}

// The comparison runs both ways. Going through Commands() catches a hint that is wrong, missing or
// unexpected; going through the expected map catches an id that no longer belongs to a command and
// that the first loop would therefore never visit.
TEST(CommandTable, HintsAreTheStringTableTexts)
{
    const std::map<int, std::string> hints = {
        { 2001, "Help table of contents" },
        { 2002, "Help on using online Help" },
        { 2009, "About the Scrib application" },
        { 3001, "Go to preceeding page" },
        { 3002, "Go to following page" },
        { 3003, "View Search Results" },
        { 3005, "Fit image into display window width" },
        { 3006, "Fit image into display window" },
        { 3010, "Zoom image in" },
        { 3012, "Zoom image out" },
        { 3014, "Go to first page" },
        { 3016, "Go to last page" },
        { 3018, "Toggle full-width image display" },
        { 3020, "Show the page alone on the whole screen (Esc leaves)" },
        { 3022, "Show small pictures of the issue's pages under the page" },
        { 3024, "Show facing pages side by side, as in the printed magazine" },
        { 3026, "Go to the next word found in the pages" },
        { 3028, "Go to the previous word found in the pages" },
        { 3030, "Type the label of a page to go to" },
        { 3032, "Copy the recognised text of the page (Shift+drag over the page copies the words inside)" },
        { 51690, "White text on black, for reading in the dark" },
        { 24310, "Quits Scrib and prompts to save the documents" },
        { 24337, "Prints the active document" },
        { 24338, "Sets print characteristics for the active document" },
    };
    for (const CommandInfo &c : Commands()) {
        SCOPED_TRACE(c.id);
        const auto it = hints.find(c.id);
        // A command that is absent from the map must have an empty hint, so giving a command its
        // first hint also needs a row above.
        EXPECT_EQ(std::string(CommandHint(c.id)), it == hints.end() ? std::string() : it->second);
    }
    for (const auto &[id, text] : hints)
        EXPECT_NE(FindCommand(id), nullptr) << id;
    // Commands without a text, the publication help entries among them, show an empty hint.
    for (int id : { 51682, 51683, 51684, 51685, 51686, 51688, 2003, 2100, 2109 })
        EXPECT_EQ(CommandHint(id), "") << id;
}

// Each tip is checked twice, as stored in the record and as computed from the menu text, so the
// two cannot drift apart. For example, "&Print...\tCtrl+P" is cut at the tab to "&Print...", then
// loses the "&" and the dots and becomes "Print".
TEST(CommandTable, ToolTipsAreTheMenuTextsCutAtTheTab)
{
    // These are the eleven toolbar buttons together with Find Next and Find Previous.
    const std::map<int, std::string> tips = {
        { 24337, "Print" },
        { 3003, "Search Results" },
        { 3014, "First Page" },
        { 3001, "Prev Page" },
        { 3002, "Next Page" },
        { 3016, "Last Page" },
        { 3006, "Fit Window" },
        { 3005, "Fit Width" },
        { 3010, "Zoom in" },
        { 3012, "Zoom out" },
        { 3026, "Find Next" },
        { 3028, "Find Previous" },
        { 2001, "Scrib Help" },
    };
    for (const auto &[id, tip] : tips) {
        const CommandInfo *info = FindCommand(id);
        ASSERT_NE(info, nullptr);
        // The stored tip is a pointer that can be null, so it is checked before a string is built
        // from it.
        ASSERT_NE(info->toolTip, nullptr) << id;
        EXPECT_EQ(std::string(info->toolTip), tip);
        EXPECT_EQ(ToolTipFromMenuText(info->text), tip) << id;
    }
    // The rule itself: only the first "&" goes, trailing dots go, 50 characters at most.
    EXPECT_EQ(ToolTipFromMenuText("A&&B...\tX"), "A&B");
    // Removing trailing dots may use up the whole text, and the result is then empty.
    EXPECT_EQ(ToolTipFromMenuText("...."), "");
    // Sixty characters go in and the first fifty come out, with nothing added to mark the cut.
    EXPECT_EQ(ToolTipFromMenuText(std::string(60, 'x')), std::string(50, 'x'));
    // Only dots at the end are removed; the one between the words stays.
    EXPECT_EQ(ToolTipFromMenuText("Fit.Width."), "Fit.Width");
}

// Only separators carry a width, 6 or 18; every other gadget is expected to have 0. Separators in
// turn have the id 0, so they are told apart by position alone.
TEST(CommandTable, ToolbarGadgetsInOrderWithSeparatorWidths)
{
    struct G {
        GadgetKind kind;
        int id;
        int width;
    };
    const std::vector<G> want = {
        { GadgetKind::Button, 24337, 0 },
        { GadgetKind::Separator, 0, 6 },
        { GadgetKind::Button, 3003, 0 },
        { GadgetKind::Separator, 0, 18 },
        { GadgetKind::Button, 3014, 0 },
        { GadgetKind::Button, 3001, 0 },
        { GadgetKind::Separator, 0, 6 },
        { GadgetKind::Control, 15001, 0 },
        { GadgetKind::Separator, 0, 6 },
        { GadgetKind::Button, 3002, 0 },
        { GadgetKind::Button, 3016, 0 },
        { GadgetKind::Separator, 0, 18 },
        { GadgetKind::Button, 3006, 0 },
        { GadgetKind::Button, 3005, 0 },
        { GadgetKind::Separator, 0, 6 },
        { GadgetKind::Button, 3010, 0 },
        { GadgetKind::Button, 3012, 0 },
        { GadgetKind::Separator, 0, 6 },
        { GadgetKind::Button, 2001, 0 },
        { GadgetKind::Text, 3333, 0 },
        { GadgetKind::Toggle, 3018, 0 },
    };
    const auto gadgets = ToolbarGadgets();
    // A missing or extra gadget ends the test here, before the loop could index past the end of
    // the shorter list.
    ASSERT_EQ(gadgets.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gadgets[i].kind, want[i].kind);
        EXPECT_EQ(gadgets[i].id, want[i].id);
        EXPECT_EQ(gadgets[i].width, want[i].width);
        // Only buttons and toggles need a command record with a glyph. The control and the text
        // gadget have ids too, but these are not looked up as commands.
        if (want[i].kind == GadgetKind::Button || want[i].kind == GadgetKind::Toggle) {
            const CommandInfo *info = FindCommand(want[i].id);
            ASSERT_NE(info, nullptr);
            EXPECT_NE(info->glyph, nullptr) << "every button has a glyph";
        }
    }
}

// A result of 0 means that the key combination has no command. Those rows matter as much as the
// others, because they catch a lookup that ignores a modifier: F11 gives 3020, but Ctrl+F11 must
// give 0.
TEST(CommandTable, AcceleratorTable100)
{
    // The keypad flag is separate from the three modifiers because it does not always have to
    // match: Page Up gives 3001 with it or without it.
    struct Case {
        int key;
        bool ctrl, shift, alt, keypad;
        int command;
    };
    const Case cases[] = {
        { Qt::Key_PageUp, false, false, false, false, 3001 },
        { Qt::Key_PageDown, false, false, false, false, 3002 },
        { Qt::Key_PageUp, true, false, false, false, 3014 },
        { Qt::Key_PageDown, true, false, false, false, 3016 },
        { Qt::Key_PageUp, false, true, false, false, 51682 },
        { Qt::Key_PageDown, false, true, false, false, 51683 },
        { Qt::Key_R, true, false, false, false, 3003 },
        { Qt::Key_P, true, false, false, false, 24337 },
        { Qt::Key_Plus, true, false, false, true, 3010 },
        { Qt::Key_Minus, true, false, false, true, 3012 },
        { Qt::Key_Left, true, false, false, false, 51686 },
        { Qt::Key_Right, true, false, false, false, 51688 },
        { Qt::Key_S, false, false, true, false, 21003 },
        { Qt::Key_I, false, false, true, false, 21006 },
        { Qt::Key_B, false, false, true, false, 21012 },
        { Qt::Key_Delete, false, true, false, false, 24322 },
        { Qt::Key_Insert, true, false, false, false, 24323 },
        { Qt::Key_Insert, false, true, false, false, 24324 },
        { Qt::Key_Delete, true, false, false, false, 24326 },
        { Qt::Key_Backspace, false, false, true, false, 24321 },
        // The navigation keys of the keypad are the same keys.
        { Qt::Key_PageUp, false, false, false, true, 3001 },
        // Zoom from the main keyboard too: plus (with or without Shift, by layout), equals, minus.
        { Qt::Key_Plus, true, false, false, false, 3010 },
        { Qt::Key_Plus, true, true, false, false, 3010 },
        { Qt::Key_Equal, true, false, false, false, 3010 },
        { Qt::Key_Minus, true, false, false, false, 3012 },
        { Qt::Key_Equal, false, false, false, false, 0 },
        { Qt::Key_I, true, false, false, false, 51690 },
        { Qt::Key_F11, false, false, false, false, 3020 },
        { Qt::Key_F11, true, false, false, false, 0 },
        { Qt::Key_T, true, false, false, false, 3022 },
        { Qt::Key_2, true, false, false, false, 3024 },
        { Qt::Key_F3, false, false, false, false, 3026 },
        { Qt::Key_F3, false, true, false, false, 3028 },
        { Qt::Key_F3, true, false, false, false, 0 },
        { Qt::Key_G, true, false, false, false, 3030 },
        { Qt::Key_C, true, true, false, false, 3032 },
        { Qt::Key_C, true, false, false, false, 0 }, // Ctrl+C stays the focused field's copy
        // Modifiers must match exactly.
        { Qt::Key_PageUp, true, true, false, false, 0 },
        { Qt::Key_S, false, false, false, false, 0 },
        { Qt::Key_S, true, false, true, false, 0 },
        { Qt::Key_R, false, false, false, false, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AcceleratorCommand(c.key, c.ctrl, c.shift, c.alt, c.keypad), c.command)
            << c.key << " ctrl " << c.ctrl << " shift " << c.shift << " alt " << c.alt << " keypad " << c.keypad;
    // The cases above hold 33 rows that yield a command. Keypad Page Up repeats the plain Page Up
    // entry, which leaves 32 distinct combinations. The count reveals an added accelerator that
    // has no row here, so a new one needs both a row and a higher number.
    EXPECT_EQ(Accelerators().size(), 32u);
}

// Help contexts are the command ids themselves, so a new command must set both fields to the same
// number.
TEST(CommandTable, EveryCommandIsItsOwnHelpContext)
{
    for (const CommandInfo &c : Commands())
        EXPECT_EQ(c.helpContext, c.id);
}
} // namespace
