#pragma once
// The vocabulary of the main window as plain data: every command with its menu text, hint,
// tool tip, glyph and help context; the layout of menu 100; accelerator table 100; and the
// gadgets of the toolbar. The widgets are built from these tables, and tests compare what was
// built against them.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct CommandInfo {
    int id;
    /// Menu item text; "\t" separates the shortcut text. Null when there is no menu item.
    const char *text;
    /// Status-bar hint shown while the item is highlighted or the mouse is over the button.
    const char *hint;
    /// Tool tip of the toolbar button; null when there is no button (3018's tip is dynamic).
    const char *toolTip;
    /// Resource path of the toolbar glyph; null when there is no button.
    const char *glyph;
    /// Help context opened for the command in help mode.
    int helpContext;
};

/// Every command of the main window, in menu order, then the commands without a menu item.
std::span<const CommandInfo> Commands();
/// The entry of `id`, or null.
const CommandInfo *FindCommand(int id);
/// The hint of `id`; "" for commands without one (publication help entries included).
std::string_view CommandHint(int id);

/// One item of a popup: a command, a separator (command 0) or the place where the publication
/// help entries are inserted at run time (kPublicationHelpSlot).
struct MenuItemSpec {
    int command;
    bool grayed; ///< the state stored with the menu, before the enable rules run
};
inline constexpr int kSeparator = 0;
inline constexpr int kPublicationHelpSlot = -1;

struct MenuPopupSpec {
    const char *text;
    std::span<const MenuItemSpec> items;
};
/// Menu 100, popup by popup.
std::span<const MenuPopupSpec> MainMenuTable();

/// Accelerator table 100. Keys are Qt key codes; `keypad` asks for the key of the numeric
/// keypad (the grey plus and minus), other entries match a key wherever it sits.
struct AcceleratorSpec {
    const char *keys; ///< as a person reads it
    int qtKey;
    bool ctrl;
    bool shift;
    bool alt;
    bool keypad;
    int command;
};
std::span<const AcceleratorSpec> Accelerators();
/// The command of a key press, or 0 when table 100 has none for it.
int AcceleratorCommand(int qtKey, bool ctrl, bool shift, bool alt, bool keypad);

enum class GadgetKind { Button, Separator, Control, Text, Toggle };
struct GadgetSpec {
    GadgetKind kind;
    int id; ///< command of a button, control id of the page field and the issue line
    int width; ///< pixels of a separator
};
/// The toolbar, left to right.
std::span<const GadgetSpec> ToolbarGadgets();

/// A tool tip made from a menu text: cut at the tab, trailing dots removed, the first "&"
/// removed, at most 50 characters.
std::string ToolTipFromMenuText(std::string_view menuText);
