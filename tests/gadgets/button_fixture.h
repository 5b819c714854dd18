// A small running system for gadget tests: the library started on the headless display once per test
// program, and per test a shell with a desktop and one window, driven turn by turn as the modal loop would.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/atom.h"
#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "gadgets/gadgets.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"
#include "graphics/graphics.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "mechanism/mechanism.h"
#include "shell/shell.h"
#include "windows/desktop.h"
#include "windows/window.h"

// Starts what is not started yet (another test file of this program may have done part of it).
inline void StartGadgetTestSystem() {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("KAVROPATH", KAVRO_BINARY_DIR "/system", 0);
    setenv("KAVRO_VIDEO", "headless", 1);
    if (!getenv("KAVRO_TRACE")) setenv("KAVRO_TRACE", KAVRO_BINARY_DIR "/test_gadgets_trace.txt", 1);
    if (!RegisterTable) {
        TraceOpen(1);
        ErrorInit();
        InitBasic("test_gadgets");
        InitMechanism();
    }
    if (!SystemFont) {
        HeadlessForce();
        InitGraphics();
    }
    if (!RegisteredPrototype(uint16_t(KnownClassId("TButton")))) GadgetsStart();
    ErrorCode = 0;
}

inline uint32_t LibraryRGB(int index) {
    int r = 0, g = 0, b = 0;
    GrQueryColor(LibraryColors[index], &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The root of the test tree: records every command that reaches it (the gadgets' posted commands).
class RecordingShell : public TShell {
public:
    std::vector<TEvent> commands;
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evCommand && event.command != cmMouseRefresh) commands.push_back(event);
        return TShell::HandleEvent(event);
    }
    int Count(int32_t command) const {
        int n = 0;
        for (const TEvent& e : commands) n += e.command == command;
        return n;
    }
};

class GadgetTest : public testing::Test {
protected:
    RecordingShell* shell = nullptr;
    TDesktop* desktop = nullptr;
    TWindow* window = nullptr;

    void SetUp() override {
        StartGadgetTestSystem();
        HeadlessSetShift(0);
        shell = new RecordingShell();
        shell->modalZone = shell;
        shell->SetScreenSaverDelay(30000);
        desktop = new TDesktop();
        shell->Add(desktop);
        window = new TWindow(100, 80, 300, 200);
        desktop->Add(window);
        // Every test starts with the pointer in the corner, after a real move (a move to where the pointer
        // already is gives no event), and far from the last press (no double click across tests).
        HeadlessPushMove(1, 1);
        HeadlessPushMove(0, 0);
        HeadlessAdvanceClock(100);
        Settle();
        ErrorCode = 0;
    }

    void TearDown() override {
        delete shell;
        shell = nullptr;
        Settle();
        ErrorCode = 0;
    }

    // One turn of the modal loop with the shell as modal zone.
    void Turn() {
        TEvent event;
        shell->GetEvent(event);
        shell->Dispatch(event);
    }
    // Turns until the input is used up and the screen is repainted.
    void Settle(int turns = 8) {
        for (int i = 0; i < turns; ++i) {
            if (shell) Turn();
        }
    }
    // Lets the virtual clock run one hundredth at a time, one idle turn each, then delivers what was
    // posted meanwhile (the clock stands still for that).
    void RunClock(int32_t hundredths) {
        for (int32_t i = 0; i < hundredths; ++i) {
            HeadlessAdvanceClock(1);
            Turn();
        }
        Settle(2);
    }
    void MoveTo(int x, int y) {
        HeadlessPushMove(x, y);
        Settle(3);
    }
    void LeftDown() {
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        Settle(3);
    }
    void LeftUp() {
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        Settle(3);
    }
    void Key(int key, uint16_t shift = 0) {
        HeadlessPushKey(key, shift);
        Settle(3);
    }
    uint32_t Pixel(int x, int y) { return HeadlessPixelRGB(x, y); }
};
