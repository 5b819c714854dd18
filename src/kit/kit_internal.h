// Shared state of the kit's parts (drawing, text, cursors, input) and the display device interface.
// Not for use outside src/kit and the kit's tests.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"

struct GrContext {
    int width = 0, height = 0;
    std::vector<GrColor> pixels;  // width * height values, row by row
    int cx1 = 0, cy1 = 0, cx2 = -1, cy2 = -1;  // clip box, inclusive; empty when cx1 > cx2
    bool isScreen = false;
};

struct RGB8 {
    uint8_t r = 0, g = 0, b = 0;
};

// A display device: where the picture goes and where input comes from.
class KitDevice {
public:
    virtual ~KitDevice() = default;
    virtual const char* Name() const = 0;
    // Opens for a w x h picture; on failure fills error and returns false.
    virtual bool Open(int w, int h, std::string* error) = 0;
    virtual bool Resize(int w, int h) = 0;
    virtual void Close() = 0;
    // Shows the picture (0xRRGGBB, w x h, cursor included).
    virtual void Present(const std::vector<uint32_t>& rgb, int w, int h) = 0;
    // Gathers input into the queue, waiting up to waitMs for some when none is queued. Called with an empty queue.
    virtual void Poll(int waitMs) = 0;
    // Lets hundredths pass (WaitHundredths), keeping the picture and the input up to date.
    virtual void Wait(int32_t hundredths) = 0;
    virtual void Warp(int /*x*/, int /*y*/) {}
    virtual uint16_t ShiftFlags() = 0;
    virtual void SetTitle(const std::string& /*title*/) {}
    // True when a blocking read may give up with nothing (no source of input left).
    virtual bool MayGiveUp() const { return false; }
    // Hundredths since program start on this device's clock: the platform's clock hook while the device is open.
    virtual int32_t Clock() const = 0;
    // MouseGetEvent has just handed out an event (the next Poll comes after the program has seen it).
    virtual void EventHandedOut() {}
};

std::unique_ptr<KitDevice> KitMakeSdlDevice();
std::unique_ptr<KitDevice> KitMakeHeadlessDevice();

// The display devices by name, the default first: "sdl", then "headless".
struct KitDeviceKind {
    const char* name;
    std::unique_ptr<KitDevice> (*make)();
};
const std::vector<KitDeviceKind>& KitDeviceTable();
// A new (unopened) device of that name; none when the table has no such name.
std::unique_ptr<KitDevice> KitMakeDevice(const std::string& name);

struct KitState {
    int mode = GrModeText;
    long numColors = 0;
    GrColor valueMask = 0xFFFFFF;  // bits a pixel keeps in this mode
    std::unique_ptr<GrContext> screen;
    GrContext* current = nullptr;
    RGB8 palette[256];
    bool cellUsed[256] = {};
    bool screenChanged = true;  // the picture differs from what was last shown
    std::vector<uint32_t> shown;  // the picture last presented (0xRRGGBB, cursor included); kept for its memory
    // What of shown is out of date: the box of screen pixels drawn since (inclusive, empty when x1 > x2), or
    // all of it (a new palette). Outside that box and the overlay box, shown holds the pixels without overlay.
    bool composeAll = true;
    int dirtyX1 = 0, dirtyY1 = 0, dirtyX2 = -1, dirtyY2 = -1;
    // The box of the pixels the last overlay drawn into shown covered (empty when none), and the box the
    // overlay being drawn covers so far.
    int overlayX1 = 0, overlayY1 = 0, overlayX2 = -1, overlayY2 = -1;
    int drawnX1 = 0, drawnY1 = 0, drawnX2 = -1, drawnY2 = -1;

    std::unique_ptr<KitDevice> device;
    std::string forcedDevice;  // the device the next open takes whatever KAVRO_VIDEO says (tests); empty: none
    std::string title = "KAVRO";
    GrCloseRequestHook closeHook = nullptr;
    GrRepaintHook repaintHook = nullptr;

    // Pointer and cursor
    int px = 0, py = 0;
    int lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;  // mouse limits
    int buttons = 0;
    GrCursor* cursor = nullptr;
    bool cursorShown = false;
    int cursorMode = MouseCursorNormal;
    int ca = 0, cb = 0, cc = 0, cd = 0;
    GrColor cursorModeColour = 0;

    // Input queue
    std::deque<MouseEvent> queue;
    bool queueing = true;
    bool keyboardEvents = true;
    bool mouseEvents = true;
    bool mouseDetected = true;
};

KitState& Kit();

// Writes the pixel value v onto *p with the write operation of colour c (already masked to the mode).
inline void KitApply(GrColor* p, GrColor v, GrColor op, GrColor mask) {
    switch (op) {
        case GrXOR: *p = (*p ^ v) & mask; break;
        case GrOR: *p = (*p | v) & mask; break;
        case GrAND: *p = (*p & v) & mask; break;
        default: *p = v; break;
    }
}

// Screen pixels in the box (inclusive) were drawn: the picture must be shown again, that box composed anew.
inline void KitMarkScreenBox(int x1, int y1, int x2, int y2) {
    KitState& k = Kit();
    k.screenChanged = true;
    if (x1 > x2 || y1 > y2) return;
    if (k.dirtyX1 > k.dirtyX2) {
        k.dirtyX1 = x1, k.dirtyY1 = y1, k.dirtyX2 = x2, k.dirtyY2 = y2;
        return;
    }
    if (x1 < k.dirtyX1) k.dirtyX1 = x1;
    if (y1 < k.dirtyY1) k.dirtyY1 = y1;
    if (x2 > k.dirtyX2) k.dirtyX2 = x2;
    if (y2 > k.dirtyY2) k.dirtyY2 = y2;
}

RGB8 KitValueToRGB(GrColor v);                     // a pixel value of the current mode as red, green, blue
std::vector<uint32_t> KitCompose(bool withCursor);  // the picture as shown
void KitComposeInto(std::vector<uint32_t>& rgb, bool withCursor);  // the same into rgb, reusing its memory
void KitDrawOverlay(std::vector<uint32_t>& rgb, int w, int h);  // cursor and drag outline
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
void KitCloseRequested();
void KitResetInput();

// PNG writing through libpng; false when the file cannot be written, with the reason in why. A target that
// exists and is not a regular file is refused; a failed write leaves the target as it was.
bool KitWritePNG(const char* path, const std::vector<uint32_t>& rgb, int w, int h, std::string* why = nullptr);
