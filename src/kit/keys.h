// Turning SDL key presses into the kit's PC keys (character, or 0x100 + scan code) and BIOS keyboard flags.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace kavro {

constexpr int KitKeyText = -1;  // the character arrives by text input
constexpr int KitKeyNone = -2;  // no key for the library (a modifier alone, an unknown key)

// The PC scan code of a physical key, 0 when it has none.
int KitPcScanCode(SDL_Scancode sc);
// The kit key of a press of sc (keycode kc as the layout names it) with the modifiers mod.
int KitMapKey(SDL_Scancode sc, SDL_Keycode kc, uint16_t mod);
// BIOS keyboard flags for SDL modifier state.
uint16_t KitBiosShift(uint16_t mod);

}  // namespace kavro
