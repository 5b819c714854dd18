/// \file
/// Menus: TMenuChoice, one entry that posts a command or opens a pull-down beside itself, and TMenu, the
/// framed window that lists its entries one under the other. The application's menu bar is a TMenu with
/// ofMenuBar: permanent, and the menu searched for hot keys.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "core/event.h"
#include "graphics/zone.h"
#include "frames/stdwindow.h"

namespace kavro {

class TMenu;

/// Height of an ordinary entry and of a separator, and where the first entry sits below the menu's top.
///@{
constexpr int16_t MenuEntryHeight = 20;
constexpr int16_t MenuSeparatorHeight = 6;
constexpr int16_t MenuFirstEntryY = 26;
///@}

/// A new malloc'd string naming the key code ("Alt+Q", "Ctrl+A", "F10", "Shift+F1"...), or null when the
/// code has no name. The caller frees it (FreeAndNull or free).
char* HotKeyName(uint16_t key);

/// One entry of a menu: posts its command, or opens a pull-down menu beside itself.
class TMenuChoice : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TMenuChoice);

    char* text;        ///< owned copy; the character after the first '&' is the mnemonic
    char* keyLabel;    ///< owned name of the hot key, or null
    uint16_t hotKey;   ///< 0: none
    int16_t command;   ///< posted when chosen; 0: none
    TMenu* subMenu;    ///< owned pull-down, or null
    int16_t mnemonic;  ///< the character after the first '&', sign-extended; 0: none

    /// A separator without text (the registered prototype).
    TMenuChoice();
    /// A command entry.
    TMenuChoice(const char* text, uint16_t hotKey, int16_t command, uint16_t state, uint16_t options);
    /// An entry that opens subMenu, which it takes over.
    TMenuChoice(const char* text, TMenu* subMenu, uint16_t state);
    ~TMenuChoice() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// A left press with the mouse inside chooses an enabled entry.
    int16_t HandleEvent(TEvent& event) override;
    /// The entry on mid grey, or dark grey while highlighted, with its mnemonic underlined and its hot key
    /// (or >> for a pull-down) at the right; a separator is a grooved line.
    void Draw(const TRect& clip) override;
    /// The zone's, then the entry is highlighted (not when disabled).
    void MouseEnter() override;
    /// The zone's, then the highlight goes.
    void MouseLeave() override;

    /// The one highlighted entry among its siblings; nothing for a disabled entry.
    ///@{
    void Highlight();
    void Unhighlight();
    ///@}
    /// Posts the command and closes the pull-downs, or shows the sub-menu beside the entry.
    void Choose();
    /// The menu the entry lies in, or null.
    TMenu* OwnerMenu() const;

    TMenuChoice(const TMenuChoice&) = delete;
    TMenuChoice& operator=(const TMenuChoice&) = delete;

private:
    void SetUp(const char* text_, uint16_t hotKey_, int16_t command_, TMenu* subMenu_, uint16_t state_,
               uint16_t options_);
};

/// A menu: a framed window that lists its entries; the application's menu bar is one, with ofMenuBar.
/// Its entries are TMenuChoice children, added in order; a choice posts its command, and the hot keys of the
/// menu bar's entries work from anywhere while no dialog is up (TApp::HandleKey). TApp::CreateMenu fills the
/// menu bar.
class TMenu : public TStdWindow {
public:
    KAVRO_CLASS_MEMBERS(TMenu);

    int16_t textWidth;   ///< widest entry text, set by Arrange
    int16_t labelWidth;  ///< widest hot-key label or ">>", set by Arrange
    TMenu* parentMenu;   ///< the menu whose entry opens this one; not owned

    TMenu();  ///< the default form, which the class register and the loader build
    /// A 100 by 50 window at (5, 5) with no frame extras; options are or-ed in. With ofMenuBar the menu
    /// becomes MenuBar.
    TMenu(const char* title, uint16_t options);
    ~TMenu() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Left presses go to Activate, keys to HandleKey.
    int16_t HandleEvent(TEvent& event) override;
    /// Enter, Esc, Up, Down and the mnemonics. A mnemonic is compared case and all, as written after the
    /// '&': "&File" answers to F, not to f.
    int16_t HandleKey(uint16_t key, uint16_t shift) override;
    /// A press outside a pull-down closes the chain of pull-downs and is consumed.
    int16_t Activate(const TPoint& where, uint16_t buttons) override;

    /// Sizes the menu to its entries and places them, sub-menus first.
    void Arrange();
    /// Takes this pull-down and those it was opened from off the desktop, up to the menu bar. A menu that
    /// no entry opens (put on the desktop by the application itself) belongs to the desktop: closing it
    /// has it destroyed on the next turn (cmCloseWindow), with the pull-downs its entries own.
    void CloseChain();

    /// Entry walks over enabled entries (children of the exact class TMenuChoice without sfDisabled).
    ///@{
    TMenuChoice* FirstChoice();
    TMenuChoice* LastChoice();
    TMenuChoice* NextChoice(TMenuChoice* entry);
    TMenuChoice* PrevChoice(TMenuChoice* entry);
    ///@}
    /// The highlighted entry, or null.
    TMenuChoice* CurrentChoice();

    /// The first enabled entry, depth first through enabled sub-menus, whose hot key is key; an entry with
    /// a sub-menu never matches by its own hot key. Null when none does (and for key 0).
    TMenuChoice* FindHotKey(uint16_t key);

    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;
};

/// Whether the atom counts as a menu entry (its class is exactly TMenuChoice); the entry or null.
TMenuChoice* AsMenuEntry(TAtom* atom);

/// The application's menu bar: the last menu built with ofMenuBar, cleared when it is destroyed.
extern TMenu* MenuBar;

}  // namespace kavro
