// A headless screen with a shell and a desktop on the started library, for the window tests and those
// above them. Input goes through the kit's queue and reaches the tree through the shell, as in a run.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/atom.h"
#include "core/errors.h"
#include "core/event.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "mechanism/screenzone.h"
#include "shell/shell.h"
#include "support/library.h"
#include "support/loop.h"
#include "windows/desktop.h"

using namespace kavro;

// The root of the test tree: notes every command that reaches it (the gadgets' posted commands).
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

class WindowScreen : public ::testing::Test {
protected:
    RecordingShell* shell = nullptr;
    TDesktop* desktop = nullptr;

    void SetUp() override {
        StartLibrary();
        ErrorCode = 0;
        MouseUnInit();  // empties the queue
        MouseInit();
        MouseSetLimits(0, 0, GrMaxX(), GrMaxY());
        MouseWarp(320, 470);
        HeadlessSetShift(0);
        shell = new RecordingShell();
        shell->modalZone = shell;
        shell->SetScreenSaverDelay(30000);
        desktop = new TDesktop();
        shell->Add(desktop);
    }

    void TearDown() override {
        delete shell;  // the desktop and its windows with it
        shell = nullptr;
        desktop = nullptr;
        MouseSetCursorMode(MouseCursorNormal);
        MouseSetLimits(0, 0, GrMaxX(), GrMaxY());
        ErrorCode = 0;
    }

    // The loop of support/loop.h on this screen's shell.
    TEvent Turn() { return ::Turn(shell); }
    void Pump(int maxTurns = 500) { ::Pump(shell, maxTurns); }
    void RunClock(int32_t hundredths) { ::RunClock(shell, hundredths); }
    void QueueDrag(TPoint p, TPoint q) { ::QueueDrag(p, q); }

    // Paints whatever is damaged now.
    void Repaint() { desktop->Update(); }

    // Clears the damage collected so far (paints it), so that a test can see what a step damages.
    void Settle() {
        Pump();
        Repaint();
    }

    bool DamageIsEmpty() { return desktop->damage == nullptr || First(desktop->damage) == nullptr; }

    static TPoint ScreenOf(TZone* zone) {
        TPoint o;
        zone->MakeGlobal(zone->bounds.a, o);
        return o;
    }

    static uint32_t Pixel(int x, int y) { return HeadlessPixelRGB(x, y); }
};

// The first child of the given class, in child order, or null.
template <class T>
T* FirstChildOf(TAtom* parent) {
    for (TAtom* a = parent->firstChild; a; a = a->next) {
        if (T* t = dynamic_cast<T*>(a)) return t;
    }
    return nullptr;
}
