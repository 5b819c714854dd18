// PC keyboard codes: a key is its character when it has one, else 0x100 plus the PC scan code, with the
// Shift, Ctrl and Alt forms of the function and cursor keys having scan codes of their own.
#include "kit/keys.h"

#include "kit/kit.h"

namespace kavro {

// Turns an SDL key press into one integer key value, and SDL's modifier state into BIOS flags.
// KitMapKey does the first: it tests groups of keys in a fixed order and returns at the first that
// settles the press, with KitPcScanCode's table supplying plain scan codes and Navigation the
// cursor-key variants. A press that should yield ordinary text gives KitKeyText, so its character
// has to be taken from text input instead. KitBiosShift works from the modifier mask alone.
// Nothing here keeps state, so each result depends only on the arguments.
int KitPcScanCode(SDL_Scancode sc) {
    // Relies on SDL numbering F1 to F10 consecutively. F11 and F12 need their own cases below
    // because their codes don't continue the run: F10 is 0x44, F11 is 0x85.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return 0x3B + (sc - SDL_SCANCODE_F1);
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: return 0x01;
        case SDL_SCANCODE_1: return 0x02;
        case SDL_SCANCODE_2: return 0x03;
        case SDL_SCANCODE_3: return 0x04;
        case SDL_SCANCODE_4: return 0x05;
        case SDL_SCANCODE_5: return 0x06;
        case SDL_SCANCODE_6: return 0x07;
        case SDL_SCANCODE_7: return 0x08;
        case SDL_SCANCODE_8: return 0x09;
        case SDL_SCANCODE_9: return 0x0A;
        case SDL_SCANCODE_0: return 0x0B;
        case SDL_SCANCODE_MINUS: return 0x0C;
        case SDL_SCANCODE_EQUALS: return 0x0D;
        case SDL_SCANCODE_BACKSPACE: return 0x0E;
        case SDL_SCANCODE_TAB: return 0x0F;
        case SDL_SCANCODE_Q: return 0x10;
        case SDL_SCANCODE_W: return 0x11;
        case SDL_SCANCODE_E: return 0x12;
        case SDL_SCANCODE_R: return 0x13;
        case SDL_SCANCODE_T: return 0x14;
        case SDL_SCANCODE_Y: return 0x15;
        case SDL_SCANCODE_U: return 0x16;
        case SDL_SCANCODE_I: return 0x17;
        case SDL_SCANCODE_O: return 0x18;
        case SDL_SCANCODE_P: return 0x19;
        case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
        case SDL_SCANCODE_RETURN: return 0x1C;
        case SDL_SCANCODE_KP_ENTER: return 0x1C;
        case SDL_SCANCODE_A: return 0x1E;
        case SDL_SCANCODE_S: return 0x1F;
        case SDL_SCANCODE_D: return 0x20;
        case SDL_SCANCODE_F: return 0x21;
        case SDL_SCANCODE_G: return 0x22;
        case SDL_SCANCODE_H: return 0x23;
        case SDL_SCANCODE_J: return 0x24;
        case SDL_SCANCODE_K: return 0x25;
        case SDL_SCANCODE_L: return 0x26;
        case SDL_SCANCODE_SEMICOLON: return 0x27;
        case SDL_SCANCODE_APOSTROPHE: return 0x28;
        case SDL_SCANCODE_GRAVE: return 0x29;
        case SDL_SCANCODE_BACKSLASH: return 0x2B;
        case SDL_SCANCODE_Z: return 0x2C;
        case SDL_SCANCODE_X: return 0x2D;
        case SDL_SCANCODE_C: return 0x2E;
        case SDL_SCANCODE_V: return 0x2F;
        case SDL_SCANCODE_B: return 0x30;
        case SDL_SCANCODE_N: return 0x31;
        case SDL_SCANCODE_M: return 0x32;
        case SDL_SCANCODE_COMMA: return 0x33;
        case SDL_SCANCODE_PERIOD: return 0x34;
        case SDL_SCANCODE_SLASH: return 0x35;
        case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
        case SDL_SCANCODE_SPACE: return 0x39;
        case SDL_SCANCODE_KP_MINUS: return 0x4A;
        case SDL_SCANCODE_KP_PLUS: return 0x4E;
        // The cursor block and the keypad share codes from here on, so a caller that must tell
        // them apart has to look at sc itself, as Navigation does.
        case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return 0x47;
        case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return 0x48;
        case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return 0x49;
        case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return 0x4B;
        case SDL_SCANCODE_KP_5: return 0x4C;
        case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return 0x4D;
        case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return 0x4F;
        case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return 0x50;
        case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return 0x51;
        case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return 0x52;
        case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return 0x53;
        case SDL_SCANCODE_F11: return 0x85;
        case SDL_SCANCODE_F12: return 0x86;
        // KitMapKey relies on this 0: it makes a modifier pressed alone come out as KitKeyNone.
        default: return 0;
    }
}

namespace {

// The offset keeps scan codes clear of characters: 0x47 alone is the letter G, while Home becomes
// 0x147.
int Scan(int code) { return KEY_SCAN + code; }

// Cursor-block keys: plain, Ctrl and Alt scan codes.
struct NavKey {
    int base, ctrl, alt;
};

// Fills *out and returns true for a cursor key, or for a keypad key acting as one. On false *out
// is left unwritten, so the caller must not read it.
bool Navigation(SDL_Scancode sc, bool numLock, NavKey* out) {
    // The range holds the keypad digits and the point, which SDL numbers in one run; Enter and the
    // operators lie below it.
    const bool keypad = sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_PERIOD;
    if (keypad && numLock) return false;  // digits and the point come as text
    switch (KitPcScanCode(sc)) {
        case 0x47: *out = {0x47, 0x77, 0x97}; return true;  // Home
        case 0x48: *out = {0x48, 0x8D, 0x98}; return true;  // Up
        case 0x49: *out = {0x49, 0x84, 0x99}; return true;  // PgUp
        case 0x4B: *out = {0x4B, 0x73, 0x9B}; return true;  // Left
        case 0x4C: *out = {0x4C, 0x8F, 0x4C}; return true;  // keypad centre
        case 0x4D: *out = {0x4D, 0x74, 0x9D}; return true;  // Right
        case 0x4F: *out = {0x4F, 0x75, 0x9F}; return true;  // End
        case 0x50: *out = {0x50, 0x91, 0xA0}; return true;  // Down
        case 0x51: *out = {0x51, 0x76, 0xA1}; return true;  // PgDn
        case 0x52: *out = {0x52, 0x92, 0xA2}; return true;  // Insert
        case 0x53: *out = {0x53, 0x93, 0xA3}; return true;  // Delete
        default: return false;
    }
}

}  // namespace

// Where both Alt and Ctrl are held, Alt is tested first. The order of the groups matters: the
// tests near the end accept any key with a scan code, so keys with special forms must have
// returned before them.
int KitMapKey(SDL_Scancode sc, SDL_Keycode kc, uint16_t mod) {
    const bool shift = mod & KMOD_SHIFT;
    const bool ctrl = mod & KMOD_CTRL;
    const bool alt = (mod & KMOD_ALT) && !(mod & KMOD_MODE);  // AltGr types characters
    const int scan = KitPcScanCode(sc);

    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
        const int i = sc - SDL_SCANCODE_F1;
        if (alt) return Scan(0x68 + i);
        if (ctrl) return Scan(0x5E + i);
        // Shift+F3 has i = 2, giving 0x54 + 2 = 0x56 and so 0x156.
        if (shift) return Scan(0x54 + i);
        return Scan(0x3B + i);
    }
    if (sc == SDL_SCANCODE_F11 || sc == SDL_SCANCODE_F12) {
        const int i = sc - SDL_SCANCODE_F11;
        if (alt) return Scan(0x8B + i);
        if (ctrl) return Scan(0x89 + i);
        if (shift) return Scan(0x87 + i);
        return Scan(0x85 + i);
    }
    NavKey nav;
    if (Navigation(sc, (mod & KMOD_NUM) != 0, &nav)) {
        // Shift has no form of its own here: Shift+Home gives 0x147 just as Home does, and
        // Ctrl+Left gives 0x173.
        if (alt) return Scan(nav.alt);
        if (ctrl) return Scan(nav.ctrl);
        return Scan(nav.base);
    }
    // These keys have scan codes, so without their own cases they would reach the last test and be
    // reported as KitKeyText, though SDL sends no text input for Enter, Escape, Backspace or Tab.
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (alt) return Scan(0x1C);
            return ctrl ? 10 : 13;
        case SDL_SCANCODE_ESCAPE: return alt ? Scan(0x01) : 27;
        case SDL_SCANCODE_BACKSPACE:
            if (alt) return Scan(0x0E);
            return ctrl ? 127 : 8;
        case SDL_SCANCODE_TAB:
            if (alt) return Scan(0xA5);
            if (ctrl) return Scan(0x94);
            return shift ? Scan(0x0F) : 9;
        case SDL_SCANCODE_SPACE: return (ctrl || alt) ? 32 : KitKeyText;
        default: break;
    }
    // Letters: Alt gives the scan code of the physical key, Ctrl the control character of the layout's letter.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        if (alt) return Scan(scan);
        if (ctrl) {
            // On a French layout the key at the US Q position has keycode a, so Ctrl gives 1,
            // while Alt gives 0x110 from its position.
            if (kc >= SDLK_a && kc <= SDLK_z) return 1 + static_cast<int>(kc - SDLK_a);
            // When the layout's keycode is not a Latin letter, as on a Cyrillic layout, the
            // physical position decides: the US C key gives 3.
            return 1 + (sc - SDL_SCANCODE_A);
        }
        return KitKeyText;
    }
    // The digit row: Alt+1..Alt+= have scan codes 0x78..0x83.
    if (alt) {
        // SDL places 0 right after 9, so Alt+0 is 0x78 + 9 = 0x81, and minus and equals follow on.
        if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return Scan(0x78 + (sc - SDL_SCANCODE_1));
        if (sc == SDL_SCANCODE_MINUS) return Scan(0x82);
        if (sc == SDL_SCANCODE_EQUALS) return Scan(0x83);
        // Punctuation keeps its plain code, so Alt+comma is 0x133. Keypad divide has no entry in
        // the table and gives KitKeyNone.
        if (scan) return Scan(scan);
        return KitKeyNone;
    }
    // The control characters are picked by physical key, whatever the layout prints there. Ctrl
    // with any other key left at this point, such as Ctrl+1, gives KitKeyNone.
    if (ctrl) {
        switch (sc) {
            case SDL_SCANCODE_LEFTBRACKET: return 27;
            case SDL_SCANCODE_BACKSLASH: return 28;
            case SDL_SCANCODE_RIGHTBRACKET: return 29;
            case SDL_SCANCODE_6: return 30;
            case SDL_SCANCODE_MINUS: return 31;
            case SDL_SCANCODE_2: return Scan(0x03);  // Ctrl+2 is the character 0, which only its scan code names
            default: break;
        }
        return KitKeyNone;
    }
    // Keypad divide and the extra non-US backslash key type characters but have no scan code in
    // the table, so they are admitted by name.
    if (scan || (sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD) || sc == SDL_SCANCODE_NONUSBACKSLASH)
        return KitKeyText;
    return KitKeyNone;
}

// The two Shift keys get separate flags, while either Ctrl or either Alt sets one. AltGr is not
// set apart as in KitMapKey: a KMOD_ALT bit sets kbAltShift even with KMOD_MODE.
uint16_t KitBiosShift(uint16_t mod) {
    uint16_t f = 0;
    if (mod & KMOD_RSHIFT) f |= kbRightShift;
    if (mod & KMOD_LSHIFT) f |= kbLeftShift;
    if (mod & KMOD_CTRL) f |= kbCtrlShift;
    if (mod & KMOD_ALT) f |= kbAltShift;
    if (mod & KMOD_NUM) f |= kbNumState;
    if (mod & KMOD_CAPS) f |= kbCapsState;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    // SDL has KMOD_SCROLL only from 2.0.18 on; built against an older one, kbScrollState stays
    // clear.
    if (mod & KMOD_SCROLL) f |= kbScrollState;
#endif
    return f;
}

}  // namespace kavro
