// A headless screen with a shell, a desktop and the library colours and fonts, for the window tests and
// those above them. Input goes through the kit's queue and reaches the tree through the shell, as in a run.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "graphics/colors.h"
#include "graphics/fonts.h"
#include "graphics/graphics.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "core/event.h"
#include "mechanism/screenzone.h"
#include "shell/shell.h"
#include "windows/desktop.h"

// The shown colours of the five library colours.
constexpr uint32_t RgbBlack = 0x000000;
constexpr uint32_t RgbDarkGrey = 0x464646;
constexpr uint32_t RgbMidGrey = 0x8C8C8C;
constexpr uint32_t RgbLightGrey = 0xC8C8C8;
constexpr uint32_t RgbWhite = 0xFFFFFF;

// Opens the headless screen with the colours, cursors and fonts, unless the program's environment has
// started the library already; what is opened here is closed when the program's tests end.
struct HeadlessScreenState {
    bool opened = false;
};
inline HeadlessScreenState& ScreenState() {
    static HeadlessScreenState state;
    return state;
}

class HeadlessScreenEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        if (!ScreenState().opened) return;
        ScreenState().opened = false;
        CloseFonts();
        MouseUnInit();
        for (GrCursor*& cursor : Cursors) {
            GrDestroyCursor(cursor);
            cursor = nullptr;
        }
        CloseColors();
        GrSetMode(GrModeText);
    }
};
inline ::testing::Environment* const HeadlessScreenEnv =
    ::testing::AddGlobalTestEnvironment(new HeadlessScreenEnvironment);

inline void OpenHeadlessScreenOnce() {
    if (SystemFont != nullptr || ScreenState().opened) return;
    ScreenState().opened = true;
    HeadlessForce();
    GrSetMode(GrModeGraphics, 640, 480, 16);
    ScreenRect = TRect(0, 0, int16_t(GrMaxX()), int16_t(GrMaxY()));
    InitColors();
    const GrColor colours[5] = {LibraryColors[0], LibraryColors[1], LibraryColors[2], LibraryColors[3],
                                LibraryColors[4]};
    for (int16_t i = 0; i < GraphicsCursorCount; ++i) {
        const TCursorPicture& p = CursorPicture(i);
        Cursors[i] = GrBuildCursor(p.pixels, p.width, p.height, p.hotX, p.hotY, colours, 5);
    }
    MouseEventMode(1);
    MouseEventEnable(1, 1);
    InitFonts();
}

class WindowScreen : public ::testing::Test {
protected:
    TShell* shell = nullptr;
    TDesktop* desktop = nullptr;

    void SetUp() override {
        OpenHeadlessScreenOnce();
        MouseUnInit();  // empties the queue
        MouseInit();
        MouseSetLimits(0, 0, GrMaxX(), GrMaxY());
        MouseWarp(320, 470);
        shell = new TShell();
        shell->modalZone = shell;
        desktop = new TDesktop();
        shell->Add(desktop);
    }

    void TearDown() override {
        delete shell;  // the desktop and its windows with it
        shell = nullptr;
        desktop = nullptr;
        MouseSetCursorMode(MouseCursorNormal);
        MouseSetLimits(0, 0, GrMaxX(), GrMaxY());
    }

    // Runs the loop as the shell's Exec does until the input is used up and an idle turn has repainted.
    void Pump(int maxTurns = 500) {
        for (int i = 0; i < maxTurns; ++i) {
            TEvent event;
            shell->GetEvent(event);
            const bool idle = event.type == evNothing;
            shell->Dispatch(event);
            if (idle && shell->pendingCount == 0 && !MousePendingEvent()) return;
        }
        ADD_FAILURE() << "the loop did not settle";
    }

    // Paints whatever is damaged now.
    void Repaint() { desktop->Update(); }

    // Clears the damage collected so far (paints it), so that a test can see what a step damages.
    void Settle() {
        Pump();
        Repaint();
    }

    bool DamageIsEmpty() { return desktop->damage == nullptr || First(desktop->damage) == nullptr; }

    // Press at p, then the pointer's moves, then the release at q: all queued before the press is handled.
    void QueueDrag(TPoint p, TPoint q) {
        HeadlessPushMove(p.x, p.y);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        HeadlessPushMove(q.x, q.y);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    }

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

