/// \file
/// The graphics kit: screen modes, drawing contexts, primitives, palette, fonts, mouse cursors and the
/// keyboard and mouse event queue. Everything the library draws or reads goes through these functions.
/// A display device (sdl or headless, chosen by KAVRO_VIDEO) sits underneath; the library never sees it.
///
/// Coordinates are pixels, inclusive at both ends. "None" is a null pointer.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/event.h"  // the keyboard flags

namespace kavro {

// ---------------------------------------------------------------------------------------------------------------
// Colour values
//
/// Bits 0-23 hold the colour: a palette index in the 16- and 256-colour modes, 0xRRGGBB in true colour.
/// Bits 24-25 hold the write operation used when the value is drawn. Bit 26 marks underlined text.
using GrColor = uint32_t;

constexpr GrColor GrCVALUEMASK = 0x00FFFFFFu;  ///< the colour itself
constexpr GrColor GrWRITE = 0x00000000u;       ///< replace the pixel
constexpr GrColor GrXOR = 0x01000000u;         ///< pixel ^= colour
constexpr GrColor GrOR = 0x02000000u;          ///< pixel |= colour
constexpr GrColor GrAND = 0x03000000u;         ///< pixel &= colour
constexpr GrColor GrWRITEMODE = 0x03000000u;   ///< mask of the write operation
constexpr GrColor GrUNDERLINE = 0x04000000u;   ///< text foreground flag: draw a line under the text
constexpr GrColor GrNOCOLOR = GrXOR | 0u;      ///< XOR with 0 changes nothing; as a text background: none

inline GrColor GrColorValue(GrColor c) { return c & GrCVALUEMASK; }  ///< the colour bits of a value
inline GrColor GrColorMode(GrColor c) { return c & GrWRITEMODE; }    ///< the write operation of a value

///@{
// ---------------------------------------------------------------------------------------------------------------
// Modes
constexpr int GrModeText = 0;      ///< back to text: the window closes, drawing goes nowhere
constexpr int GrModeGraphics = 9;  ///< graphics of the given width, height and colour count
///@}

/// Sets the mode. Kind 9: width x height pixels (defaults 640 x 480 when out of 1..4096), colours 16 or 256
/// (palette modes) or anything else (true colour). The first graphics mode opens the display device named by
/// KAVRO_VIDEO ("sdl", the default, or "headless"; a build with KAVRO_WITH_SDL=OFF has headless alone, its
/// default); without a display, or naming a device the build left out, it prints one line and exits with status 1.
/// Kind 0 (text) closes the device. Returns nonzero on success.
///@{
int GrSetMode(int kind, int width = 0, int height = 0, long colors = 0);
int GrCurrentMode();  ///< GrModeText or GrModeGraphics
///@}

/// The title of the window of the sdl device (the application's short name). May be called before the mode is set.
///@{
void GrSetWindowTitle(const char* title);
const char* GrWindowTitle();  ///< the title in force ("KAVRO" until one is set)
///@}
/// What closing the window does: the hook is called from the event poll, once the device's poll or wait has
/// returned. Without a hook the close arrives as the key Alt+Q (0x110).
///@{
using GrCloseRequestHook = void (*)();
void GrSetCloseRequestHook(GrCloseRequestHook hook);
///@}
/// Repaint requests: a device may ask the program to paint its picture again from its own state (the headless
/// script's `check` does, and compares). The program looks at its idle work (GrRepaintRequested, nonzero while a
/// request waits) and answers in two steps: it paints what it has marked as damaged and not yet painted and
/// calls GrRepaintAnswer(0), then marks the whole screen damaged, paints it and calls GrRepaintAnswer(1). A
/// program that never looks cannot be asked.
///@{
int GrRepaintRequested();
void GrRepaintAnswer(int whole);
///@}

int GrSizeX();  ///< screen width in pixels (0 in text mode)
int GrSizeY();  ///< screen height in pixels (0 in text mode)
int GrMaxX();   ///< largest x of the screen
int GrMaxY();   ///< largest y of the screen

// ---------------------------------------------------------------------------------------------------------------
/// Contexts: the screen and memory contexts, each an array of colour values with its own clip box.
struct GrContext;

/// A memory context of w x h pixels, cleared to 0; none when the size is not positive or memory is short.
/// The memory block and target record of the old interface are accepted and ignored (pass none).
///@{
GrContext* GrCreateContext(int w, int h, void* memory = nullptr, GrContext* where = nullptr);
void GrDestroyContext(GrContext* ctx);  ///< none or the screen: nothing
void GrSetContext(const GrContext* ctx); ///< none: the screen
GrContext* GrCurrentContext();           ///< the drawing target (the screen when none was set)
GrContext* GrScreenContext();            ///< none in text mode
int GrContextWidth(const GrContext* ctx);   ///< none: the screen's
int GrContextHeight(const GrContext* ctx);
///@}

/// Clip box of the current context, corners in any order, cut to the context. An empty result clips everything.
///@{
void GrSetClipBox(int x1, int y1, int x2, int y2);
void GrGetClipBox(int* x1, int* y1, int* x2, int* y2);
void GrResetClipBox();  ///< the whole context
///@}

///@{
// ---------------------------------------------------------------------------------------------------------------
// Drawing, into the current context, clipped, with the colour's write operation.
void GrClearContext(GrColor c);  ///< the whole context, ignoring the clip box
void GrPlot(int x, int y, GrColor c);  ///< one pixel
GrColor GrPixel(int x, int y);  ///< value at (x, y) of the current context; GrNOCOLOR outside it
void GrHLine(int x1, int x2, int y, GrColor c);  ///< a horizontal line, both ends included
void GrVLine(int x, int y1, int y2, GrColor c);  ///< a vertical line, both ends included
void GrLine(int x1, int y1, int x2, int y2, GrColor c);  ///< a straight line, both ends included
///@}
/// Outline touching every pixel once, so that two XOR boxes cancel.
///@{
void GrBox(int x1, int y1, int x2, int y2, GrColor c);
void GrFilledBox(int x1, int y1, int x2, int y2, GrColor c);
///@}
/// Copies src's rectangle (x1, y1)-(x2, y2) to dst at (x, y); none is the screen for either. The write operation
/// of op applies (GrWRITE for a plain copy). Overlapping copies within one context are correct in any direction.
/// Clipped to the source context and to the destination's clip box.
void GrBitBlt(GrContext* dst, int x, int y, const GrContext* src, int x1, int y1, int x2, int y2,
              GrColor op = GrWRITE);

///@{
// ---------------------------------------------------------------------------------------------------------------
// Colours
long GrNumColors();      ///< 16, 256 or 1 << 24; 0 in text mode
long GrNumFreeColors();  ///< palette cells still free for GrAllocCell
///@}
/// Reserves the next free writable palette cell and returns its index; GrNOCOLOR when none is left or in true colour.
GrColor GrAllocCell();
/// The colour value nearest to r, g, b (0-255, clamped): 0xRRGGBB in true colour, the nearest palette entry
/// otherwise.
///@{
GrColor GrAllocColor(int r, int g, int b);
void GrFreeColor(GrColor c);  ///< gives a reserved cell back
///@}
/// Sets palette entry to r, g, b (0-255, clamped). Pixels already drawn with it change colour when next shown.
/// Ignored in true colour and for entries beyond the palette.
void GrSetColor(GrColor entry, int r, int g, int b);
/// Red, green and blue of a colour value in the current mode.
void GrQueryColor(GrColor c, int* r, int* g, int* b);

// ---------------------------------------------------------------------------------------------------------------
// Text
struct GrFont;

/// Loads the font of that name through fonts.map ($KAVROPATH/fonts.map, else the built-in table): "HELV15",
/// "COUR14BI"... None when the name is unknown or its file cannot be read. Each call gives its own handle.
/// A file that is not a regular file, that FreeType cannot load or that draws no 'W' counts as missing.
GrFont* GrLoadFont(const char* name);
/// After a GrLoadFont that gave none: the first font file found for the name that could not be used (truncated,
/// not a font), so that it can be named; empty when it loaded, or when the name or any file was not found.
///@{
const char* GrUnusableFontFile();
void GrUnloadFont(GrFont* font);
///@}
/// 1 when the font map in force names the font (letter case aside), whether or not its file can be loaded.
int GrFontNamed(const char* name);
/// The names of the font map in force, in its order, with ", " between them.
///@{
const char* GrFontMapNames();
int GrFontHeight(const GrFont* font);  ///< the pixel height the name gives (0 for none)
///@}

constexpr int GrALIGN_LEFT = 0;      ///< the text's first column is at x
constexpr int GrALIGN_CENTER = 1;    ///< the text's middle column is at x
constexpr int GrALIGN_RIGHT = 2;     ///< the text's last column is at x
constexpr int GrALIGN_TOP = 0;       ///< the text's first row is at y
constexpr int GrALIGN_MIDDLE = 1;    ///< the text's middle row is at y
constexpr int GrALIGN_BOTTOM = 2;    ///< the text's last row is at y
constexpr int GrALIGN_BASELINE = 3;  ///< the font's baseline is at y
constexpr int GrTEXT_RIGHT = 0;    ///< the only direction drawn; others are drawn as this one
constexpr int GrBYTE_TEXT = 0;     ///< character type: one byte a character, code page 437

/// How the kit draws a text: the font, its magnification, colours, direction and alignment.
struct GrTextOption {
    GrFont* font = nullptr;     ///< none: nothing is drawn, sizes are 0
    int xMag = 1;               ///< whole-number magnification, 1 and up
    int yMag = 1;               ///< the same downwards
    GrColor fgColor = 0;        ///< with its write operation, plus GrUNDERLINE for underlined text
    GrColor bgColor = GrNOCOLOR;  ///< filled behind the text; GrNOCOLOR: none
    int direction = GrTEXT_RIGHT;  ///< GrTEXT_RIGHT
    int xAlign = GrALIGN_LEFT;     ///< which column of the text x names (GrALIGN_LEFT, CENTER, RIGHT)
    int yAlign = GrALIGN_TOP;      ///< which row of the text y names (GrALIGN_TOP, MIDDLE, BOTTOM, BASELINE)
    int charType = GrBYTE_TEXT;    ///< GrBYTE_TEXT
};

/// Draws len bytes of text with (x, y) the point the alignment refers to (by default the top-left corner).
///@{
void GrDrawString(const void* text, int len, int x, int y, const GrTextOption* opt);
int GrStringWidth(const void* text, int len, const GrTextOption* opt);
int GrStringHeight(const void* text, int len, const GrTextOption* opt);  ///< the font's height times yMag
int GrCharWidth(int chr, const GrTextOption* opt);
int GrCharHeight(int chr, const GrTextOption* opt);
///@}

// ---------------------------------------------------------------------------------------------------------------
/// A mouse cursor: drawn over the picture when it is shown, never into the framebuffer.
struct GrCursor {
    /// Of the picture.
    ///@{
    int width, height;
    ///@}
    /// the pixel that points
    ///@{
    int hotX, hotY;
    ///@}
    /// where the pointer is; kept up to date for the current cursor
    ///@{
    int x, y;
    ///@}
};

/// Builds a cursor from a byte map (row by row, w x h): byte 0 is transparent, byte k (1..) is colours[k - 1],
/// bytes beyond the table take its last colour. None when the size is not positive or the map is missing.
GrCursor* GrBuildCursor(const unsigned char* pixels, int w, int h, int hotX, int hotY, const GrColor* colours,
                        int ncolours);
void GrDestroyCursor(GrCursor* cursor);  ///< if it is the mouse cursor, the mouse has none afterwards

void MouseSetCursor(GrCursor* cursor);  ///< the cursor the mouse shows from now on; none: no picture
GrCursor* MouseGetCursor();             ///< the cursor the mouse shows, or none
void MouseDisplayCursor();              ///< shows the cursor over the picture
void MouseEraseCursor();                ///< hides the cursor
int MouseCursorIsDisplayed();           ///< 1 while the cursor is shown

constexpr int MouseCursorNormal = 0;  ///< the cursor picture only
constexpr int MouseCursorRubber = 1;  ///< rectangle from the anchor (a, b) to the pointer
constexpr int MouseCursorLine = 2;    ///< line from the anchor (a, b) to the pointer
constexpr int MouseCursorBox = 3;     ///< rectangle (a, b)-(c, d) relative to the pointer, carried with it

/// Mode 0: normal. Mode 1 or 2: anchor (a, b) in screen pixels, drawn in colour. Mode 3: corners (a, b) and (c, d)
/// as offsets from the pointer. The outline is drawn with the GrBox rule over the shown picture; an XOR colour
/// inverts what is under it. Unknown modes are taken as 0.
///@{
void MouseSetCursorMode(int mode, int a = 0, int b = 0, int c = 0, int d = 0, GrColor colour = 0);
void MouseSetCursorMode(int mode, int a, int b, GrColor colour);  ///< modes 1 and 2
///@}

/// Moves the pointer (within the limits); produces no event. A window's pointer follows only while it is over
/// the window.
void MouseWarp(int x, int y);
/// Moves the kit's pointer and its cursor (within the limits) and leaves the desktop's pointer where the user
/// has it; produces no event. For a cursor the program moves about as a picture (the screen saver).
void MouseMoveCursor(int x, int y);
void MouseSetLimits(int x1, int y1, int x2, int y2);  ///< the pointer stays inside; cut to the screen
void MouseGetLimits(int* x1, int* y1, int* x2, int* y2);  ///< the limits in force (a null pointer is skipped)
int MousePosX();  ///< the pointer's x on the screen
int MousePosY();  ///< the pointer's y on the screen

///@{
// ---------------------------------------------------------------------------------------------------------------
// Input
/// Kinds of event, one bit each in MouseEvent::flags; the low 16 bits are kept for them (the wheel's two fit in
/// 0x100 and 0x200), the options of a mask above.
constexpr int MOUSE_MOTION = 0x001;
constexpr int MOUSE_LEFT_DOWN = 0x002;
constexpr int MOUSE_LEFT_UP = 0x004;
constexpr int MOUSE_RIGHT_DOWN = 0x008;
constexpr int MOUSE_RIGHT_UP = 0x010;
constexpr int MOUSE_MIDDLE_DOWN = 0x020;
constexpr int MOUSE_MIDDLE_UP = 0x040;
constexpr int MOUSE_KEY = 0x080;
constexpr int MOUSE_WHEEL = 0x100;   ///< the wheel turned, MouseEvent::steps notches (positive: down)
constexpr int MOUSE_HWHEEL = 0x200;  ///< the wheel across, MouseEvent::steps notches (positive: right)
constexpr int MOUSE_EVENTS = 0x0FFFF;  ///< every kind of event
constexpr int MOUSE_POLL = 0x10000;    ///< in the mask: do not block (wait at most 10 ms for input, or as the idle hook says)
constexpr int MOUSE_NOPAINT = 0x20000; ///< in the mask: accepted, the cursor is always drawn as an overlay
constexpr int MOUSE_ALL = MOUSE_EVENTS | MOUSE_POLL | MOUSE_NOPAINT;
///@}

/// Button bits of MouseEvent::buttons.
///@{
constexpr int MOUSE_LEFT_BUTTON = 1;
constexpr int MOUSE_RIGHT_BUTTON = 2;
constexpr int MOUSE_MIDDLE_BUTTON = 4;
///@}

/// One kind of input, and the events that carry it from the kit to the shell.
///
/// The kinds of input, each from the kit event that carries it to the event the shell makes of it: the one
/// table that the queue, the headless script's words, the test session, the storm generator and the shell take
/// them from. In the shell's order of precedence (a kit event carries one kind; one pushed with more is read as
/// the first of them).
struct KitInputKind {
    int flag;            ///< its MOUSE_... bit of MouseEvent::flags
    int button;          ///< the MOUSE_..._BUTTON it presses or releases; 0: no button
    bool press;          ///< for a button: it goes down
    const char* word;    ///< for a button: its name in the script's `down` and `up`; for a wheel: the script's verb
    uint32_t eventKind;  ///< the event's kind (core/event.h); 0: none is delivered, it counts as input all the same
};
/// Every kind of input, in the shell's order of precedence.
inline constexpr KitInputKind KitInputKinds[] = {
    {MOUSE_KEY, 0, false, nullptr, evKeyDown},
    {MOUSE_LEFT_DOWN, MOUSE_LEFT_BUTTON, true, "left", evLeftDown},  // or evDoubleClick, the shell decides
    {MOUSE_RIGHT_DOWN, MOUSE_RIGHT_BUTTON, true, "right", evRightDown},
    {MOUSE_LEFT_UP, MOUSE_LEFT_BUTTON, false, "left", evLeftUp},
    {MOUSE_RIGHT_UP, MOUSE_RIGHT_BUTTON, false, "right", evRightUp},
    {MOUSE_MOTION, 0, false, nullptr, evMouseMove},
    // The wheels: their notches in the event's longArg, the axis in its byteArg (whVertical, whHorizontal).
    {MOUSE_WHEEL, 0, false, "wheel", evWheel},
    {MOUSE_HWHEEL, 0, false, "hwheel", evWheel},
    // The record has no kind for the middle button: a press or release keeps the screen saver away and ends it.
    {MOUSE_MIDDLE_DOWN, MOUSE_MIDDLE_BUTTON, true, "middle", 0},
    {MOUSE_MIDDLE_UP, MOUSE_MIDDLE_BUTTON, false, "middle", 0},
};
/// The entry of the kit event's kind (the first of its flags in the table's order); none for no known kind.
inline const KitInputKind* KitInputKindOf(int flags) {
    for (const KitInputKind& kind : KitInputKinds)
        if (flags & kind.flag) return &kind;
    return nullptr;
}
/// The entry of a wheel by its script verb; none for another word.
inline const KitInputKind* KitWheelKind(const char* word) {
    for (const KitInputKind& kind : KitInputKinds)
        if (kind.eventKind == evWheel && kind.word != nullptr && std::strcmp(kind.word, word) == 0) return &kind;
    return nullptr;
}
/// The entry of a button's press or release; none for an unknown button.
inline const KitInputKind* KitButtonKind(int button, bool press) {
    for (const KitInputKind& kind : KitInputKinds)
        if (kind.button != 0 && kind.button == button && kind.press == press) return &kind;
    return nullptr;
}

// MouseEvent::shift and MouseShiftState hold the BIOS keyboard flags: kbRightShift ... kbInsState of
// core/event.h, the one set the whole library uses.

/// A key is its character code (below 0x100) or 0x100 plus the PC scan code for keys without one.
constexpr int KEY_SCAN = 0x100;

/// The most notches one wheel event carries either way; a device or a script that gives more is held to it.
constexpr int KitWheelLimit = 1000;

/// One input event as the kit's queue gives it: a key, a button, a move or a turn of the wheel.
struct MouseEvent {
    int flags = 0;    ///< one MOUSE_... kind bit
    /// Pointer position.
    ///@{
    int x = 0, y = 0;
    ///@}
    int buttons = 0;  ///< MOUSE_..._BUTTON bits held after the event
    int key = 0;      ///< for MOUSE_KEY
    int steps = 0;    ///< for MOUSE_WHEEL and MOUSE_HWHEEL: the notches, signed, at most KitWheelLimit either way
    uint16_t shift = 0;  ///< BIOS keyboard flags when the event happened
    int32_t time = 0;    ///< hundredths (the kit's clock) when queued
};

int MouseDetect();  ///< nonzero: a pointer exists (always, once a graphics mode is set)
void MouseEventMode(int mode);  ///< kept for the old interface: there is one mode, and the call does nothing
void MouseEventEnable(int keyboard, int mouse);  ///< which kinds are queued
/// \cond internal
void MouseInit();    ///< starts queueing
void MouseUnInit();  ///< stops queueing and empties the queue
/// \endcond
/// Takes the oldest queued event whose kind is in mask. Without MOUSE_POLL it waits until one comes. With it,
/// when none is queued, it waits for input as long as GrIdleWaitMs says (presenting the picture if it changed
/// before a wait) and returns 0 when none came. Events of kinds outside the mask are dropped. Returns nonzero
/// when *ev was filled.
///@{
int MouseGetEvent(int mask, MouseEvent* ev);
int MousePendingEvent();  ///< nonzero when an event is queued
///@}

/// How long a poll (MOUSE_POLL) that finds no input may wait for some. Without a hook it waits 10 ms, so that a
/// program polling in a loop wakes a hundred times a second. A program that knows when its next timed work is
/// due says so through the hook, asked before each such wait: it returns the hundredths that may pass first,
/// and the poll waits that long for input instead, however long that is; 0: work is due now, and the poll does
/// not wait at all (for a few empty polls in a row; then the 10 ms wait, so that a loop that does not do that
/// work does not spin); less than 0: the hook knows of nothing, the 10 ms wait. Input ends the wait at once, and
/// the picture is still shown while it lasts.
///@{
using GrIdleHook = int32_t (*)();
void GrSetIdleHook(GrIdleHook hook);
///@}
/// The milliseconds the next idle poll would wait, as the hook says.
///@{
int GrIdleWaitMs();
uint16_t MouseShiftState();  ///< live keyboard flags
///@}

// ---------------------------------------------------------------------------------------------------------------
// The desktop's clipboard: the text the program shares with other programs, kept by the display device (the
// window system's clipboard for sdl, one of its own for headless) as UTF-8, and seen here in code page 437.

/// Puts the text (code page 437, zero-terminated) on the desktop's clipboard as UTF-8; none empties it.
void GrSetDesktopClipboard(const char* text);
/// The desktop clipboard's text when another program has put it there since the program's last
/// GrSetDesktopClipboard (or at all, before one), in code page 437 with '?' for each character the code page
/// lacks; none when the clipboard holds no text or still holds what the program put there. Valid until the
/// next call.
const char* GrDesktopClipboardText();

/// Shows the picture now if it changed since it was last shown.
void GrPresent();
/// Hundredths since program start on the kit's clock (virtual in headless runs).
int32_t GrClock();

}  // namespace kavro
