// Shared state of the kit's parts (drawing, text, cursors, input) and the display device interface.
// Not for use outside src/kit and the kit's tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace kavro {

struct GrContext {
    int width = 0, height = 0;
    // width * height values, row by row: a byte each on the screen of a palette mode (where every value
    // fits one: a quarter of the memory, and of what drawing and composing move), else 32 bits each.
    bool narrow = false;
    std::vector<uint8_t> bytes;   // narrow
    std::vector<GrColor> pixels;  // not narrow
    int cx1 = 0, cy1 = 0, cx2 = -1, cy2 = -1;  // clip box, inclusive; empty when cx1 > cx2
    bool isScreen = false;
    GrColor At(size_t i) const { return narrow ? bytes[i] : pixels[i]; }
};

// Calls f with the context's first pixel, as uint8_t* or GrColor* as it holds them: the drawing code is
// written once for both sizes.
template <class F>
decltype(auto) KitWithPixels(GrContext* c, F&& f) {
    return c->narrow ? f(c->bytes.data()) : f(c->pixels.data());
}
template <class F>
decltype(auto) KitWithPixels(const GrContext* c, F&& f) {
    return c->narrow ? f(static_cast<const uint8_t*>(c->bytes.data())) : f(static_cast<const GrColor*>(c->pixels.data()));
}

// A context of w x h pixels cleared to 0, narrow or not; none when the size is out of range or memory short.
GrContext* KitCreateContext(int w, int h, bool narrow);

struct RGB8 {
    uint8_t r = 0, g = 0, b = 0;
};

// A box of pixels, inclusive at both ends; empty when x1 > x2 or y1 > y2.
struct KitBox {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool Empty() const { return x1 > x2 || y1 > y2; }
    long Area() const { return Empty() ? 0 : long(x2 - x1 + 1) * (y2 - y1 + 1); }
    bool Contains(const KitBox& b) const { return b.x1 >= x1 && b.x2 <= x2 && b.y1 >= y1 && b.y2 <= y2; }
    bool Meets(const KitBox& b) const { return b.x1 <= x2 && b.x2 >= x1 && b.y1 <= y2 && b.y2 >= y1; }
};

// A few boxes that together cover what changed (they may overlap). Boxes drawn one after another next to
// each other (the runs of a line of text, the lines of a view) are gathered into one open box while that
// wastes little; a box that does not fit it closes it into the list. A box inside one already listed adds
// nothing; when the list is full a box is joined to the one it grows least. So the list stays short and
// its upkeep costs a comparison or two per primitive drawn.
class KitBoxList {
public:
    static constexpr int kMax = 16;
    void Clear() {
        count_ = 0;
        open_ = KitBox{};
    }
    bool Empty() const { return count_ == 0 && open_.Empty(); }
    int Count() const { return count_ + (open_.Empty() ? 0 : 1); }
    const KitBox& operator[](int i) const { return i < count_ ? boxes_[i] : open_; }
    void Add(const KitBox& b);
    void Add(int x1, int y1, int x2, int y2) { Add(KitBox{x1, y1, x2, y2}); }

private:
    void Close(const KitBox& b);  // into the list, of at most kMax - 1 boxes

    KitBox boxes_[kMax - 1];
    int count_ = 0;
    KitBox open_;
};

// A cursor as a device that shows its own pointer takes it: w x h pixels 0xAARRGGBB (alpha 0 or 255), row by
// row, with the pixel that points at (hotX, hotY).
struct KitCursorImage {
    int w = 0, h = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;
    bool operator==(const KitCursorImage& o) const {
        return w == o.w && h == o.h && hotX == o.hotX && hotY == o.hotY && argb == o.argb;
    }
};

// A display device: where the picture goes and where input comes from. The kit calls the device, never the
// other way round:
// - a device queues the input it gathers (KitQueueMotion, KitQueueButton, KitQueueKey, KitQueueEvent) and shows
//   the picture the kit hands it (Present); it neither composes nor presents by itself: the kit presents before
//   and after each Poll that may wait (a Poll of 0 ms comes while the program has work due, and the picture is
//   presented once that is done) and around each Wait;
// - what it has to ask of the program goes into the kit's state, which the program reads through the kit's own
//   interface: a close of its window (KitCloseRequested, answered by the kit after the poll or wait returns) and
//   a repaint (KitRequestRepaint, answered by the program through GrRepaintAnswer and read back with
//   KitRepaintAnswered). Every device asks the same way;
// - its state lives in the device object, made at open and gone at close;
// - it includes nothing above the kit and calls nothing above it, nor any hook the program set.
class KitDevice {
public:
    virtual ~KitDevice() = default;
    virtual const char* Name() const = 0;
    virtual bool Open(int w, int h, std::string* error) = 0;
    virtual bool Resize(int w, int h) = 0;
    virtual void Close() = 0;
    // Shows the picture of w x h pixels (0xRRGGBB, cursor included), which the device takes through
    // KitComposeBox: the changed boxes now, and the whole picture when it has lost what it showed. Outside
    // the changed boxes it is the picture of the last Present: a device that keeps what it showed need only
    // take those boxes.
    virtual void Present(int w, int h, const KitBoxList& changed) = 0;
    // Gathers input into the queue, waiting up to waitMs for some when none is queued. Called with an empty queue.
    virtual void Poll(int waitMs) = 0;
    // Lets up to hundredths pass (WaitHundredths), gathering input meanwhile. It may return sooner, when input
    // came that changed the picture (the pointer moved): the kit shows it and waits the rest (KitWait).
    virtual void Wait(int32_t hundredths) = 0;
    // The kit's pointer was moved by the program to (x, y): a device with a pointer of its own may follow.
    virtual void Warp(int /*x*/, int /*y*/) {}
    // The cursor to show at the pointer (none: no cursor, or one the device cannot show); the device keeps a
    // copy. For devices whose window system draws the pointer itself.
    virtual void SetCursor(const KitCursorImage* /*image*/) {}
    // The kit's pointer is at (x, y): true when the device shows the cursor given by SetCursor there itself, so
    // that the kit leaves it out of the picture; false when the kit must draw it (the device then shows none).
    virtual bool CursorAt(int /*x*/, int /*y*/) { return false; }
    virtual uint16_t ShiftFlags() = 0;
    virtual void SetTitle(const std::string& /*title*/) {}
    // True when a blocking read may give up with nothing (no source of input left).
    virtual bool MayGiveUp() const { return false; }
    // Hundredths since program start on this device's clock: the platform's clock hook while the device is open.
    virtual int32_t Clock() const = 0;
    // MouseGetEvent has just handed out an event (the next Poll comes after the program has seen it).
    virtual void EventHandedOut() {}
    // A device that holds a presented picture back for a moment (to send fewer) sends it now: the program
    // asked for the picture to be shown (GrPresent).
    virtual void Flush() {}
    // The desktop's clipboard as UTF-8. A device without one keeps nothing and gives nothing; ClipboardText
    // is false when the clipboard holds no text.
    virtual void SetClipboardText(const std::string& /*utf8*/) {}
    virtual bool ClipboardText(std::string* /*utf8*/) { return false; }
};

std::unique_ptr<KitDevice> KitMakeSdlDevice();  // built only with KAVRO_WITH_SDL (the kavro_sdl library)
std::unique_ptr<KitDevice> KitMakeHeadlessDevice();
std::unique_ptr<KitDevice> KitMakeCanvasDevice();  // built only for the browser (KAVRO_WITH_CANVAS)

// The display devices this build has, by name, the default first: "canvas" in the browser (KAVRO_WITH_CANVAS),
// "sdl" where it is built (KAVRO_WITH_SDL), then "headless".
struct KitDeviceKind {
    const char* name;
    std::unique_ptr<KitDevice> (*make)();
};
const std::vector<KitDeviceKind>& KitDeviceTable();
// A new (unopened) device of that name; none when the table has no such name.
std::unique_ptr<KitDevice> KitMakeDevice(const std::string& name);

// A repaint request of a device and the program's answer (GrRepaintRequested, GrRepaintAnswer).
struct KitRepaint {
    enum Stage { Idle, Asked, PendingPainted, Answered } stage = Idle;
    std::vector<GrColor> before;  // the screen once the pending damage was painted
    // The answer: how many pixels the whole repaint changed, within which box, and the first of them (row by
    // row) with its value before and after.
    long changed = 0;
    KitBox within;
    int firstX = 0, firstY = 0;
    GrColor was = 0, now = 0;
};

struct KitState {
    int mode = GrModeText;
    long numColors = 0;
    // 16 and 256 colours keep a palette and the framebuffer holds its indexes; true colour holds 0xRRGGBB.
    bool Paletted() const { return numColors == 16 || numColors == 256; }
    GrColor valueMask = 0xFFFFFF;  // bits a pixel keeps in this mode
    std::unique_ptr<GrContext> screen;
    GrContext* current = nullptr;
    RGB8 palette[256];
    uint32_t paletteRGB[256] = {};  // the same as 0xRRGGBB, for composing (KitPaletteChanged)
    bool cellUsed[256] = {};
    bool screenChanged = true;  // the picture differs from what was last shown
    bool presented = false;     // a picture of this mode was presented
    // What the device shows that is out of date: the boxes of screen pixels drawn since, or all of it (a new
    // palette, a new mode).
    bool composeAll = true;
    KitBoxList dirty;
    KitBoxList overlay;  // where the overlay of the last present lies

    std::unique_ptr<KitDevice> device;
    std::string forcedDevice;  // the device the next open takes whatever KAVRO_VIDEO says (tests); empty: none
    std::string title = "KAVRO";
    GrCloseRequestHook closeHook = nullptr;
    bool closeRequested = false;  // a device asked for the close; the hook is called once its poll returns
    GrIdleHook idleHook = nullptr;
    int pollsWithoutWait = 0;  // empty polls in a row that did not wait, the hook saying work is due now
    KitRepaint repaint;

    // Pointer and cursor
    int px = 0, py = 0;
    int lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;  // mouse limits
    int buttons = 0;
    GrCursor* cursor = nullptr;
    bool cursorShown = false;
    int cursorMode = MouseCursorNormal;
    int ca = 0, cb = 0, cc = 0, cd = 0;
    GrColor cursorModeColour = 0;
    bool cursorStale = true;      // the device has not been given the cursor as it is now (KitSyncCursor)
    bool cursorByDevice = false;  // the device shows the cursor at the pointer: the picture leaves it out

    // Input queue
    std::deque<MouseEvent> queue;
    bool queueing = true;
    bool keyboardEvents = true;
    bool mouseEvents = true;
    bool mouseDetected = true;

    // The desktop's clipboard: what the program last put there (UTF-8, as the device was given it), and the
    // text last taken from it for the program (code page 437).
    bool clipboardPut = false;
    std::string clipboardPutText;
    std::string clipboardTaken;
};

KitState& Kit();

// Writes the pixel value v onto *p with the write operation of colour c (already masked to the mode).
// A narrow pixel's mask fits a byte.
template <class T>
inline void KitApply(T* p, GrColor v, GrColor op, GrColor mask) {
    switch (op) {
        case GrXOR: *p = static_cast<T>((*p ^ v) & mask); break;
        case GrOR: *p = static_cast<T>((*p | v) & mask); break;
        case GrAND: *p = static_cast<T>((*p & v) & mask); break;
        default: *p = static_cast<T>(v); break;
    }
}

// Something was drawn on the screen, changing the pixels of the box (inclusive, inside the screen; empty when
// everything was clipped away): the picture must be shown again, that box composed anew. Drawing that
// changes nothing still counts as drawing: the picture is shown again all the same.
inline void KitMarkScreenBox(int x1, int y1, int x2, int y2) {
    KitState& k = Kit();
    k.screenChanged = true;
    if (x1 <= x2 && y1 <= y2) k.dirty.Add(x1, y1, x2, y2);
}

// A horizontal run x1..x2 (x1 <= x2) on row y of c, clipped, not counted as a change: for callers that
// draw many runs inside a box they count once.
void KitSpan(GrContext* c, int x1, int x2, int y, GrColor col);

// The palette's entries from first to last were set: paletteRGB follows.
void KitPaletteChanged(int first, int last);
RGB8 KitValueToRGB(GrColor v);                     // a pixel value of the current mode as red, green, blue
// One run of n pixel values as 0xRRGGBB: through lut (256 entries) after masking with mask in the palette
// modes, the low 24 bits in true colour (lut none). Fastest uses the processor's widest instructions when it
// has them; Plain is the loop every processor runs, kept for the tests to compare with.
enum class KitComposePath { Plain, Fastest };
void KitComposeRow(uint32_t* to, const GrColor* from, size_t n, const uint32_t* lut, GrColor mask,
                   KitComposePath path);
void KitComposeRow(uint32_t* to, const uint8_t* from, size_t n, const uint32_t* lut, GrColor mask,
                   KitComposePath path);  // from a narrow screen (lut given)
std::vector<uint32_t> KitCompose(bool withCursor);  // the picture as shown
void KitComposeInto(std::vector<uint32_t>& rgb, bool withCursor);  // the same into rgb, reusing its memory
// The box (inside the screen) of the picture as shown, the cursor (unless the device shows it: cursorByDevice)
// and drag outline over the screen's pixels, into to, which holds the box's top left pixel, pitch pixels a row.
void KitComposeBox(const KitBox& b, uint32_t* to, ptrdiff_t pitch);
// Pixels of 0xRRGGBB that hold the box of the picture: at is its top left pixel, pitch pixels a row.
struct KitPixels {
    uint32_t* at = nullptr;
    ptrdiff_t pitch = 0;
    KitBox box;
};
// Draws what of the cursor (unless picture is false) and drag outline falls in to's box (none: nothing is
// drawn) of a w x h picture; drawn, when given, gets the boxes they cover.
void KitDrawOverlay(const KitPixels& to, int w, int h, KitBoxList* drawn = nullptr, bool picture = true);
// Gives the device the cursor when it changed (or the palette did) and asks whether the device shows it at the
// pointer (cursorByDevice).
void KitSyncCursor();
void KitMarkChanged();                             // the picture must be shown again
void KitPresentIfChanged();

// Input from devices: positions are clamped to the mouse limits; events respect the enable flags.
// Moves the pointer inside the limits; true when it moved.
bool KitMovePointer(int x, int y);
void KitQueueMotion(int x, int y, bool coalesce);
void KitQueueButton(int button, bool down);
// A key's auto-repeat (repeat) is dropped while the same key is still queued unread: a held key must not
// keep the program behind. A distinct press is always queued.
void KitQueueKey(int key, uint16_t shift, bool repeat = false);
void KitQueueEvent(const MouseEvent& ev);
// Notches of a wheel (MOUSE_WHEEL or MOUSE_HWHEEL, signed) at the pointer. Coalesced, they join the last queued
// event when it is the same wheel's at the same place, so that a fast spin costs the program one scroll.
void KitQueueWheel(int flag, int steps, bool coalesce);
// The device's window was closed: with a close hook the kit calls it once the device's poll or wait returns
// (KitAnswerClose); without one Alt+Q is queued at once.
void KitCloseRequested();
void KitAnswerClose();
void KitResetInput();
// Lets hundredths pass on the device, the picture shown before, while and after (WaitHundredths).
void KitWait(int32_t hundredths);

// A device asks the program to repaint its picture (see GrRepaintRequested). False when a request already waits.
bool KitRequestRepaint();
// The program's answer once it gave both steps (then the request is over), else none.
const KitRepaint* KitRepaintAnswered();
// Forgets a waiting request and its answer.
void KitCancelRepaint();

// For the tests: glyph c of the font as it is drawn (rendered when first asked for): the pen's advance, the
// bitmap's offset from the pen and size, its bits (w * h, 1 = ink; none when empty), whether it inks the line.
struct KitGlyphView {
    int advance = 0, left = 0, top = 0, w = 0, h = 0;
    const uint8_t* bits = nullptr;
    bool inked = false;
};
KitGlyphView KitFontGlyph(GrFont* font, int c);

// PNG writing through libpng; false when the file cannot be written, with the reason in why. A target that
// exists and is not a regular file is refused; a failed write leaves the target as it was.
bool KitWritePNG(const char* path, const std::vector<uint32_t>& rgb, int w, int h, std::string* why = nullptr);

}  // namespace kavro
