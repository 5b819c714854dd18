// PC key codes from SDL key presses.
#include <gtest/gtest.h>

#include "kit/keys.h"
#include "kit/kit.h"

using namespace kavro;

namespace {
constexpr uint16_t N = KMOD_NONE, S = KMOD_LSHIFT, C = KMOD_LCTRL, A = KMOD_LALT, NUM = KMOD_NUM;
constexpr int Scan(int s) { return KEY_SCAN + s; }
}  // namespace

TEST(KitKeys, MappingTable) {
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
    for (const Case& c : cases)
        EXPECT_EQ(KitMapKey(c.sc, c.kc, c.mod), c.key)
            << SDL_GetScancodeName(c.sc) << " mod " << std::hex << c.mod;
}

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
