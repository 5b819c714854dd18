// The headless display device: the picture stays in memory, input comes from a script (KAVRO_INPUT) or from the
// test interface, and time is a virtual clock that moves only when the script or the program waits.
#include "kit/headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/kit_internal.h"
#include "kit/script.h"

namespace {

struct HeadlessState {
    int64_t clock = 0;      // hundredths; wide, so that a step past the bound is seen before it is taken
    bool driven = false;    // the test interface feeds this process
    bool noInput = false;   // KAVRO_INPUT names no script
    uint16_t shift = 0;
    long presents = 0;
    bool hasScript = false;
    std::string scriptName;
    std::vector<ScriptCommand> script;
    size_t next = 0;
    long waitLeft = 0;      // empty polls still to advance the clock for the current `wait`
    int waitLine = 0;       // the line of that `wait`
    int pollsAfterEnd = 0;  // empty polls since the script was used up (or, without one, since the start)
    long changedPixels = 0; // in the changed boxes of the last present
    bool boxCopy = false;   // keep a copy of the picture from the changed boxes alone
    std::vector<uint32_t> copy;
};

constexpr uint32_t kNeverShown = 0xFF000000u;  // outside 0xRRGGBB

HeadlessState& H() {
    static HeadlessState h;
    return h;
}

[[noreturn]] void Stop(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(nullptr);
    std::_Exit(status);
}

std::string AtLine(int line) { return "input script " + H().scriptName + " line " + std::to_string(line) + ": "; }

// A run whose clock would pass the bound in the next n hundredths stops, naming the line of the script's wait
// when they are one (line > 0).
void MakeRoom(int64_t n, int line) {
    if (H().clock + n <= HeadlessClockLimit) return;
    Stop(2, (line > 0 ? AtLine(line) + "wait: " : std::string("headless display: ")) +
                "the virtual clock would pass " + std::to_string(HeadlessClockLimit) + " hundredths");
}

// Lets n hundredths pass on the virtual clock.
void Advance(int64_t n, int line) {
    if (n <= 0) return;
    MakeRoom(n, line);
    H().clock += n;
}

void ReadScriptFile() {
    HeadlessState& h = H();
    const char* path = std::getenv("KAVRO_INPUT");
    h.noInput = !path || !*path;
    if (h.noInput) return;
    HeadlessScriptError err;
    std::vector<ScriptCommand> cmds;
    if (!KitReadScriptFile(path, &cmds, &err)) {
        if (err.line == 0) Stop(2, std::string("input script ") + path + ": cannot be read (" + err.message + ")");
        Stop(2, std::string("input script ") + path + " line " + std::to_string(err.line) + ": " + err.message);
    }
    h.script = std::move(cmds);
    h.scriptName = path;
    h.hasScript = true;
    h.next = 0;
    h.waitLeft = 0;
    h.pollsAfterEnd = 0;
}

// The script's `check`: the picture with the program's pending damage painted must be the one a repaint of the
// whole screen gives. Pixel values are compared as stored, palette indexes in the palette modes.
void CheckRepaint(int line) {
    KitState& k = Kit();
    if (!k.screen || !k.repaintHook) Stop(2, AtLine(line) + "check: the program gives no way to repaint its picture");
    k.repaintHook(0);
    const std::vector<GrColor> before = k.screen->pixels;
    k.repaintHook(1);
    const std::vector<GrColor>& after = k.screen->pixels;
    const int w = k.screen->width;
    long changed = 0;
    size_t first = 0;
    int x1 = w, y1 = k.screen->height, x2 = -1, y2 = -1;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] == after[i]) continue;
        if (changed++ == 0) first = i;
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        if (x < x1) x1 = x;
        if (x > x2) x2 = x;
        if (y < y1) y1 = y;
        if (y > y2) y2 = y;
    }
    if (changed == 0) return;
    char what[200];
    std::snprintf(what, sizeof what,
                  "check: a full repaint changed %ld pixels within (%d, %d)-(%d, %d); at (%d, %d) 0x%06X became 0x%06X",
                  changed, x1, y1, x2, y2, static_cast<int>(first % w), static_cast<int>(first / w),
                  static_cast<unsigned>(before[first]), static_cast<unsigned>(after[first]));
    Stop(HeadlessCheckStatus, AtLine(line) + what);
}

bool SaveShot(const char* path, std::string* why) {
    KitState& k = Kit();
    if (!k.screen) {
        if (why) *why = "no screen";
        return false;
    }
    return KitWritePNG(path, KitCompose(true), k.screen->width, k.screen->height, why);
}

// Runs script commands until one gives input or starts a wait. Returns true when this poll was used (input queued
// or the clock advanced).
bool StepScript() {
    HeadlessState& h = H();
    while (h.next < h.script.size()) {
        const ScriptCommand& c = h.script[h.next++];
        switch (c.kind) {
            case ScriptCommand::Move: KitQueueMotion(c.a, c.b, false); return true;
            case ScriptCommand::Down: KitQueueButton(c.a, true); return true;
            case ScriptCommand::Up: KitQueueButton(c.a, false); return true;
            case ScriptCommand::Click:
                KitQueueMotion(c.a, c.b, false);
                KitQueueButton(MOUSE_LEFT_BUTTON, true);
                KitQueueButton(MOUSE_LEFT_BUTTON, false);
                return true;
            case ScriptCommand::Key: KitQueueKey(c.a, c.b < 0 ? h.shift : static_cast<uint16_t>(c.b)); return true;
            case ScriptCommand::Type:
                for (unsigned char ch : c.text) KitQueueKey(ch, h.shift);
                return true;
            case ScriptCommand::Shift: h.shift = static_cast<uint16_t>(c.a); break;
            case ScriptCommand::Shot: {
                std::string why;
                if (!SaveShot(c.text.c_str(), &why))
                    Stop(2, AtLine(c.line) + "cannot write " + KitScriptEcho(c.text, HeadlessScriptLineLimit) + ": " +
                                why);
                break;
            }
            case ScriptCommand::Check: CheckRepaint(c.line); break;
            case ScriptCommand::Wait:
                if (c.a > 0) {
                    // The program's own waits take from the same clock: the whole wait must still fit.
                    MakeRoom(c.a, c.line);
                    h.waitLeft = c.a - 1;
                    h.waitLine = c.line;
                    Advance(1, c.line);
                    return true;
                }
                break;
        }
    }
    return false;
}

class HeadlessDevice : public KitDevice {
public:
    const char* Name() const override { return "headless"; }
    bool Open(int, int, std::string*) override {
        HeadlessState& h = H();
        h.hasScript = false;
        h.script.clear();
        h.pollsAfterEnd = 0;
        ReadScriptFile();
        return true;
    }
    bool Resize(int, int) override { return true; }
    // With KAVRO_INPUT_PROGRESS set, a run that ends before its script says how far it came.
    void Close() override {
        HeadlessState& h = H();
        const char* progress = std::getenv("KAVRO_INPUT_PROGRESS");
        if (!h.hasScript || h.scriptName == "(test)" || !progress || !*progress || h.next >= h.script.size()) return;
        std::fprintf(stderr, "input script %s: the program ended after line %d, %zu of %zu commands played\n",
                     h.scriptName.c_str(), h.next > 0 ? h.script[h.next - 1].line : 0, h.next, h.script.size());
    }
    void Present(const std::vector<uint32_t>& rgb, int w, int, const KitBoxList& changed) override {
        HeadlessState& h = H();
        ++h.presents;
        h.changedPixels = 0;
        for (int i = 0; i < changed.Count(); ++i) h.changedPixels += changed[i].Area();
        if (!h.boxCopy) return;
        // Taken box by box, like a window that keeps its picture; what no box ever covered keeps a value
        // no picture has.
        if (h.copy.size() != rgb.size()) h.copy.assign(rgb.size(), kNeverShown);
        for (int i = 0; i < changed.Count(); ++i) {
            const KitBox& b = changed[i];
            for (int y = b.y1; y <= b.y2; ++y)
                std::memcpy(&h.copy[size_t(y) * w + b.x1], &rgb[size_t(y) * w + b.x1],
                            size_t(b.x2 - b.x1 + 1) * sizeof(uint32_t));
        }
    }
    void Poll(int) override {
        HeadlessState& h = H();
        // One empty poll after input was handed out, so that the program can do its idle work (repaint)
        // before the next command, and a `shot` shows the result of the input before it. The notice lasts
        // until the next poll, script or not.
        const bool idleTurn = handedOut_;
        handedOut_ = false;
        if (!h.hasScript && h.noInput && !h.driven) {
            // A run without a script, that nothing feeds in-process, plays an empty one.
            if (!idleTurn && ++h.pollsAfterEnd > HeadlessScriptGracePolls)
                Stop(3, "input script ended: KAVRO_INPUT names no script");
            return;
        }
        if (!h.hasScript || idleTurn) return;
        if (h.waitLeft > 0) {
            --h.waitLeft;
            Advance(1, h.waitLine);
            return;
        }
        if (StepScript()) return;
        if (++h.pollsAfterEnd > HeadlessScriptGracePolls) Stop(3, "input script ended");
    }
    // A wait shows what was drawn before it, as the sdl device does: a picture meant to be seen for the length
    // of the wait (a button held down) is the one presented.
    void Wait(int32_t hundredths) override {
        KitPresentIfChanged();
        Advance(hundredths, 0);
    }
    uint16_t ShiftFlags() override { return H().shift; }
    bool MayGiveUp() const override { return !H().hasScript; }
    int32_t Clock() const override { return static_cast<int32_t>(H().clock); }  // never past the bound
    void EventHandedOut() override { handedOut_ = true; }

private:
    bool handedOut_ = false;  // an event was handed out since the last poll
};

}  // namespace

std::unique_ptr<KitDevice> KitMakeHeadlessDevice() { return std::make_unique<HeadlessDevice>(); }

void HeadlessForce() {
    Kit().forcedDevice = "headless";
    H().driven = true;
}

int HeadlessActive() { return dynamic_cast<const HeadlessDevice*>(Kit().device.get()) ? 1 : 0; }

void HeadlessPushEvent(const MouseEvent& ev) {
    H().driven = true;
    MouseEvent e = ev;
    if (e.shift == 0xFFFF) e.shift = H().shift;
    KitQueueEvent(e);
}

void HeadlessPushMove(int x, int y) {
    H().driven = true;
    KitQueueMotion(x, y, false);
}

void HeadlessPushButton(int button, int down) {
    H().driven = true;
    KitQueueButton(button, down != 0);
}

void HeadlessPushClick(int x, int y) {
    H().driven = true;
    KitQueueMotion(x, y, false);
    KitQueueButton(MOUSE_LEFT_BUTTON, true);
    KitQueueButton(MOUSE_LEFT_BUTTON, false);
}

void HeadlessPushKey(int key, uint16_t shift) {
    H().driven = true;
    KitQueueKey(key, shift);
}

void HeadlessSetShift(uint16_t flags) {
    H().driven = true;
    H().shift = flags;
}

void HeadlessAdvanceClock(int32_t hundredths) {
    H().driven = true;
    Advance(hundredths, 0);
}

int32_t HeadlessClock() { return static_cast<int32_t>(H().clock); }

uint32_t HeadlessPixelRGB(int x, int y) {
    KitState& k = Kit();
    if (!k.screen || x < 0 || y < 0 || x >= k.screen->width || y >= k.screen->height) return 0;
    const RGB8 p = KitValueToRGB(k.screen->pixels[static_cast<size_t>(y) * k.screen->width + x]);
    return (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
}

std::vector<uint32_t> HeadlessScreenRGB(bool withCursor) { return KitCompose(withCursor); }

int HeadlessSavePNG(const char* path) { return SaveShot(path, nullptr) ? 1 : 0; }

long HeadlessPresentCount() { return H().presents; }

const std::vector<uint32_t>& HeadlessShownRGB() { return Kit().shown; }

void HeadlessKeepBoxCopy(int on) {
    H().boxCopy = on != 0;
    H().copy.clear();
}

const std::vector<uint32_t>& HeadlessBoxCopyRGB() { return H().copy; }

long HeadlessChangedPixels() { return H().changedPixels; }

bool HeadlessLoadScript(const std::string& text, HeadlessScriptError* error) {
    std::vector<ScriptCommand> cmds;
    if (!KitParseScript(text, &cmds, error)) return false;
    HeadlessState& h = H();
    h.driven = true;
    h.script = std::move(cmds);
    h.scriptName = "(test)";
    h.hasScript = true;
    h.next = 0;
    h.waitLeft = 0;
    h.pollsAfterEnd = 0;
    return true;
}

void HeadlessSetMouseDetected(int present) {
    H().driven = true;
    Kit().mouseDetected = present != 0;
}

void HeadlessClearScript() {
    HeadlessState& h = H();
    h.driven = true;
    h.script.clear();
    h.hasScript = false;
    h.next = 0;
    h.waitLeft = 0;
    h.pollsAfterEnd = 0;
}
