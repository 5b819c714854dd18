// The headless display device: the picture stays in memory, input comes from a script (KAVRO_INPUT) or from the
// test interface, and time is a virtual clock that moves only when the script or the program waits.
#include "kit/headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kit/kit_internal.h"
#include "kit/script.h"

namespace kavro {

namespace {

// What the in-process test interface sets for the whole process, before a device opens or while one is open:
// the virtual clock runs on from one mode to the next, and the rest may be given before the first mode is set.
// The device's own state (its script and how far it came, its presents) lives in the device.
struct HeadlessControl {
    int64_t clock = 0;      // hundredths; wide, so that a step past the bound is seen before it is taken
    bool driven = false;    // the test interface feeds this process
    uint16_t shift = 0;
    bool boxCopy = false;   // the device keeps a copy of the picture from the changed boxes alone
    std::string clipboard;  // the desktop's clipboard, UTF-8; empty: no text
};

constexpr uint32_t kNeverShown = 0xFF000000u;  // outside 0xRRGGBB
constexpr size_t kClipEchoLimit = 80;  // of a clipboard's text in a message

HeadlessControl& Control() {
    static HeadlessControl c;
    return c;
}

[[noreturn]] void Stop(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(nullptr);
    std::_Exit(status);
}

// A run whose clock would pass the bound in the next n hundredths stops, naming the script's line when it is
// one (at, of its wait).
void MakeRoom(int64_t n, const std::string& at) {
    if (Control().clock + n <= HeadlessClockLimit) return;
    Stop(2, (at.empty() ? std::string("headless display: ") : at + "wait: ") + "the virtual clock would pass " +
                std::to_string(HeadlessClockLimit) + " hundredths");
}

// Lets n hundredths pass on the virtual clock.
void Advance(int64_t n, const std::string& at) {
    if (n <= 0) return;
    MakeRoom(n, at);
    Control().clock += n;
}

bool SaveShot(const char* path, std::string* why) {
    KitState& k = Kit();
    if (!k.screen) {
        if (why) *why = "no screen";
        return false;
    }
    return KitWritePNG(path, KitCompose(true), k.screen->width, k.screen->height, why);
}

// A poll that may wait no longer than this (none at all: damage is pending; 10 ms: a timer is due in a
// hundredth, or nothing is known) comes while the program's idle work is pending; a stepped program gets up to kStepExtraIdleTurns more idle turns for it before the test runs again.
constexpr int kStepShortestWait = 10;
constexpr int kStepExtraIdleTurns = 3;

// The hand-over between a stepped program's thread and the test's: whose turn it is, under the mutex, so that
// everything one side did is seen by the other when it runs again.
struct Baton {
    std::mutex m;
    std::condition_variable cv;
    bool programsTurn = false;
    bool returned = true;  // no program, or its function has returned
    std::thread thread;
    std::thread::id program;

    // Gives the turn to the other side and waits until it comes back.
    void Pass(bool toProgram) {
        std::unique_lock<std::mutex> lock(m);
        programsTurn = toProgram;
        cv.notify_all();
        cv.wait(lock, [&] { return programsTurn != toProgram; });
    }
};

// Never destroyed: a program whose session never ended (a fuzz target's, kept for the whole process) still
// waits on it at exit, and a thread left joinable would end the process with terminate.
Baton& Steps() {
    static Baton* b = new Baton;
    return *b;
}

bool OnSteppedProgram() { return Steps().thread.joinable() && std::this_thread::get_id() == Steps().program; }

// A script being played: its commands and how far it came. Loading one and forgetting it are the only ways
// to start it over.
struct ScriptPlay {
    bool loaded = false;
    std::string name;
    std::vector<ScriptCommand> commands;
    size_t next = 0;
    long waitLeft = 0;      // empty polls still to advance the clock for the current `wait`
    int waitLine = 0;       // the line of that `wait`
    int checkLine = 0;      // the line of a `check` whose repaint the program has not answered yet; 0: none
    int checkPolls = 0;     // polls since it asked
    int pollsAfterEnd = 0;  // empty polls since the script was used up (or, without one, since the start)

    void Load(std::vector<ScriptCommand> cmds, const std::string& from) {
        Forget();
        commands = std::move(cmds);
        name = from;
        loaded = true;
    }
    void Forget() {
        if (checkLine > 0) KitCancelRepaint();
        *this = ScriptPlay{};
    }
    std::string AtLine(int line) const {
        return "input script " + name + " line " + std::to_string(line) + ": ";
    }
};

class HeadlessDevice : public KitDevice {
public:
    ~HeadlessDevice() override { play_.Forget(); }
    const char* Name() const override { return "headless"; }
    bool Open(int, int, std::string*) override {
        ReadScriptFile();
        return true;
    }
    bool Resize(int, int) override { return true; }
    void Warp(int, int) override { ++warps_; }
    // With KAVRO_INPUT_PROGRESS set, a run that ends before its script says how far it came.
    void Close() override {
        const char* progress = std::getenv("KAVRO_INPUT_PROGRESS");
        const ScriptPlay& p = play_;
        if (!p.loaded || p.name == "(test)" || !progress || !*progress || p.next >= p.commands.size()) return;
        std::fprintf(stderr, "input script %s: the program ended after line %d, %zu of %zu commands played\n",
                     p.name.c_str(), p.next > 0 ? p.commands[p.next - 1].line : 0, p.next, p.commands.size());
    }
    // Keeps the picture it was shown, taken box by box like a window that keeps its picture.
    void Present(int w, int h, const KitBoxList& changed) override {
        ++presents_;
        changedPixels_ = 0;
        for (int i = 0; i < changed.Count(); ++i) changedPixels_ += changed[i].Area();
        const size_t size = size_t(w) * size_t(h);
        if (shown_.size() != size) shown_.assign(size, 0);
        for (int i = 0; i < changed.Count(); ++i) {
            const KitBox& b = changed[i];
            KitComposeBox(b, &shown_[size_t(b.y1) * w + b.x1], w);
        }
        if (!Control().boxCopy) return;
        // What no box ever covered keeps a value no picture has.
        if (copy_.size() != size) copy_.assign(size, kNeverShown);
        for (int i = 0; i < changed.Count(); ++i) {
            const KitBox& b = changed[i];
            for (int y = b.y1; y <= b.y2; ++y)
                std::memcpy(&copy_[size_t(y) * w + b.x1], &shown_[size_t(y) * w + b.x1],
                            size_t(b.x2 - b.x1 + 1) * sizeof(uint32_t));
        }
    }
    void Poll(int waitMs) override {
        ScriptPlay& p = play_;
        // One empty poll after input was handed out, so that the program can do its idle work (repaint)
        // before the next command, and a `shot` shows the result of the input before it. The notice lasts
        // until the next poll, script or not.
        const bool idleTurn = handedOut_;
        handedOut_ = false;
        if (!p.loaded && OnSteppedProgram()) {
            if (idleTurn) return;
            // The shortest wait: damage is pending, or a timer is due. A turn that was not idle (the clock's
            // event, say) took the notice, so the program gets its idle turns, a few at the most, before the
            // test runs again: a step must end with the picture painted.
            if (waitMs <= kStepShortestWait && extraIdleTurns_ < kStepExtraIdleTurns) {
                ++extraIdleTurns_;
                return;
            }
            extraIdleTurns_ = 0;
            Steps().Pass(false);
            // What the test did meanwhile (input, the clock, the program's own state) gets its idle turn too.
            handedOut_ = true;
            return;
        }
        if (!p.loaded && noInput_ && !Control().driven) {
            // A run without a script, that nothing feeds in-process, plays an empty one.
            if (!idleTurn && ++p.pollsAfterEnd > HeadlessScriptGracePolls)
                Stop(3, "input script ended: KAVRO_INPUT names no script");
            return;
        }
        if (!p.loaded || idleTurn) return;
        if (p.checkLine > 0 && !CheckAnswered()) return;
        if (p.waitLeft > 0) {
            --p.waitLeft;
            Advance(1, p.AtLine(p.waitLine));
            return;
        }
        if (StepScript()) return;
        if (++p.pollsAfterEnd > HeadlessScriptGracePolls) Stop(3, "input script ended");
    }
    void Wait(int32_t hundredths) override { Advance(hundredths, std::string()); }
    uint16_t ShiftFlags() override { return Control().shift; }
    bool MayGiveUp() const override { return !play_.loaded; }
    int32_t Clock() const override { return static_cast<int32_t>(Control().clock); }  // never past the bound
    void EventHandedOut() override { handedOut_ = true; }
    void SetClipboardText(const std::string& utf8) override { Control().clipboard = utf8; }
    bool ClipboardText(std::string* utf8) override {
        *utf8 = Control().clipboard;
        return !utf8->empty();
    }

    void LoadScript(std::vector<ScriptCommand> cmds, const std::string& name) { play_.Load(std::move(cmds), name); }
    void ForgetScript() { play_.Forget(); }
    long Presents() const { return presents_; }
    long Warps() const { return warps_; }
    long ChangedPixels() const { return changedPixels_; }
    const std::vector<uint32_t>& BoxCopy() const { return copy_; }
    const std::vector<uint32_t>& Shown() const { return shown_; }
    void DropBoxCopy() { copy_.clear(); }

private:
    void ReadScriptFile() {
        const char* path = std::getenv("KAVRO_INPUT");
        noInput_ = !path || !*path;
        play_.Forget();
        if (noInput_) return;
        HeadlessScriptError err;
        std::vector<ScriptCommand> cmds;
        if (!KitReadScriptFile(path, &cmds, &err)) {
            if (err.line == 0) Stop(2, std::string("input script ") + path + ": cannot be read (" + err.message + ")");
            Stop(2, std::string("input script ") + path + " line " + std::to_string(err.line) + ": " + err.message);
        }
        play_.Load(std::move(cmds), path);
    }

    // Runs script commands until one gives input, starts a wait or asks for a repaint. Returns true when this
    // poll was used (input queued, the clock advanced, or the program asked).
    bool StepScript() {
        ScriptPlay& p = play_;
        uint16_t& shift = Control().shift;
        while (p.next < p.commands.size()) {
            const ScriptCommand& c = p.commands[p.next++];
            switch (c.kind) {
                case ScriptCommand::Move: KitQueueMotion(c.a, c.b, false); return true;
                case ScriptCommand::Down: KitQueueButton(c.a, true); return true;
                case ScriptCommand::Up: KitQueueButton(c.a, false); return true;
                case ScriptCommand::Click:
                    KitQueueMotion(c.a, c.b, false);
                    KitQueueButton(MOUSE_LEFT_BUTTON, true);
                    KitQueueButton(MOUSE_LEFT_BUTTON, false);
                    return true;
                case ScriptCommand::Key: KitQueueKey(c.a, c.b < 0 ? shift : static_cast<uint16_t>(c.b)); return true;
                case ScriptCommand::Type:
                    for (unsigned char ch : c.text) KitQueueKey(ch, shift);
                    return true;
                case ScriptCommand::Wheel: KitQueueWheel(c.b, c.a, false); return true;
                case ScriptCommand::Shift: shift = static_cast<uint16_t>(c.a); break;
                case ScriptCommand::Clip: Control().clipboard = c.text; break;
                case ScriptCommand::ClipIs:
                    if (Control().clipboard != c.text)
                        Stop(HeadlessClipStatus, p.AtLine(c.line) + "clipis: the clipboard holds \"" +
                                                     KitScriptEcho(Control().clipboard, kClipEchoLimit) +
                                                     "\", not \"" + KitScriptEcho(c.text, kClipEchoLimit) + "\"");
                    break;
                case ScriptCommand::Shot: {
                    std::string why;
                    if (!SaveShot(c.text.c_str(), &why))
                        Stop(2, p.AtLine(c.line) + "cannot write " + KitScriptEcho(c.text, HeadlessScriptLineLimit) +
                                    ": " + why);
                    break;
                }
                case ScriptCommand::Check:
                    // The program is asked, and answers at its next idle work; the script goes on after that.
                    if (!Kit().screen || !KitRequestRepaint()) Stop(2, p.AtLine(c.line) + NoRepaint);
                    p.checkLine = c.line;
                    p.checkPolls = 0;
                    return true;
                case ScriptCommand::Wait:
                    if (c.a > 0) {
                        // The program's own waits take from the same clock: the whole wait must still fit.
                        MakeRoom(c.a, p.AtLine(c.line));
                        p.waitLeft = c.a - 1;
                        p.waitLine = c.line;
                        Advance(1, p.AtLine(c.line));
                        return true;
                    }
                    break;
            }
        }
        return false;
    }

    // The script's `check`: the picture with the program's pending damage painted must be the one a repaint of
    // the whole screen gives. Pixel values are compared as stored, palette indexes in the palette modes. True
    // once the program answered and the pictures agree; a program that does not answer within the grace polls
    // cannot be asked.
    bool CheckAnswered() {
        ScriptPlay& p = play_;
        const KitRepaint* answer = KitRepaintAnswered();
        if (!answer) {
            if (++p.checkPolls > HeadlessScriptGracePolls) Stop(2, p.AtLine(p.checkLine) + NoRepaint);
            return false;
        }
        const int line = p.checkLine;
        p.checkLine = 0;
        const KitRepaint r = *answer;
        KitCancelRepaint();
        if (r.changed == 0) return true;
        char what[200];
        std::snprintf(what, sizeof what,
                      "check: a full repaint changed %ld pixels within (%d, %d)-(%d, %d); at (%d, %d) 0x%06X became "
                      "0x%06X",
                      r.changed, r.within.x1, r.within.y1, r.within.x2, r.within.y2, r.firstX, r.firstY,
                      static_cast<unsigned>(r.was), static_cast<unsigned>(r.now));
        Stop(HeadlessCheckStatus, p.AtLine(line) + what);
    }

    static constexpr const char* NoRepaint = "check: the program gives no way to repaint its picture";

    ScriptPlay play_;
    bool noInput_ = false;    // KAVRO_INPUT names no script
    bool handedOut_ = false;  // an event was handed out since the last poll
    int extraIdleTurns_ = 0;  // idle turns given since the last hand-back, beyond the first
    long presents_ = 0;
    long warps_ = 0;
    long changedPixels_ = 0;  // in the changed boxes of the last present
    std::vector<uint32_t> copy_;
    std::vector<uint32_t> shown_;  // the picture as last presented
};

// The open headless device, if the open device is one.
HeadlessDevice* Open() { return dynamic_cast<HeadlessDevice*>(Kit().device.get()); }

}  // namespace

std::unique_ptr<KitDevice> KitMakeHeadlessDevice() { return std::make_unique<HeadlessDevice>(); }

void HeadlessForce() {
    Kit().forcedDevice = "headless";
    Control().driven = true;
}

int HeadlessActive() { return Open() ? 1 : 0; }

void HeadlessPushEvent(const MouseEvent& ev) {
    Control().driven = true;
    MouseEvent e = ev;
    if (e.shift == 0xFFFF) e.shift = Control().shift;
    KitQueueEvent(e);
}

void HeadlessPushMove(int x, int y) {
    Control().driven = true;
    KitQueueMotion(x, y, false);
}

void HeadlessPushButton(int button, int down) {
    Control().driven = true;
    KitQueueButton(button, down != 0);
}

void HeadlessPushClick(int x, int y) {
    Control().driven = true;
    KitQueueMotion(x, y, false);
    KitQueueButton(MOUSE_LEFT_BUTTON, true);
    KitQueueButton(MOUSE_LEFT_BUTTON, false);
}

void HeadlessPushWheel(int steps, int horizontal) {
    Control().driven = true;
    KitQueueWheel(horizontal ? MOUSE_HWHEEL : MOUSE_WHEEL, steps, false);
}

void HeadlessPushKey(int key, uint16_t shift) {
    Control().driven = true;
    KitQueueKey(key, shift);
}

void HeadlessSetShift(uint16_t flags) {
    Control().driven = true;
    Control().shift = flags;
}

void HeadlessAdvanceClock(int32_t hundredths) {
    Control().driven = true;
    Advance(hundredths, std::string());
}

int32_t HeadlessClock() { return static_cast<int32_t>(Control().clock); }

void HeadlessSetClipboard(const std::string& utf8) { Control().clipboard = utf8; }

std::string HeadlessClipboard() { return Control().clipboard; }

uint32_t HeadlessPixelRGB(int x, int y) {
    KitState& k = Kit();
    if (!k.screen || x < 0 || y < 0 || x >= k.screen->width || y >= k.screen->height) return 0;
    const RGB8 p = KitValueToRGB(k.screen->At(static_cast<size_t>(y) * k.screen->width + x));
    return (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
}

std::vector<uint32_t> HeadlessScreenRGB(bool withCursor) { return KitCompose(withCursor); }

int HeadlessSavePNG(const char* path) { return SaveShot(path, nullptr) ? 1 : 0; }

long HeadlessPresentCount() {
    const HeadlessDevice* dev = Open();
    return dev ? dev->Presents() : 0;
}

long HeadlessWarpCount() {
    const HeadlessDevice* dev = Open();
    return dev ? dev->Warps() : 0;
}

const std::vector<uint32_t>& HeadlessShownRGB() {
    static const std::vector<uint32_t> none;
    const HeadlessDevice* dev = Open();
    return dev && Kit().presented ? dev->Shown() : none;
}

void HeadlessKeepBoxCopy(int on) {
    Control().boxCopy = on != 0;
    if (HeadlessDevice* dev = Open()) dev->DropBoxCopy();
}

const std::vector<uint32_t>& HeadlessBoxCopyRGB() {
    static const std::vector<uint32_t> none;
    const HeadlessDevice* dev = Open();
    return dev ? dev->BoxCopy() : none;
}

long HeadlessChangedPixels() {
    const HeadlessDevice* dev = Open();
    return dev ? dev->ChangedPixels() : 0;
}

bool HeadlessStepStart(std::function<void()> program) {
    Baton& b = Steps();
    if (b.thread.joinable()) {
        std::fprintf(stderr, "headless display: a program is being stepped already\n");
        return false;
    }
    Control().driven = true;
    std::unique_lock<std::mutex> lock(b.m);
    b.returned = false;
    b.programsTurn = true;
    b.thread = std::thread([program = std::move(program)] {
        Baton& own = Steps();
        {
            std::unique_lock<std::mutex> wait(own.m);
            own.cv.wait(wait, [&] { return own.programsTurn; });  // until the test has noted this thread
        }
        program();
        std::lock_guard<std::mutex> done(own.m);
        own.returned = true;
        own.programsTurn = false;
        own.cv.notify_all();
    });
    b.program = b.thread.get_id();
    b.cv.notify_all();
    b.cv.wait(lock, [&] { return !b.programsTurn; });
    return true;
}

bool HeadlessStep() {
    Baton& b = Steps();
    if (!HeadlessStepping()) return false;
    b.Pass(true);
    return HeadlessStepping();
}

bool HeadlessStepping() {
    Baton& b = Steps();
    std::lock_guard<std::mutex> lock(b.m);
    return b.thread.joinable() && !b.returned;
}

void HeadlessStepJoin() {
    Baton& b = Steps();
    if (!b.thread.joinable() || HeadlessStepping()) return;
    b.thread.join();
    b.program = std::thread::id();
}

bool HeadlessLoadScript(const std::string& text, HeadlessScriptError* error) {
    std::vector<ScriptCommand> cmds;
    if (!KitParseScript(text, &cmds, error)) return false;
    Control().driven = true;
    // Without an open device there is nothing to play it: the next device reads its own (KAVRO_INPUT).
    if (HeadlessDevice* dev = Open()) dev->LoadScript(std::move(cmds), "(test)");
    return true;
}

void HeadlessSetMouseDetected(int present) {
    Control().driven = true;
    Kit().mouseDetected = present != 0;
}

void HeadlessClearScript() {
    Control().driven = true;
    if (HeadlessDevice* dev = Open()) dev->ForgetScript();
}

}  // namespace kavro
