// A list box of 100 items against one of 100,000, side by side in one run, on the headless display: a
// standard window holding the list, started in the middle of its items. Timed: a wheel notch's scroll (three
// lines, then the repaint of what it damaged) and the list's whole repaint. Both should take the same time
// whatever the count, since only the lines on show are drawn. Each is presented.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "extras/extras.h"
#include "extras/listbox.h"
#include "frames/stdwindow.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "toolkit.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

struct Scene {
    TShell* shell = nullptr;
    TDesktop* desktop = nullptr;
    TListBox* list = nullptr;

    explicit Scene(int32_t items) {
        StartToolkitOnce("bench_listbox");
        StartExtras();
        shell = new TShell();
        shell->modalZone = shell;
        shell->SetScreenSaverDelay(30000);
        desktop = new TDesktop();
        shell->Add(desktop);
        TStdWindow* window = new TStdWindow(120, 30, 400, 320, "List", wfCorners | wfCloseBox);
        list = new TListBox(window->client.a.x, window->client.a.y, int16_t(RectWidth(window->client)),
                            int16_t(RectHeight(window->client)));
        window->Add(list);
        char text[32];
        for (int32_t i = 0; i < items; ++i) {
            std::snprintf(text, sizeof text, "Entry %06ld", long(i));
            list->AddItem(text);
        }
        desktop->Add(window);
        list->ScrollTo(items / 2);
        Settle();
    }
    ~Scene() { delete shell; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Settle() { SettleShell(shell); }
};

#define KAVRO_BENCH_OP __attribute__((noinline))

KAVRO_BENCH_OP void OpScrollANotch(Scene& scene, bool forward) {
    scene.list->ScrollTo(scene.list->top + (forward ? ListWheelLines : -ListWheelLines));
    while (scene.shell->pendingCount > 0) {
        TEvent event;
        scene.shell->GetEvent(event);
        scene.shell->Dispatch(event);
    }
    scene.desktop->Update();
    GrPresent();
}

KAVRO_BENCH_OP void OpRepaintWhole(Scene& scene) {
    scene.list->InvalidateAll();
    scene.desktop->Update();
    GrPresent();
}

void BM_ListBoxScrollANotch(benchmark::State& state) {
    Scene scene(int32_t(state.range(0)));
    bool forward = true;
    for (auto _ : state) {
        OpScrollANotch(scene, forward);
        forward = !forward;
    }
}

void BM_ListBoxRepaintWhole(benchmark::State& state) {
    Scene scene(int32_t(state.range(0)));
    for (auto _ : state) OpRepaintWhole(scene);
}

}  // namespace

BENCHMARK(BM_ListBoxScrollANotch)->Arg(100)->Arg(100000);
BENCHMARK(BM_ListBoxRepaintWhole)->Arg(100)->Arg(100000);
