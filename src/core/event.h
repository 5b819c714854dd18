/// \file
/// The event record that carries every input, timer tick and command through the object tree,
/// with the event kinds, key codes and command numbers the library uses.
/// Header only: TObject holds one by value, and the kit, which does not link kavro_core, takes its keyboard
/// flags.
#pragma once
#include <cstdint>

#include "core/geometry.h"

namespace kavro {

/// Event kinds (values of TEvent::type; only the low word carries them).
///@{
const uint32_t evLeftDown = 0x0001;
const uint32_t evRightDown = 0x0002;
const uint32_t evLeftUp = 0x0004;
const uint32_t evRightUp = 0x0008;
const uint32_t evDoubleClick = 0x0010;
const uint32_t evMouseMove = 0x0020;
const uint32_t evMouseOver = 0x0040;
const uint32_t evKeyDown = 0x0080;
const uint32_t evClock = 0x0E00;
const uint32_t evCommand = 0x2000;
const uint32_t evNothing = 0x8000;
///@}
/// The mouse wheel turned: longArg holds the notches (signed: negative up or left, positive down or right) and
/// byteArg the axis (whVertical, whHorizontal); where, buttons and shift are the pointer's as for a press. The one
/// bit of the low word that neither the broadcast mask nor another kind holds, so it goes to the modal zone and
/// is taken by the zone under the pointer, or its parents, like a press; no zone that waits for a press mistakes
/// it for one. The two argument fields are those a command alone gives meaning to: the steps take the signed
/// 32-bit one, wide enough for whatever count a device reports at once.
///@{
const uint32_t evWheel = 0x4000;
const uint8_t whVertical = 0;    ///< byteArg of evWheel: the usual wheel, up and down
const uint8_t whHorizontal = 1;  ///< a wheel (or tilt) that scrolls left and right
///@}

/// Groups of kinds used by the routing rules.
///@{
const uint32_t evMouse = evLeftDown | evRightDown | evLeftUp | evRightUp | evDoubleClick | evMouseMove | evMouseOver;
const uint32_t evKeyboard = evKeyDown;  ///< key events take the two-pass route through focused children
const uint32_t evBroadcast = 0x9F00;    ///< kinds the shell hands to the whole tree (evClock, evNothing)
///@}

/// Key codes: the character code below 0x100, otherwise the scan code in the high byte, as the kit gives them
/// for a press on a PC keyboard.
/// Ctrl with a letter: its control character, 1 to 26 (Ctrl+H, Ctrl+I, Ctrl+M and Ctrl+J are the same codes
/// as Backspace, Tab, Enter and Ctrl+Enter).
///@{
const uint16_t kbCtrlA = 0x0001;
const uint16_t kbCtrlB = 0x0002;
const uint16_t kbCtrlC = 0x0003;
const uint16_t kbCtrlD = 0x0004;
const uint16_t kbCtrlE = 0x0005;
const uint16_t kbCtrlF = 0x0006;
const uint16_t kbCtrlG = 0x0007;
const uint16_t kbCtrlH = 0x0008;
const uint16_t kbCtrlI = 0x0009;
const uint16_t kbCtrlJ = 0x000A;
const uint16_t kbCtrlK = 0x000B;
const uint16_t kbCtrlL = 0x000C;
const uint16_t kbCtrlM = 0x000D;
const uint16_t kbCtrlN = 0x000E;
const uint16_t kbCtrlO = 0x000F;
const uint16_t kbCtrlP = 0x0010;
const uint16_t kbCtrlQ = 0x0011;
const uint16_t kbCtrlR = 0x0012;
const uint16_t kbCtrlS = 0x0013;
const uint16_t kbCtrlT = 0x0014;
const uint16_t kbCtrlU = 0x0015;
const uint16_t kbCtrlV = 0x0016;
const uint16_t kbCtrlW = 0x0017;
const uint16_t kbCtrlX = 0x0018;
const uint16_t kbCtrlY = 0x0019;
const uint16_t kbCtrlZ = 0x001A;
///@}
/// Editing keys.
///@{
const uint16_t kbBackspace = 0x0008;
const uint16_t kbTab = 0x0009;
const uint16_t kbEnter = 0x000D;
const uint16_t kbEsc = 0x001B;
const uint16_t kbSpace = 0x0020;
const uint16_t kbCtrlEnter = 0x000A;
const uint16_t kbCtrlBackspace = 0x007F;
const uint16_t kbAltEsc = 0x0100;
const uint16_t kbAltBackspace = 0x0E00;
const uint16_t kbShiftTab = 0x0F00;
const uint16_t kbAltEnter = 0x1C00;
const uint16_t kbCtrlTab = 0x9400;
const uint16_t kbAltTab = 0xA500;
///@}
/// Alt with a letter: the scan code of the letter's key. The letters are named on the QWERTZ keyboard, as
/// the menus name them (Alt+Z is the key right of T, Alt+Y the key left of X).
///@{
const uint16_t kbAltA = 0x1E00;
const uint16_t kbAltB = 0x3000;
const uint16_t kbAltC = 0x2E00;
const uint16_t kbAltD = 0x2000;
const uint16_t kbAltE = 0x1200;
const uint16_t kbAltF = 0x2100;
const uint16_t kbAltG = 0x2200;
const uint16_t kbAltH = 0x2300;
const uint16_t kbAltI = 0x1700;
const uint16_t kbAltJ = 0x2400;
const uint16_t kbAltK = 0x2500;
const uint16_t kbAltL = 0x2600;
const uint16_t kbAltM = 0x3200;
const uint16_t kbAltN = 0x3100;
const uint16_t kbAltO = 0x1800;
const uint16_t kbAltP = 0x1900;
const uint16_t kbAltQ = 0x1000;
const uint16_t kbAltR = 0x1300;
const uint16_t kbAltS = 0x1F00;
const uint16_t kbAltT = 0x1400;
const uint16_t kbAltU = 0x1600;
const uint16_t kbAltV = 0x2F00;
const uint16_t kbAltW = 0x1100;
const uint16_t kbAltX = 0x2D00;
const uint16_t kbAltY = 0x2C00;
const uint16_t kbAltZ = 0x1500;
///@}
/// Function keys, alone and with Shift, Ctrl or Alt.
///@{
const uint16_t kbF1 = 0x3B00;
const uint16_t kbF2 = 0x3C00;
const uint16_t kbF3 = 0x3D00;
const uint16_t kbF4 = 0x3E00;
const uint16_t kbF5 = 0x3F00;
const uint16_t kbF6 = 0x4000;
const uint16_t kbF7 = 0x4100;
const uint16_t kbF8 = 0x4200;
const uint16_t kbF9 = 0x4300;
const uint16_t kbF10 = 0x4400;
const uint16_t kbF11 = 0x8500;
const uint16_t kbF12 = 0x8600;
const uint16_t kbShiftF1 = 0x5400;
const uint16_t kbShiftF2 = 0x5500;
const uint16_t kbShiftF3 = 0x5600;
const uint16_t kbShiftF4 = 0x5700;
const uint16_t kbShiftF5 = 0x5800;
const uint16_t kbShiftF6 = 0x5900;
const uint16_t kbShiftF7 = 0x5A00;
const uint16_t kbShiftF8 = 0x5B00;
const uint16_t kbShiftF9 = 0x5C00;
const uint16_t kbShiftF10 = 0x5D00;
const uint16_t kbShiftF11 = 0x8700;
const uint16_t kbShiftF12 = 0x8800;
const uint16_t kbCtrlF1 = 0x5E00;
const uint16_t kbCtrlF2 = 0x5F00;
const uint16_t kbCtrlF3 = 0x6000;
const uint16_t kbCtrlF4 = 0x6100;
const uint16_t kbCtrlF5 = 0x6200;
const uint16_t kbCtrlF6 = 0x6300;
const uint16_t kbCtrlF7 = 0x6400;
const uint16_t kbCtrlF8 = 0x6500;
const uint16_t kbCtrlF9 = 0x6600;
const uint16_t kbCtrlF10 = 0x6700;
const uint16_t kbCtrlF11 = 0x8900;
const uint16_t kbCtrlF12 = 0x8A00;
const uint16_t kbAltF1 = 0x6800;
const uint16_t kbAltF2 = 0x6900;
const uint16_t kbAltF3 = 0x6A00;
const uint16_t kbAltF4 = 0x6B00;
const uint16_t kbAltF5 = 0x6C00;
const uint16_t kbAltF6 = 0x6D00;
const uint16_t kbAltF7 = 0x6E00;
const uint16_t kbAltF8 = 0x6F00;
const uint16_t kbAltF9 = 0x7000;
const uint16_t kbAltF10 = 0x7100;
const uint16_t kbAltF11 = 0x8B00;
const uint16_t kbAltF12 = 0x8C00;
///@}
/// The cursor block, alone and with Ctrl or Alt.
///@{
const uint16_t kbHome = 0x4700;
const uint16_t kbUp = 0x4800;
const uint16_t kbPgUp = 0x4900;
const uint16_t kbLeft = 0x4B00;
const uint16_t kbRight = 0x4D00;
const uint16_t kbEnd = 0x4F00;
const uint16_t kbDown = 0x5000;
const uint16_t kbPgDn = 0x5100;
const uint16_t kbInsert = 0x5200;
const uint16_t kbDelete = 0x5300;
const uint16_t kbCtrlHome = 0x7700;
const uint16_t kbCtrlUp = 0x8D00;
const uint16_t kbCtrlPgUp = 0x8400;
const uint16_t kbCtrlLeft = 0x7300;
const uint16_t kbCtrlRight = 0x7400;
const uint16_t kbCtrlEnd = 0x7500;
const uint16_t kbCtrlDown = 0x9100;
const uint16_t kbCtrlPgDn = 0x7600;
const uint16_t kbCtrlInsert = 0x9200;
const uint16_t kbCtrlDelete = 0x9300;
const uint16_t kbAltHome = 0x9700;
const uint16_t kbAltUp = 0x9800;
const uint16_t kbAltPgUp = 0x9900;
const uint16_t kbAltLeft = 0x9B00;
const uint16_t kbAltRight = 0x9D00;
const uint16_t kbAltEnd = 0x9F00;
const uint16_t kbAltDown = 0xA000;
const uint16_t kbAltPgDn = 0xA100;
const uint16_t kbAltInsert = 0xA200;
const uint16_t kbAltDelete = 0xA300;
///@}

/// The event's key from the mouse layer's key value: the character itself, or the scan code moved up.
inline uint16_t KeyFromKitKey(uint16_t value) {
    return value < 0x100 ? uint16_t(value & 0xFF) : uint16_t((value & 0xFF) << 8);
}
/// The other way: the mouse layer's key value (the character, or 0x100 plus the scan code) of the event's key, as
/// a device, a script or a test queues it. Keys whose low byte is not 0 above 0xFF have no kit value: their scan
/// code (the high byte) is taken.
inline int KitKeyFromKey(uint16_t key) { return key < 0x100 ? int(key) : 0x100 + (key >> 8); }

/// BIOS shift flags, as TEvent::shift, ShiftState and the kit's MouseEvent::shift give them.
///@{
const uint16_t kbRightShift = 0x0001;
const uint16_t kbLeftShift = 0x0002;
const uint16_t kbShift = kbRightShift | kbLeftShift;
const uint16_t kbCtrlShift = 0x0004;
const uint16_t kbAltShift = 0x0008;
const uint16_t kbScrollState = 0x0010;
const uint16_t kbNumState = 0x0020;
const uint16_t kbCapsState = 0x0040;
const uint16_t kbInsState = 0x0080;
///@}

/// Commands of the library: they lie between 1100 and 4301 (the extras' list box has 4300 and 4301).
/// An application numbers its own commands outside that span, from 5000 up; a command given to a menu
/// entry (TMenuChoice) is 16-bit, so one that a menu posts stays below 32768.
///@{
const int32_t cmSelected = 1100;
const int32_t cmDeselected = 1101;
const int32_t cmQuit = 1125;
const int32_t cmInsertMode = 2100;
const int32_t cmRepaint = 2101;
const int32_t cmMouseRefresh = 2102;
const int32_t cmCloseWindow = 2103;
const int32_t cmReduce = 2104;
const int32_t cmEnlarge = 2105;
const int32_t cmWindowClosed = 2106;  ///< the desktop, before it destroys a closed window (object = the window)
const int32_t cmRepeat = 3100;
const int32_t cmOK = 3101;
const int32_t cmCancel = 3102;
const int32_t cmYes = 3103;
const int32_t cmNo = 3104;
const int32_t cmLiftNext = 3200;
const int32_t cmLiftPrev = 3201;
const int32_t cmLiftMovedH = 3202;
const int32_t cmLiftMovedV = 3203;
const int32_t cmStepUp = 3300;
const int32_t cmStepDown = 3301;
const int32_t cmEditChanged = 3400;
const int32_t cmCommandLine = 4100;
const int32_t cmHSPicked = 4200;
///@}

/// An input, a clock tick or a command as it travels through the object tree.
///
/// One event, held by value and copied as a whole. Every field is cleared on construction so that a
/// consumer reading a field its producer did not set sees 0 rather than leftovers.
struct TEvent {
    uint32_t type;     ///< event kind; 0: no event, or already consumed
    uint16_t route;    ///< bit 0 set: children hear it from the last (topmost) back to the first
    TPoint where;      ///< mouse position in screen pixels
    uint16_t buttons;  ///< bit 0 left, bit 1 right, bit 2 middle
    uint16_t shift;    ///< BIOS shift flags
    uint16_t key;      ///< key code of evKeyDown
    int32_t command;   ///< command number of evCommand
    uint8_t byteArg;   ///< a command's one-byte argument (PostCommandByte); the wheel's axis
    uint16_t wordArg;  ///< a command's two-byte argument (PostCommandWord)
    int32_t longArg;   ///< a command's four-byte argument (PostCommandLong); the wheel's notches
    void *object;      ///< the sender of a command, or the consumer once consumed (a text for cmCommandLine)

    TEvent()
        : type(0), route(1), where(0, 0), buttons(0), shift(0), key(0), command(0), byteArg(0), wordArg(0),
          longArg(0), object(nullptr) {}
    TEvent(const TEvent &) = default;             ///< a copy of every field
    TEvent &operator=(const TEvent &) = default;  ///< copies every field
};

}  // namespace kavro
