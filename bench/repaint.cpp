// Repainting and event dispatch through the whole toolkit on the headless display: a desktop with a menu bar
// and 1, 8 or 32 overlapping standard windows of a few buttons each. Timed: a full-screen repaint, the
// repaint of one button, moving the top window (its old and new place damaged, as the frame drag does) and
// a mouse move through the shell's GetEvent (the mouse-over pass) and Dispatch. Each repaint is presented.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gadgets/button.h"
#include "frames/menu.h"
#include "graphics/graphics.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "windows/desktop.h"
#include "frames/stdwindow.h"
#include "toolkit.h"

using namespace kavro;

namespace {

const uint16_t kWindowStyle = 0x0F00;  // title bar, system icon and frame corners

struct Scene {
    TShell* shell = nullptr;
    TDesktop* desktop = nullptr;
    std::vector<TStdWindow*> windows;
    std::vector<TStdButton*> buttons;  // those of the top window

    explicit Scene(int count) {
        StartToolkitOnce("bench_repaint");
        shell = new TShell();
        shell->modalZone = shell;
        shell->SetScreenSaverDelay(30000);
        desktop = new TDesktop();
        shell->Add(desktop);
        TMenu* bar = new TMenu("Bench", ofMenuBar);
        bar->Add(new TMenuChoice("&File", 0x2100, 4001, 0, 0));
        bar->Add(new TMenuChoice("&Edit", 0x1200, 4002, 0, 0));
        bar->Add(new TMenuChoice("&Quit", 0x1000, int16_t(cmQuit), 0, 0));
        bar->Arrange();
        desktop->Add(bar);
        for (int i = 0; i < count; ++i) {
            const int16_t x = int16_t(20 + (i * 37) % 300), y = int16_t(40 + (i * 23) % 220);
            TStdWindow* w = new TStdWindow(x, y, 300, 180, "Window", kWindowStyle);
            buttons.clear();
            for (int b = 0; b < 3; ++b) {
                TStdButton* button = new TStdButton(int16_t(15 + b * 90), 130, 80, 23, 4100 + b, 0, 0, "&Button",
                                                    nullptr);
                w->Add(button);
                buttons.push_back(button);
            }
            desktop->Add(w);
            windows.push_back(w);
        }
        HeadlessPushMove(1, 1);
        HeadlessPushMove(0, 0);
        // Every window posted a mouse refresh: the first idle turn comes after them all, and repaints.
        for (int i = 0; i < 1000 && Turn() != evNothing; ++i) {
        }
        Turn();
    }
    ~Scene() {
        delete shell;
        shell = nullptr;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // One turn of the modal loop; the kind of event it got.
    uint32_t Turn() {
        TEvent event;
        shell->GetEvent(event);
        const uint32_t type = event.type;
        shell->Dispatch(event);
        return type;
    }
};

// One operation each, kept out of line so that callgrind can count its instructions per call.
#define KAVRO_BENCH_OP __attribute__((noinline))

KAVRO_BENCH_OP void OpFullRepaint(Scene& scene) {
    scene.desktop->InvalidateAll();
    scene.desktop->Update();
    GrPresent();
}

KAVRO_BENCH_OP void OpButtonRepaint(Scene& scene, TStdButton* button) {
    button->InvalidateAll();
    scene.desktop->Update();
    GrPresent();
}

// The frame drag's ending: old place damaged, moved, regions rebuilt, new place damaged, then repainted.
KAVRO_BENCH_OP void OpMoveWindow(Scene& scene, TStdWindow* window, int16_t step) {
    window->InvalidateAll();
    window->bounds += TPoint(step, int16_t(step / 3));
    window->Grow(0, 0);
    scene.desktop->UpdateRegions();
    window->InvalidateAll();
    scene.desktop->Update();
    GrPresent();
}

// One pointer move, read by the shell (mouse-over pass) and dispatched; then what a hover changed is
// repainted, as the next idle turn would.
KAVRO_BENCH_OP void OpMouseMove(Scene& scene, int x, int y) {
    HeadlessPushMove(x, y);
    TEvent event;
    scene.shell->GetEvent(event);
    scene.shell->Dispatch(event);
    scene.desktop->Update();
    GrPresent();
}

void BM_FullRepaint(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) OpFullRepaint(scene);
}

void BM_ButtonRepaint(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    TStdButton* button = scene.buttons.front();
    for (auto _ : state) OpButtonRepaint(scene, button);
}

void BM_MoveTopWindow(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    TStdWindow* top = scene.windows.back();
    int16_t step = 9;
    for (auto _ : state) {
        OpMoveWindow(scene, top, step);
        step = int16_t(-step);
    }
}

// Pointer moves across the windows.
void BM_MouseMove(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        OpMouseMove(scene, 5 + (i * 53) % 630, 5 + (i * 29) % 470);
        ++i;
    }
}

}  // namespace

BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_ButtonRepaint)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_MoveTopWindow)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_MouseMove)->Arg(1)->Arg(8)->Arg(32);
