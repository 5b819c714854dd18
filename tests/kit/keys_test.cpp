// PC key codes from SDL key presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/kit.h"
#include "support/key_names.h"

using namespace kavro;

namespace {
// SDL key presses, each a physical place, a layout key and modifiers, are turned into the single
// PC key code the kit queues, and SDL modifiers into BIOS shift flags. Both conversions are called
// directly with made-up presses, so no screen is opened. The last test goes the other way: it
// builds the press behind every key name and checks that the mapped press gives the code looked up
// for that name.
constexpr uint16_t N = KMOD_NONE, S = KMOD_LSHIFT, C = KMOD_LCTRL, A = KMOD_LALT, NUM = KMOD_NUM;
// Keys without a character lie above the character codes: Alt+Q is Scan(0x10) = 0x110, which
// cannot be taken for character 0x10, the code of Ctrl+P.
constexpr int Scan(int s) { return KEY_SCAN + s; }
}  // namespace

// Two rules pull apart on other layouts. Alt goes by the physical place, so the key in the Q place
// gives 0x10 even where it types an a; Ctrl goes by the layout's letter, so the same key gives 1.
// Right Alt alone counts as Alt, but together with KMOD_MODE it is AltGr and the press stays text.
TEST(KitKeys, MappingTable) {
    // sc is the place on the keyboard, kc what the layout puts there, mod the SDL modifiers held,
    // and key the expected code: a character, a Scan value, KitKeyText or KitKeyNone.
    struct Case {
        SDL_Scancode sc;
        SDL_Keycode kc;
        uint16_t mod;
        int key;
    } cases[] = {
        // Letters: text when plain, Alt gives the physical key's scan code, Ctrl the control character.
        {SDL_SCANCODE_Q, SDLK_q, N, KitKeyText},
        {SDL_SCANCODE_Q, SDLK_q, S, KitKeyText},
        {SDL_SCANCODE_Q, SDLK_q, A, Scan(0x10)},
        {SDL_SCANCODE_Q, SDLK_a, A, Scan(0x10)},  // AZERTY: the key in the Q place is still scan code 0x10
        {SDL_SCANCODE_Q, SDLK_q, A | S, Scan(0x10)},
        {SDL_SCANCODE_M, SDLK_m, KMOD_RALT, Scan(0x32)},
        {SDL_SCANCODE_A, SDLK_a, C, 1},
        {SDL_SCANCODE_Z, SDLK_z, C, 26},
        {SDL_SCANCODE_Q, SDLK_a, C, 1},  // Ctrl follows the layout's letter
        {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT | KMOD_MODE, KitKeyText},  // AltGr types
        // Function keys and their Shift, Ctrl and Alt forms.
        {SDL_SCANCODE_F1, SDLK_F1, N, Scan(0x3B)},
        {SDL_SCANCODE_F5, SDLK_F5, N, Scan(0x3F)},
        {SDL_SCANCODE_F10, SDLK_F10, N, Scan(0x44)},
        {SDL_SCANCODE_F1, SDLK_F1, S, Scan(0x54)},
        {SDL_SCANCODE_F10, SDLK_F10, C, Scan(0x67)},
        {SDL_SCANCODE_F3, SDLK_F3, A, Scan(0x6A)},
        {SDL_SCANCODE_F12, SDLK_F12, N, Scan(0x86)},
        // Cursor block.
        {SDL_SCANCODE_UP, SDLK_UP, N, Scan(0x48)},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, N, Scan(0x50)},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, N, Scan(0x4B)},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, N, Scan(0x4D)},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, C, Scan(0x73)},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, C, Scan(0x74)},
        {SDL_SCANCODE_HOME, SDLK_HOME, N, Scan(0x47)},
        {SDL_SCANCODE_END, SDLK_END, N, Scan(0x4F)},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, N, Scan(0x49)},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, N, Scan(0x51)},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, N, Scan(0x52)},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, N, Scan(0x53)},
        {SDL_SCANCODE_HOME, SDLK_HOME, C, Scan(0x77)},
        {SDL_SCANCODE_END, SDLK_END, C, Scan(0x75)},
        // The keypad: cursor keys without Num Lock, text with it.
        {SDL_SCANCODE_KP_8, SDLK_KP_8, N, Scan(0x48)},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, N, Scan(0x52)},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, NUM, KitKeyText},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, NUM, 13},
        // Keys with characters.
        {SDL_SCANCODE_RETURN, SDLK_RETURN, N, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, N, 27},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, N, 8},
        {SDL_SCANCODE_TAB, SDLK_TAB, N, 9},
        {SDL_SCANCODE_TAB, SDLK_TAB, S, Scan(0x0F)},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, N, KitKeyText},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, C, 32},
        // Digits and punctuation: text plain, Alt forms of the top row.
        {SDL_SCANCODE_1, SDLK_1, N, KitKeyText},
        {SDL_SCANCODE_1, SDLK_1, A, Scan(0x78)},
        {SDL_SCANCODE_0, SDLK_0, A, Scan(0x81)},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, A, Scan(0x83)},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, N, KitKeyText},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, C, 27},
        // Nothing for the library.
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, S, KitKeyNone},
        {SDL_SCANCODE_LALT, SDLK_LALT, A, KitKeyNone},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, N, KitKeyNone},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, C, KitKeyNone},
    };
    // Ctrl codes keep the low five bits of the character: z (0x7A) gives 26 and the left bracket
    // (0x5B) gives 27, the same code as Escape. Alt on the top row counts on from 0x78 for 1, so 0
    // gives 0x81 and the equals sign 0x83.
    for (const Case& c : cases)
        EXPECT_EQ(KitMapKey(c.sc, c.kc, c.mod), c.key)
            << SDL_GetScancodeName(c.sc) << " mod " << std::hex << c.mod;
}

// Left and right Shift keep separate flags, while Ctrl gives the same flag from either side.
// Modifiers held together are or-ed, and the Caps Lock and Num Lock states travel in the same
// word.
TEST(KitKeys, BiosShiftFlags) {
    struct Case { uint16_t mod, flags; } cases[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, kbLeftShift},
        {KMOD_RSHIFT, kbRightShift},
        {KMOD_RCTRL, kbCtrlShift},
        {KMOD_LALT | KMOD_LCTRL, kbAltShift | kbCtrlShift},
        {KMOD_CAPS | KMOD_NUM, kbCapsState | kbNumState},
    };
    for (const Case& c : cases) EXPECT_EQ(KitBiosShift(c.mod), c.flags) << std::hex << c.mod;
}

// Every key name is the code its key gives, on the keyboard the names follow (the letters on QWERTZ: its Z
// is the key in the place of the scan code 0x15).
TEST(KitKeys, EveryKeyNameIsWhatItsKeyGives) {
    struct Press {
        std::string name;
        SDL_Scancode sc;
        SDL_Keycode kc;
        uint16_t mod;
    };
    std::vector<Press> presses;
    for (int i = 0; i < 26; i++) {
        const char letter = char('A' + i);
        // SDL's letter key codes are the lower-case ASCII characters, so they can be counted on
        // from a.
        const SDL_Keycode kc = SDL_Keycode(SDLK_a + i);
        // The QWERTZ place of the letter (the kit reads places, SDL names them on QWERTY).
        const SDL_Scancode place = letter == 'Z'   ? SDL_SCANCODE_Y
                                   : letter == 'Y' ? SDL_SCANCODE_Z
                                                   : SDL_Scancode(SDL_SCANCODE_A + i);
        // Only the Alt name depends on the swapped place: for Z the place is SDL's Y key, so
        // kbAltZ must be Scan(0x15), while kbCtrlZ follows the letter and is 26.
        presses.push_back({std::string("kbCtrl") + letter, place, kc, C});
        presses.push_back({std::string("kbAlt") + letter, place, kc, A});
    }
    // The order matters: the cursor block below picks its modifiers from this array by index.
    const struct {
        const char* prefix;
        uint16_t mod;
    } mods[] = {{"", N}, {"Shift", S}, {"Ctrl", C}, {"Alt", A}};
    // Four prefixes by twelve keys give 48 names, from kbF1 to kbAltF12. SDL numbers F1 to F12
    // consecutively both as scan codes and as key codes, so adding i is enough.
    for (const auto& m : mods)
        for (int i = 0; i < 12; i++)
            presses.push_back({std::string("kb") + m.prefix + "F" + std::to_string(i + 1),
                               SDL_Scancode(SDL_SCANCODE_F1 + i), SDL_Keycode(SDLK_F1 + i), m.mod});
    const struct {
        const char* name;
        SDL_Scancode sc;
        SDL_Keycode kc;
    } block[] = {{"Home", SDL_SCANCODE_HOME, SDLK_HOME},       {"Up", SDL_SCANCODE_UP, SDLK_UP},
                 {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP},   {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT},
                 {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT},    {"End", SDL_SCANCODE_END, SDLK_END},
                 {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN},       {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN},
                 {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT}, {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE}};
    // Index 1, Shift, is left out, so the ten keys give 30 names: plain, Ctrl and Alt.
    for (const auto& m : {mods[0], mods[2], mods[3]})
        for (const auto& k : block) presses.push_back({std::string("kb") + m.prefix + k.name, k.sc, k.kc, m.mod});
    // Space is pressed with Ctrl here because a plain space maps to KitKeyText, which is no code
    // to compare; with Ctrl it gives 32.
    const Press editing[] = {
        {"kbBackspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, N},
        {"kbCtrlBackspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, C},
        {"kbAltBackspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, A},
        {"kbTab", SDL_SCANCODE_TAB, SDLK_TAB, N},
        {"kbShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, S},
        {"kbCtrlTab", SDL_SCANCODE_TAB, SDLK_TAB, C},
        {"kbAltTab", SDL_SCANCODE_TAB, SDLK_TAB, A},
        {"kbEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, N},
        {"kbCtrlEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, C},
        {"kbAltEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, A},
        {"kbEsc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, N},
        {"kbAltEsc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, A},
        {"kbSpace", SDL_SCANCODE_SPACE, SDLK_SPACE, C},
    };
    // The presses now number 52 for letters, 48 for function keys, 30 for the cursor block and 13
    // for these: 143. A name added to AllKeyNames needs a press here as well, or the size check
    // fails.
    presses.insert(presses.end(), std::begin(editing), std::end(editing));
    // Each name is pressed once.
    EXPECT_EQ(presses.size(), std::size(AllKeyNames));
    for (const Press& p : presses) {
        const int kit = KitMapKey(p.sc, p.kc, p.mod);
        // A negative result must be ruled out before the cast to uint16_t below, which would fold
        // it into some positive code.
        ASSERT_GE(kit, 0) << p.name;
        // The mapped key passes through KeyFromKitKey before it is compared, so a mismatch may lie
        // in the mapping, in that conversion or in the name's own code.
        EXPECT_EQ(KeyFromKitKey(uint16_t(kit)), KeyCodeOf(p.name)) << p.name;
    }
}
