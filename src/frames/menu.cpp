#include "frames/menu.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/utils.h"
#include "graphics/colors.h"
#include "graphics/drawstate.h"
#include "graphics/fonts.h"
#include "kit/kit.h"
#include "windows/desktop.h"

namespace kavro {

KAVRO_CLASS(TMenuChoice);
KAVRO_CLASS(TMenu);

TMenu* MenuBar = nullptr;

// ---------------------------------------------------------------------------------------------------------------
// Hot-key names

namespace {

// A run of key codes 0x100 apart, both ends included. The format takes a character when letters is
// given and an int otherwise, and letters needs one character for every step of the run: 0x1000 to
// 0x1900 needs ten.
struct KeyRange {
    int16_t first, last;
    const char* format;
    const char* letters;  // null: a number is printed, counted from the range start
};

// Letter rows of a QWERTZ keyboard: the scan codes are named after the keys as they were labelled.
const KeyRange KeyRanges[] = {
    {0x1000, 0x1900, "Alt+%c", "QWERTZUIOP"},
    {0x1E00, 0x2600, "Alt+%c", "ASDFGHJKL"},
    {0x2C00, 0x3200, "Alt+%c", "YXCVBNM"},
    {0x3B00, 0x4400, "F%d", nullptr},
    {0x5400, 0x5D00, "Shift+F%d", nullptr},
    {0x5E00, 0x6700, "Ctrl+F%d", nullptr},
    {0x6800, 0x7100, "Alt+F%d", nullptr},
};

}  // namespace

// Returns a block the caller must free, or null for a key without a name. 0x0013 gives Ctrl+S, the
// 19th letter; 0x1200 is two steps into the first range and gives Alt+E; 0x5500 is one step into
// its range and gives Shift+F2. Codes from 0x8000 up turn negative here and match nothing.
char* HotKeyName(uint16_t key) {
    const int16_t code = int16_t(key);
    char name[20];
    name[0] = 0;
    if (code >= 0x0001 && code <= 0x001A) {
        std::snprintf(name, sizeof name, "Ctrl+%c", char('A' + code - 1));
    } else {
        for (const KeyRange& range : KeyRanges) {
            if (code < range.first || code > range.last) continue;
            const int index = (code - range.first) >> 8;
            if (range.letters)
                std::snprintf(name, sizeof name, range.format, range.letters[index]);
            else
                std::snprintf(name, sizeof name, range.format, index + 1);
            break;
        }
    }
    return name[0] ? CopyText(name) : nullptr;
}

TMenuChoice* AsMenuEntry(TAtom* atom) {
    // The exact class only: a subclass with an id of its own is not an entry of the menu.
    if (!atom || atom->classId != TMenuChoice::ClassId) return nullptr;
    return dynamic_cast<TMenuChoice*>(atom);
}

// ---------------------------------------------------------------------------------------------------------------
// Entry

TMenuChoice::TMenuChoice()
    : text(nullptr), keyLabel(nullptr), hotKey(0), command(0), subMenu(nullptr), mnemonic(0) {
    options = uint16_t(options | ofSeparator);
}

TMenuChoice::TMenuChoice(const char* text_, uint16_t hotKey_, int16_t command_, uint16_t state_, uint16_t options_)
    : TMenuChoice() {
    SetUp(text_, hotKey_, command_, nullptr, state_, options_);
}

TMenuChoice::TMenuChoice(const char* text_, TMenu* subMenu_, uint16_t state_) : TMenuChoice() {
    SetUp(text_, 0, 0, subMenu_, state_, 0);
}

void TMenuChoice::SetUp(const char* text_, uint16_t hotKey_, int16_t command_, TMenu* subMenu_, uint16_t state_,
                        uint16_t options_) {
    // Provisional bounds; Arrange replaces them once the entry sits in a menu.
    Locate(0, 0, 100, 100);
    text = CopyText(text_);
    hotKey = hotKey_;
    command = command_;
    subMenu = subMenu_;
    // The default separator bit goes first, so that one passed in options_ survives the next line.
    options = uint16_t(options & ~ofSeparator);
    options = uint16_t(options | options_);
    state = uint16_t(state | state_);
    if (hotKey) keyLabel = HotKeyName(hotKey);
    mnemonic = 0;
    if (text_) {
        // The character after the first ampersand: "Save &As" gives 'A'. A trailing ampersand
        // gives 0, which HandleKey treats as no mnemonic.
        if (const char* amp = std::strchr(text_, '&')) mnemonic = int16_t(static_cast<signed char>(amp[1]));
    }
}

TMenuChoice::~TMenuChoice() {
    FreeAndNull(text);
    FreeAndNull(keyLabel);
    if (subMenu) {
        // The pull-down may be on the desktop; its destruction unlinks it from there. It must not look back
        // at this entry's menu, which may be half destroyed by now.
        TMenu* menu = subMenu;
        subMenu = nullptr;
        menu->parentMenu = nullptr;
        delete menu;
    }
}

TAtom* TMenuChoice::Build() { return new TMenuChoice(); }

TMenu* TMenuChoice::OwnerMenu() const { return dynamic_cast<TMenu*>(parent); }

int16_t TMenuChoice::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    // The press itself chooses; the entry does not wait for the release. sfMouseIn stands in for a
    // hit test on the event's position.
    if (event.type == evLeftDown && GetState(sfMouseIn) && !GetState(sfDisabled)) {
        Choose();
        return 1;
    }
    return 0;
}

void TMenuChoice::MouseEnter() {
    TZone::MouseEnter();
    Highlight();
}

void TMenuChoice::MouseLeave() {
    TZone::MouseLeave();
    Unhighlight();
}

void TMenuChoice::Highlight() {
    if (GetState(sfDisabled) || GetState(sfHighlighted)) return;
    for (TAtom* a = kavro::FirstSibling(this); a; a = a->next) {
        TMenuChoice* sibling = dynamic_cast<TMenuChoice*>(a);
        if (!sibling || !sibling->GetState(sfHighlighted)) continue;
        sibling->ClearState(sfHighlighted);
        // The entry that loses the highlight is repainted too, or two entries would show highlighted.
        sibling->InvalidateAll();
    }
    SetState(sfHighlighted);
    InvalidateAll();
}

void TMenuChoice::Unhighlight() {
    if (GetState(sfDisabled) || !GetState(sfHighlighted)) return;
    ClearState(sfHighlighted);
    InvalidateAll();
}

void TMenuChoice::Choose() {
    if (command != 0) {
        TEvent event;
        event.type = evCommand;
        event.command = int32_t(command);
        event.object = this;
        TMenu* menu = OwnerMenu();
        TMenu* top = menu;
        while (top && top->parentMenu) top = top->parentMenu;
        if (!top || !top->parent) {
            PutEvent(event);
            if (menu) menu->CloseChain();
            return;
        }
        // Posted through the top of the chain, which is still shown once CloseChain has taken the
        // pull-downs off; and after CloseChain, so that the command comes before a free-standing menu's
        // own end (the queue gives the last posted first) while this entry still exists.
        menu->CloseChain();
        top->PutEvent(event);
        return;
    }
    if (!subMenu) return;
    // A sub-menu that is this entry's own menu or one of the menus above it would link a window into itself.
    for (TMenu* m = OwnerMenu(); m; m = m->parentMenu)
        if (m == subMenu) return;
    if (subMenu->parent) {
        // Already shown: it is not linked a second time, only brought to the front.
        subMenu->BringToFront();
        return;
    }
    if (!Desktop) return;
    TPoint at = bounds.a;
    MakeGlobal(bounds.a, at);
    const int16_t left = int16_t(at.x + RectWidth(bounds));
    // The sub-menu's first entry lines up with the chosen one.
    const int16_t top = int16_t(at.y + RectHeight(bounds) - (MenuFirstEntryY + MenuEntryHeight));
    subMenu->bounds += TPoint(int16_t(left - subMenu->bounds.a.x), int16_t(top - subMenu->bounds.a.y));
    // Shown from this entry, it is no free-standing menu even if its own menu was never arranged.
    subMenu->parentMenu = OwnerMenu();
    Desktop->Add(subMenu);
}

void TMenuChoice::Draw(const TRect&) {
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    if (HasOption(ofSeparator)) {
        SetColour(lcDarkGrey);
        HLine(0, 2, int16_t(w - 1));
        SetColour(lcLightGrey);
        HLine(0, 3, int16_t(w - 1));
        SetColour(lcMidGrey);
        FilledBox(0, 0, int16_t(w - 1), 1);
        FilledBox(0, 4, int16_t(w - 1), 5);
        return;
    }
    const bool lit = GetState(sfHighlighted) != 0;
    SetColour(lit ? lcDarkGrey : lcMidGrey);
    FilledBox(0, 0, int16_t(w - 1), int16_t(h - 2));
    SetColour(lcMidGrey);
    HLine(0, int16_t(h - 1), int16_t(w - 1));
    if (!SystemFont) return;
    // Engraving and the right alignment are for this entry's texts only.
    TDrawScope texts(this);
    if (GetState(sfDisabled)) SystemFont->SetEngraved(1);
    SetColour(lit ? lcWhite : lcBlack);
    if (text) DrawMnemonicText(2, 1, text, SystemFont);
    // One column serves both marks, and a sub-menu wins over a hot-key label.
    const char* right = subMenu ? ">>" : keyLabel;
    if (right) {
        SystemFont->textOption.xAlign = GrALIGN_RIGHT;
        DrawText(int16_t(w - 3), 1, right, SystemFont);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Menu

TMenu::TMenu() : TStdWindow(), textWidth(0), labelWidth(0), parentMenu(nullptr) {}

TMenu::TMenu(const char* title, uint16_t options_)
    : TStdWindow(5, 5, 100, 50, title, 0), textWidth(0), labelWidth(0), parentMenu(nullptr) {
    options = uint16_t(options | options_);
    if (HasOption(ofMenuBar)) MenuBar = this;
}

TMenu::~TMenu() {
    if (MenuBar == this) MenuBar = nullptr;
    // A pull-down destroyed by the desktop before its entry: the entry must not destroy it again.
    if (parentMenu) {
        // The search goes through the whole list, so if several entries share this menu, all of
        // them let go of it.
        for (TAtom* a = parentMenu->firstChild; a; a = a->next) {
            TMenuChoice* entry = dynamic_cast<TMenuChoice*>(a);
            if (entry && entry->subMenu == this) entry->subMenu = nullptr;
        }
        parentMenu = nullptr;
    }
}

TAtom* TMenu::Build() { return new TMenu(); }

TMenuChoice* TMenu::FirstChoice() {
    for (TAtom* a = firstChild; a; a = a->next) {
        TMenuChoice* entry = AsMenuEntry(a);
        if (entry && !entry->GetState(sfDisabled)) return entry;
    }
    return nullptr;
}

TMenuChoice* TMenu::LastChoice() {
    TMenuChoice* last = nullptr;
    for (TAtom* a = firstChild; a; a = a->next) {
        TMenuChoice* entry = AsMenuEntry(a);
        if (entry && !entry->GetState(sfDisabled)) last = entry;
    }
    return last;
}

TMenuChoice* TMenu::NextChoice(TMenuChoice* from) {
    // A null start gives null, so HandleKey can pass CurrentChoice straight in and fall back to
    // the first or last entry when nothing is lit.
    if (!from || from->parent != this) return nullptr;
    for (TAtom* a = from->next; a; a = a->next) {
        TMenuChoice* entry = AsMenuEntry(a);
        if (entry && !entry->GetState(sfDisabled)) return entry;
    }
    return nullptr;
}

TMenuChoice* TMenu::PrevChoice(TMenuChoice* from) {
    if (!from || from->parent != this) return nullptr;
    for (TAtom* a = from->previous; a; a = a->previous) {
        TMenuChoice* entry = AsMenuEntry(a);
        if (entry && !entry->GetState(sfDisabled)) return entry;
    }
    return nullptr;
}

TMenuChoice* TMenu::CurrentChoice() {
    for (TAtom* a = firstChild; a; a = a->next) {
        TMenuChoice* entry = AsMenuEntry(a);
        if (entry && entry->GetState(sfHighlighted)) return entry;
    }
    return nullptr;
}

// Works in two passes: the first measures the widest text and label and adds up the height, the
// second places the entries in the resized window. Call it again after texts, labels or entries
// change.
void TMenu::Arrange() {
    int16_t tw = 0;
    // The label column has room for the sub-menu mark even if no entry opens one.
    int16_t lw = SystemFont ? SystemFont->TextWidth(">>") : 0;
    int32_t height = 32;
    for (TAtom* a = firstChild; a; a = a->next) {
        TMenuChoice* entry = AsMenuEntry(a);
        if (!entry) continue;
        if (SystemFont) {
            if (entry->text) {
                const int16_t w = SystemFont->MnemonicTextWidth(entry->text);
                if (w > tw) tw = w;
            }
            if (entry->keyLabel) {
                const int16_t w = SystemFont->TextWidth(entry->keyLabel);
                if (w > lw) lw = w;
            }
        }
        height += entry->HasOption(ofSeparator) ? MenuSeparatorHeight : MenuEntryHeight;
    }
    textWidth = tw;
    labelWidth = lw;
    // With a text width of 60 and a label width of 40 the menu becomes 125 wide, and the entries
    // then run from x 7 to 117.
    const int16_t width = int16_t(tw + lw + 25);
    Grow(int16_t(width - RectWidth(bounds)), int16_t(height - RectHeight(bounds)));

    const int16_t menuWidth = int16_t(RectWidth(bounds));
    int16_t y = MenuFirstEntryY;
    for (TAtom* a = firstChild; a; a = a->next) {
        TMenuChoice* entry = AsMenuEntry(a);
        if (!entry) continue;
        // The test against this menu keeps an entry that names its own menu from recursing without
        // end.
        if (entry->subMenu && entry->subMenu != this) {
            entry->subMenu->parentMenu = this;
            entry->subMenu->Arrange();
        }
        const int16_t step = entry->HasOption(ofSeparator) ? MenuSeparatorHeight : MenuEntryHeight;
        entry->bounds = TRect(7, y, int16_t(menuWidth - 8), int16_t(y + step - 1));
        entry->client = TRect(0, 0, int16_t(menuWidth - 16), int16_t(step - 1));
        entry->UpdateRegions();
        y = int16_t(y + step);
    }
    // The menu's own region was cut with the entries where they were before.
    UpdateRegions();
}

void TMenu::CloseChain() {
    for (TMenu* menu = this; menu; menu = menu->parentMenu) {
        if (menu->HasOption(ofMenuBar)) return;
        if (!menu->parentMenu && menu->parent && menu->parent == Desktop) {
            // A menu that no entry opens was put on the desktop by the application, and is the desktop's
            // as any window is: closed, it is destroyed, as a close box has a window destroyed. That comes
            // on a later turn, since the caller may be inside it.
            menu->PostCommand(cmCloseWindow, static_cast<void*>(menu));
        } else if (menu->parent) {
            menu->Remove();
        }
        // Off the screen nothing is under the mouse.
        menu->ClearState(sfMouseIn);
        for (TAtom* a = menu->firstChild; a; a = a->next) {
            if (TMenuChoice* entry = AsMenuEntry(a)) {
                entry->Unhighlight();
                entry->ClearState(sfMouseIn);
            }
        }
    }
}

int16_t TMenu::Activate(const TPoint& where, uint16_t buttons) {
    // A press outside an open pull-down closes the whole chain and is consumed. The menu bar is
    // exempt, since it stays on screen.
    if (!GetState(sfMouseIn) && !HasOption(ofMenuBar)) {
        CloseChain();
        return 1;
    }
    return TStdWindow::Activate(where, buttons);
}

int16_t TMenu::HandleEvent(TEvent& event) {
    // The standard window's handling reaches HandleKey for a key press already.
    if (TStdWindow::HandleEvent(event)) return 1;
    if (event.type == evLeftDown) return Activate(event.where, event.buttons);
    return 0;
}

int16_t TMenu::HandleKey(uint16_t key, uint16_t shift) {
    if (TStdWindow::HandleKey(key, shift)) return 1;
    switch (key) {
        case kbEnter:
            if (TMenuChoice* current = CurrentChoice())
                current->Choose();
            else
                CloseChain();
            return 1;
        case kbEsc:
            CloseChain();
            return 1;
        case kbUp: {
            // Null means either that the first enabled entry is lit or that none is; both cases
            // wrap to the last one. kbDown mirrors this.
            TMenuChoice* target = PrevChoice(CurrentChoice());
            if (!target) target = LastChoice();
            if (target) target->Highlight();  // a menu without enabled entries has no target
            return 1;
        }
        case kbDown: {
            TMenuChoice* target = NextChoice(CurrentChoice());
            if (!target) target = FirstChoice();
            if (target) target->Highlight();
            return 1;
        }
        default:
            break;
    }
    // Mnemonics are compared without case folding. A mnemonic above 0x7F is stored sign-extended; it is
    // matched by its byte so that such a letter can be typed at all.
    if (key == 0 || key > 0xFF) return 0;
    for (TMenuChoice* entry = FirstChoice(); entry; entry = NextChoice(entry)) {
        // The cast to a byte undoes the sign extension: a mnemonic of byte 0xE4 is stored as -28
        // and compares as 228. If two enabled entries share a mnemonic, the first one is chosen.
        if (entry->mnemonic != 0 && uint16_t(uint8_t(entry->mnemonic)) == key) {
            entry->Highlight();
            entry->Choose();
            return 1;
        }
    }
    return 0;
}

// Searches depth first through sub-menus, whether or not they are on the screen, and only returns
// the entry; choosing it is left to the caller. Since the walk uses FirstChoice and NextChoice, a
// disabled entry hides its whole sub-menu from the search.
TMenuChoice* TMenu::FindHotKey(uint16_t key) {
    if (key == 0) return nullptr;
    for (TMenuChoice* entry = FirstChoice(); entry; entry = NextChoice(entry)) {
        // An entry with a sub-menu is searched through and its own hotKey is not compared.
        if (entry->subMenu) {
            if (entry->subMenu == this) continue;
            if (TMenuChoice* found = entry->subMenu->FindHotKey(key)) return found;
        } else if (entry->hotKey == key) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace kavro
