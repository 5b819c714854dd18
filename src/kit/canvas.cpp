// The canvas device: the picture in a web page's canvas, input from the page. Built for the browser alone
// (Emscripten); its page side is canvas.js, which queues the page's events and puts the picture in. The
// program's loop blocks as anywhere else: a wait hands the page back to the browser until input comes or the
// time is up (asyncify), so an idle page does nothing at all between the program's timers.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/text_map.h"
#include "platform/hooks.h"

namespace kavro {

namespace {

// clang-format off
EM_JS(int, CanvasOpenJs, (int w, int h), { return Module["kavroCanvas"].open(w, h); });
EM_JS(void, CanvasResizeJs, (int w, int h), { Module["kavroCanvas"].resize(w, h); });
EM_JS(void, CanvasPutJs, (const uint8_t* rgba, int x, int y, int w, int h),
      { Module["kavroCanvas"].put(rgba, x, y, w, h); });
EM_JS(void, CanvasPresentedJs, (), { Module["kavroCanvas"].presented(); });
EM_JS(int, CanvasTakeJs, (int32_t* events, int max), { return Module["kavroCanvas"].take(events, max); });
EM_ASYNC_JS(void, CanvasWaitJs, (int ms, int forInput), { await Module["kavroCanvas"].waitInput(ms, forInput); });
EM_JS(void, CanvasTitleJs, (const char* title), { Module["kavroCanvas"].setTitle(UTF8ToString(title)); });
EM_JS(void, CanvasSetClipJs, (const char* text), { Module["kavroCanvas"].setClipboard(UTF8ToString(text)); });
EM_JS(char*, CanvasClipJs, (), {
    var t = Module["kavroCanvas"].clipboard();
    var n = lengthBytesUTF8(t) + 1;
    var p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});
// clang-format on

// The page's event kinds (canvas.js), each with the keyboard flags as of the event, and the flags of its keys.
enum { kMotion = 1, kButton = 2, kWheel = 3, kKey = 4, kFlags = 5 };
constexpr int kEventInts = 6;
constexpr int kKeypad = 0x100, kTextOnly = 0x200;
constexpr int kKeyText = -1, kKeyNone = -2;

int Scan(int code) { return KEY_SCAN + code; }

// The Ctrl letter of the physical key (US positions), 0 when the scan code is no letter's.
int LetterOf(int scan) {
    static const char rows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
    return scan < 0x10 || scan > 0x32 ? 0 : rows[scan - 0x10];
}

// The kit key of a press of the key with PC scan code scan (flags kKeypad, kTextOnly), the layout's letter
// (a..z, else 0) and the BIOS flags bios: a character that comes as text (kKeyText), none (kKeyNone), or the
// key. The same keys as on the desktop's window.
int MapKey(int code, int layoutLetter, uint16_t bios) {
    const bool shift = bios & (kbLeftShift | kbRightShift);
    const bool ctrl = bios & kbCtrlShift;
    const bool alt = bios & kbAltShift;
    const bool keypad = code & kKeypad;
    const int scan = code & 0xFF;
    // A key the page names no physical key for (a character of the layout, of an input method) only types.
    if ((code & kTextOnly) || code == 0) return alt || ctrl ? kKeyNone : kKeyText;
    if (scan >= 0x3B && scan <= 0x44) {
        const int i = scan - 0x3B;
        return Scan(alt ? 0x68 + i : ctrl ? 0x5E + i : shift ? 0x54 + i : 0x3B + i);
    }
    if (scan == 0x85 || scan == 0x86) {
        const int i = scan - 0x85;
        return Scan(alt ? 0x8B + i : ctrl ? 0x89 + i : shift ? 0x87 + i : 0x85 + i);
    }
    struct Nav {
        int base, ctrl, alt;
    };
    static const Nav navs[] = {{0x47, 0x77, 0x97}, {0x48, 0x8D, 0x98}, {0x49, 0x84, 0x99}, {0x4B, 0x73, 0x9B},
                               {0x4C, 0x8F, 0x4C}, {0x4D, 0x74, 0x9D}, {0x4F, 0x75, 0x9F}, {0x50, 0x91, 0xA0},
                               {0x51, 0x76, 0xA1}, {0x52, 0x92, 0xA2}, {0x53, 0x93, 0xA3}};
    if (!(keypad && (bios & kbNumState)))  // with Num Lock the keypad's digits and point come as text
        for (const Nav& n : navs)
            if (n.base == scan) return Scan(alt ? n.alt : ctrl ? n.ctrl : n.base);
    switch (scan) {
        case 0x1C: return alt ? Scan(0x1C) : ctrl ? 10 : 13;
        case 0x01: return alt ? Scan(0x01) : 27;
        case 0x0E: return alt ? Scan(0x0E) : ctrl ? 127 : 8;
        case 0x0F: return alt ? Scan(0xA5) : ctrl ? Scan(0x94) : shift ? Scan(0x0F) : 9;
        case 0x39: return ctrl || alt ? 32 : kKeyText;
        default: break;
    }
    if (const int letter = keypad ? 0 : LetterOf(scan)) {
        if (alt) return Scan(scan);
        if (ctrl) return 1 + ((layoutLetter >= 'a' && layoutLetter <= 'z') ? layoutLetter - 'a' : letter - 'A');
        return kKeyText;
    }
    if (keypad) return alt || ctrl ? kKeyNone : kKeyText;
    if (alt) {
        if (scan >= 0x02 && scan <= 0x0B) return Scan(0x78 + (scan - 0x02));
        if (scan == 0x0C) return Scan(0x82);
        if (scan == 0x0D) return Scan(0x83);
        return scan ? Scan(scan) : kKeyNone;
    }
    if (ctrl) {
        switch (scan) {
            case 0x1A: return 27;
            case 0x2B: return 28;
            case 0x1B: return 29;
            case 0x07: return 30;
            case 0x0C: return 31;
            case 0x03: return Scan(0x03);  // Ctrl+2 is the character 0, which only its scan code names
            default: return kKeyNone;
        }
    }
    return scan ? kKeyText : kKeyNone;
}

// The character a key types, as UTF-8.
std::string Utf8Of(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

class CanvasDevice : public KitDevice {
public:
    const char* Name() const override { return "canvas"; }

    bool Open(int w, int h, std::string* error) override {
        if (!CanvasOpenJs(w, h)) {
            *error = "kavro: the page has no canvas for the picture";
            return false;
        }
        Size(w, h);
        return true;
    }
    bool Resize(int w, int h) override {
        CanvasResizeJs(w, h);
        Size(w, h);
        return true;
    }
    void Close() override {}

    // The changed boxes are composed and put into the canvas, which keeps the rest.
    void Present(int w, int h, const KitBoxList& changed) override {
        if (w != w_ || h != h_) return;
        row_.resize(size_t(w));
        for (int i = 0; i < changed.Count(); ++i) {
            const KitBox& b = changed[i];
            const int x1 = std::max(b.x1, 0), y1 = std::max(b.y1, 0);
            const int x2 = std::min(b.x2, w - 1), y2 = std::min(b.y2, h - 1);
            if (x1 > x2 || y1 > y2) continue;
            for (int y = y1; y <= y2; ++y) {
                KitComposeBox(KitBox{x1, y, x2, y}, row_.data(), w);
                const uint32_t* from = row_.data();
                uint8_t* to = &rgba_[(size_t(y) * w + x1) * 4];
                for (int x = x1; x <= x2; ++x, to += 4) {
                    const uint32_t v = *from++;
                    to[0] = uint8_t(v >> 16);
                    to[1] = uint8_t(v >> 8);
                    to[2] = uint8_t(v);
                }
            }
            CanvasPutJs(rgba_.data(), x1, y1, x2 - x1 + 1, y2 - y1 + 1);
        }
        CanvasPresentedJs();
    }

    void Poll(int waitMs) override {
        if (Take() || waitMs <= 0) return;
        CanvasWaitJs(waitMs, 1);
        Take();
    }

    // Returns as soon as what came changed the picture (the pointer moved), for the kit to show it.
    void Wait(int32_t hundredths) override {
        const KitState& k = Kit();
        const int32_t end = Clock() + hundredths;
        for (int32_t left = hundredths; left > 0; left = end - Clock()) {
            Take();
            if (k.screenChanged && k.screen) return;
            CanvasWaitJs(int(left) * 10, 0);
        }
        Take();
    }

    uint16_t ShiftFlags() override { return shift_; }
    void SetTitle(const std::string& title) override { CanvasTitleJs(title.c_str()); }
    int32_t Clock() const override { return kavro::PlatformMonotonicHundredths(); }
    void SetClipboardText(const std::string& utf8) override { CanvasSetClipJs(utf8.c_str()); }
    bool ClipboardText(std::string* utf8) override {
        char* text = CanvasClipJs();
        *utf8 = text ? text : "";
        std::free(text);
        return !utf8->empty();
    }

private:
    void Size(int w, int h) {
        w_ = w;
        h_ = h;
        rgba_.assign(size_t(w) * size_t(h) * 4, 0xFF);  // opaque; the colours are written by each present
    }

    // Queues what the page gathered; true when anything came.
    bool Take() {
        int32_t ev[64 * kEventInts];
        bool any = false;
        for (int n; (n = CanvasTakeJs(ev, 64)) > 0;) {
            any = true;
            for (int i = 0; i < n; ++i) Handle(&ev[i * kEventInts]);
        }
        return any;
    }

    void Handle(const int32_t* e) {
        shift_ = uint16_t(e[5]);
        switch (e[0]) {
            case kMotion: KitQueueMotion(e[1], e[2], true); break;
            case kButton: {
                // The page's buttons: 0 left, 1 middle, 2 right.
                const int b = e[1] == 0 ? MOUSE_LEFT_BUTTON : e[1] == 1 ? MOUSE_MIDDLE_BUTTON
                              : e[1] == 2 ? MOUSE_RIGHT_BUTTON : 0;
                if (!b) break;
                KitQueueMotion(e[3], e[4], true);
                KitQueueButton(b, e[2] != 0);
                break;
            }
            case kWheel:
                if (e[1]) KitQueueWheel(MOUSE_WHEEL, std::clamp(e[1], -KitWheelLimit, KitWheelLimit), true);
                if (e[2]) KitQueueWheel(MOUSE_HWHEEL, std::clamp(e[2], -KitWheelLimit, KitWheelLimit), true);
                break;
            case kKey: {
                const uint32_t c = uint32_t(e[2]);
                const int letter = (c >= 'a' && c <= 'z') ? int(c) : (c >= 'A' && c <= 'Z') ? int(c) - 'A' + 'a' : 0;
                const int key = MapKey(e[1], letter, shift_);
                if (key >= 0) {
                    KitQueueKey(key, shift_, e[3] != 0);
                } else if (key == kKeyText && c >= 0x20 && c != 0x7F) {
                    for (unsigned char b : KitUtf8ToCp437(Utf8Of(c), nullptr))
                        if (b >= 0x20) KitQueueKey(b, shift_, e[3] != 0);
                }
                break;
            }
            default: break;
        }
    }

    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;  // the picture as the canvas takes it
    std::vector<uint32_t> row_;  // a row of a box, composed
    uint16_t shift_ = 0;         // the keyboard flags as of the last key
};

}  // namespace

std::unique_ptr<KitDevice> KitMakeCanvasDevice() { return std::make_unique<CanvasDevice>(); }

}  // namespace kavro
