// The gadgets module on the started library, and a small running system for gadget tests: the window
// screen with one window, driven as the user would, turn by turn. For tests of the gadgets layer and above.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "core/errors.h"
#include "gadgets/gadgets.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/library.h"
#include "support/screen.h"
#include "windows/window.h"

using namespace kavro;

// StartLibrary, then the gadgets module's start, once; it closes before graphics when the library stops.
inline void StartGadgets() {
    static bool started = false;
    StartLibrary();
    if (started) return;
    started = true;
    GadgetsStart();
    AtLibraryStop([] {
        GadgetsClose();
        started = false;
    });
}

// The window screen with the gadgets started and one window at (100, 80), 300 by 200. Every test starts
// with the pointer in the corner, after a real move (a move to where the pointer already is gives no
// event), and far from the last press in time (no double click across tests).
class GadgetTest : public WindowScreen {
protected:
    TWindow* window = nullptr;

    void SetUp() override {
        StartGadgets();
        WindowScreen::SetUp();
        window = new TWindow(100, 80, 300, 200);
        desktop->Add(window);
        HeadlessPushMove(1, 1);
        HeadlessPushMove(0, 0);
        HeadlessAdvanceClock(100);
        Settle();
        ErrorCode = 0;
    }

    // Input as the user gives it, each followed by the loop until it settles.
    void MoveTo(int x, int y) {
        HeadlessPushMove(x, y);
        Settle();
    }
    void LeftDown() {
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        Settle();
    }
    void LeftUp() {
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        Settle();
    }
    void Key(int key, uint16_t shift = 0) {
        HeadlessPushKey(key, shift);
        Settle();
    }
    // The pointer to (x, y), then notches of the wheel there (horizontal: the wheel across).
    void Wheel(int x, int y, int steps, bool horizontal = false) {
        HeadlessPushMove(x, y);
        HeadlessPushWheel(steps, horizontal ? 1 : 0);
        Settle();
    }
};
