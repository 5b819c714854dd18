#include "app/testing.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/basic.h"
#include "kit/headless.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/scratch.h"
#include "shell/shell.h"

namespace kavro {

namespace {

// The variables a run reads, set for the session and given back at its end.
const char* const SessionVariables[] = {"KAVROPATH", "KAVRO_TRACE", "KAVRO_VIDEO", "KAVRO_INPUT"};
// What a run reads of a system folder as shipped; what it writes there (kavro.cfg, register.log) is its own.
const char* const SystemFiles[] = {"fonts.map", "datas", "fonts"};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "kavro test session: %s\n", message.c_str());
    std::fflush(nullptr);
    std::abort();
}

// Text as the keys that type it: UTF-8 into code page 437, control characters as they are ("\n" as Enter).
bool ToKeys(const std::string& utf8, std::string* keys) {
    int lost = 0;
    std::string text;
    keys->clear();
    const auto flush = [&] {
        int missing = 0;
        *keys += kavro::Utf8ToCp437(text, &missing);
        lost += missing;
        text.clear();
    };
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x20) {
            text.push_back(c);
            continue;
        }
        flush();
        keys->push_back(c == '\n' ? char(kbEnter) : c);
    }
    flush();
    return lost == 0;
}

// With no input for it, a poll counts towards the end of the session's empty script: a run that waits
// inside one turn for input that never comes (a modal dialog with nothing queued, a drag without its
// release, the screen saver) stops with status 3 after the device's grace polls instead of hanging. The
// session's own turns start the count again.
void RearmEmptyScript() {
    HeadlessScriptError error;
    HeadlessLoadScript(std::string(), &error);
}

// Rounds of ending an application that stands in a modal run before the session gives up on it: each run
// gets Esc, then has its end state set, as Esc's cmCancel would.
constexpr int EndRounds = 200;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TTestSession::TTestSession(const char* systemFolder) {
    folder_ = kavro::PlatformMakeScratchFolder("session");
    if (folder_.empty()) Fail("cannot make a scratch folder under $TMPDIR or /tmp");
    std::string from;
    if (systemFolder && *systemFolder)
        from = systemFolder;
    else
        kavro::PlatformGetEnvironment("KAVROPATH", &from);
    if (!from.empty()) {
        for (const char* name : SystemFiles) {
            std::string why;
            if (kavro::PlatformCopyTree(from + "/" + name, folder_ + "/" + name, &why) == kavro::CopyResult::failed) {
                kavro::PlatformRemoveTree(folder_);
                Fail("cannot copy " + from + "/" + name + " into " + folder_ + ": " + why);
            }
        }
    }
    for (const char* name : SessionVariables) {
        Saved s{name, false, std::string()};
        s.set = kavro::PlatformGetEnvironment(name, &s.value);
        saved_.push_back(s);
    }
    kavro::PlatformSetEnvironment("KAVROPATH", folder_.c_str());
    kavro::PlatformSetEnvironment("KAVRO_TRACE", TracePath().c_str());
    kavro::PlatformSetEnvironment("KAVRO_VIDEO", "headless");
    kavro::PlatformSetEnvironment("KAVRO_INPUT", nullptr);
    kavro::PlatformEndStandardInput();
    std::string verbose;
    verbose_ = kavro::PlatformGetEnvironment("KAVRO_TEST_VERBOSE", &verbose) && verbose == "1";
    if (!verbose_ && !kavro::PlatformConsoleDivert((folder_ + "/console.txt").c_str()))
        Fail("cannot write " + folder_ + "/console.txt");
    HeadlessForce();
    HeadlessSetClipboard(std::string());  // nothing of an earlier session's
}

TTestSession::~TTestSession() { End(); }

void TTestSession::BeforeStart() {
    Finish();
    if (owned_) {
        owned_->Close();  // while the application is whole, as at the end
        delete owned_;
        owned_ = nullptr;
    }
    HeadlessForce();
}

// The application is made and run on the stepped thread: its main loop is the session's turns, and each modal
// run its own loop there; the thread waits in the kit's poll whenever the application waits for input.
void TTestSession::Launch(std::function<TApp*()> make) {
    stopping_ = false;
    stepped_ = HeadlessStepStart([this, make] {
        owned_ = make();
        TApp* running = Application;
        if (!running || running != owned_) return;  // built without Init: nothing started
        running->SetScreenSaverDelay(32767);
        while (!stopping_ && running->endState == 0) running->Turn();
    });
    if (!stepped_) Fail("a second session drives an application");
    RunUntilIdle();  // its first wait came before any idle turn: the first picture is painted now
}

bool TTestSession::Stepped() const { return stepped_ && owned_ && owned_ == Application && !ended_; }

void TTestSession::Finish() {
    if (!stepped_) return;
    for (int round = 0; HeadlessStepping(); ++round) {
        TApp* app = Application;
        if (round > EndRounds || !app) Fail("the application does not end its run");
        if (InModal() > 0) {
            TObject* zone = app->modalZone;
            if (round % 2 == 0 || !zone)
                QueueKey(kbEsc);
            else
                zone->endState = cmCancel;
        } else {
            stopping_ = true;
        }
        HeadlessStep();
    }
    HeadlessStepJoin();
    stepped_ = false;
    stopping_ = false;
}

bool TTestSession::Drive() {
    if (!App()) return false;
    if (!Stepped()) return RunUntilIdle();
    HeadlessStep();
    CheckFailure();
    return true;
}

TApp* TTestSession::App() const { return ended_ ? nullptr : Application; }

int TTestSession::InModal() const {
    TApp* app = App();
    return app ? app->modalRuns : 0;
}

uint32_t TTestSession::Turn() {
    RearmEmptyScript();
    // The application's own turn, with the application as its own modal zone when no run is in progress.
    return App()->Turn().type;
}

bool TTestSession::RunUntilIdle(int maxTurns) {
    TApp* app = App();
    if (!app) return false;
    if (Stepped()) {
        HeadlessStep();
        CheckFailure();
        return true;
    }
    for (int i = 0; i < maxTurns; ++i) {
        if (app->endState != 0) return true;
        if (Turn() == evNothing && app->pendingCount == 0 && !MousePendingEvent()) return true;
    }
    return false;
}

bool TTestSession::AdvanceClock(int32_t hundredths) {
    TApp* app = App();
    if (!app) return false;
    CheckFailure();
    for (int32_t i = 0; i < hundredths && app->endState == 0; ++i) {
        HeadlessAdvanceClock(1);
        if (Stepped())
            HeadlessStep();
        else
            Turn();
    }
    return RunUntilIdle();
}

int32_t TTestSession::Clock() const { return ClockHundredths(); }

bool TTestSession::Ended() const { return EndState() != 0; }

int32_t TTestSession::EndState() const {
    TApp* app = App();
    return app ? app->endState : 0;
}

void TTestSession::QueueKey(uint16_t key, uint16_t shift) { HeadlessPushKey(KitKeyFromKey(key), shift); }

bool TTestSession::QueueType(const std::string& utf8) {
    std::string bytes;
    if (!ToKeys(utf8, &bytes)) return false;
    for (unsigned char c : bytes) HeadlessPushKey(c, 0);
    return true;
}

// A press; spaced, far enough in time from the one before that it is no double click's second half.
void TTestSession::PushPress(int x, int y, int button, bool spaced) {
    if (spaced && button == MOUSE_LEFT_BUTTON) {
        const int32_t since = ClockHundredths() - LastLeftPress;
        if (since <= DoubleClickLimit) HeadlessAdvanceClock(DoubleClickLimit + 1 - since);
    }
    HeadlessPushMove(x, y);
    HeadlessPushButton(button, 1);
}

// Every click is built here: the move (none when the pointer is there already), the press and the release.
void TTestSession::PushClick(int x, int y, int button, bool spaced) {
    PushPress(x, y, button, spaced);
    HeadlessPushButton(button, 0);
}

void TTestSession::QueueClick(int x, int y) { PushClick(x, y, MOUSE_LEFT_BUTTON, false); }

bool TTestSession::Key(uint16_t key, uint16_t shift) {
    if (!App()) return false;
    CheckFailure();
    QueueKey(key, shift);
    return Drive();
}

bool TTestSession::Type(const std::string& utf8) {
    if (!App()) return false;
    CheckFailure();
    if (!QueueType(utf8)) return false;
    return Drive();
}

bool TTestSession::Click(int x, int y, int button) {
    if (!App()) return false;
    CheckFailure();
    PushClick(x, y, button, true);
    return Drive();
}

bool TTestSession::DoubleClick(int x, int y) {
    if (!App()) return false;
    CheckFailure();
    PushClick(x, y, MOUSE_LEFT_BUTTON, true);
    PushClick(x, y, MOUSE_LEFT_BUTTON, false);  // at once: the second half
    return Drive();
}

bool TTestSession::RightClick(int x, int y) { return Click(x, y, MOUSE_RIGHT_BUTTON); }

bool TTestSession::Move(int x, int y) {
    if (!App()) return false;
    CheckFailure();
    HeadlessPushMove(x, y);
    return Drive();
}

bool TTestSession::PushWheel(int x, int y, int steps, bool horizontal) {
    if (!App()) return false;
    CheckFailure();
    HeadlessPushMove(x, y);
    HeadlessPushWheel(steps, horizontal ? 1 : 0);
    return Drive();
}

bool TTestSession::Wheel(int x, int y, int steps) { return PushWheel(x, y, steps, false); }

bool TTestSession::HWheel(int x, int y, int steps) { return PushWheel(x, y, steps, true); }

bool TTestSession::Drag(int x1, int y1, int x2, int y2) {
    if (!App()) return false;
    CheckFailure();
    PushPress(x1, y1, MOUSE_LEFT_BUTTON, true);
    HeadlessPushMove(x2, y2);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    return Drive();
}

void TTestSession::SetShift(uint16_t flags) { HeadlessSetShift(flags); }

void TTestSession::SetDesktopClipboard(const std::string& utf8) { HeadlessSetClipboard(utf8); }

std::string TTestSession::DesktopClipboard() const { return HeadlessClipboard(); }

int TTestSession::Width() const { return GrSizeX(); }
int TTestSession::Height() const { return GrSizeY(); }

uint32_t TTestSession::Pixel(int x, int y) const { return HeadlessPixelRGB(x, y); }

std::vector<uint32_t> TTestSession::Screen(bool withCursor) const { return HeadlessScreenRGB(withCursor); }

long TTestSession::CountPixels(uint32_t rgb, int x1, int y1, int x2, int y2) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 >= Width()) x2 = Width() - 1;
    if (y2 >= Height()) y2 = Height() - 1;
    long n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += HeadlessPixelRGB(x, y) == rgb;
    return n;
}

uint32_t TTestSession::Rgb(GrColor color) {
    int r = 0, g = 0, b = 0;
    GrQueryColor(color, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

bool TTestSession::SaveShot(const std::string& path) const { return HeadlessSavePNG(path.c_str()) != 0; }

void TTestSession::SaveShotOnFailure(const std::string& name, std::function<bool()> failed) {
    shotName_ = name;
    failed_ = std::move(failed);
}

void TTestSession::CheckFailure() {
    if (!failed_ || !failed_()) return;
    failed_ = nullptr;  // the first picture after the failure is the one that shows it
    const std::string path = shotName_ + ".png";
    if (SaveShot(path))
        std::fprintf(stderr, "kavro test session: the screen at the failure is in %s\n", path.c_str());
    else
        std::fprintf(stderr, "kavro test session: cannot write %s\n", path.c_str());
}

std::string TTestSession::ConsoleText() const {
    kavro::PlatformConsoleFlush();
    return verbose_ ? std::string() : ReadWhole(folder_ + "/console.txt");
}

void TTestSession::End() {
    if (ended_) return;
    CheckFailure();
    Finish();
    // Closed while the application is whole, as Run's end closes it, then deleted.
    if (owned_) owned_->Close();
    delete owned_;
    owned_ = nullptr;
    ended_ = true;
    HeadlessClearScript();
    kavro::PlatformConsoleFlush();
    if (verbose_) {
        std::fputs(ReadWhole(TracePath()).c_str(), stdout);
        std::fflush(stdout);
    } else {
        kavro::PlatformConsoleDivert(nullptr);
    }
    for (const Saved& s : saved_) kavro::PlatformSetEnvironment(s.name, s.set ? s.value.c_str() : nullptr);
    kavro::PlatformRemoveTree(folder_);
}

}  // namespace kavro
