// A keystroke in an edit line on the headless display: the line draws its text and its caret at once,
// through the part of it that shows, instead of going through the damage list. Timed: a character typed
// and taken back by Backspace (two edits, each removing and drawing the caret and drawing the text), with
// the line's window alone on the desktop and under 8 windows that each cover some of the line; beside it the
// yardstick of the same run, the repaint of the same line through the damage list and the paint pass. Each
// is presented.
#include <benchmark/benchmark.h>

#include "gadgets/editline.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "windows/desktop.h"
#include "toolkit.h"
#include "windows/window.h"

using namespace kavro;

namespace {

void StartOnce() { StartToolkitOnce("bench_editline"); }

// A window with a focused line holding 20 characters; covers windows above it, each over a piece of the
// line's right half, its window keeping the selection.
struct Scene {
    TShell* shell = nullptr;
    TDesktop* desktop = nullptr;
    TEditLine* line = nullptr;

    explicit Scene(int covers) {
        StartOnce();
        shell = new TShell();
        shell->modalZone = shell;
        shell->SetScreenSaverDelay(30000);
        desktop = new TDesktop();
        shell->Add(desktop);
        TWindow* window = new TWindow(60, 60, 400, 120);
        desktop->Add(window);
        line = new TEditLine(20, 40, 360, 60, 5, 1);
        window->Add(line);
        line->ReplaceText("a line of some text.");
        line->ResetView();
        for (int i = 0; i < covers; ++i) desktop->Add(new TWindow(int16_t(250 + i * 20), int16_t(70 + i * 3), 60, 40));
        window->Select();
        desktop->InvalidateAll();
        desktop->Update();
    }
    ~Scene() { delete shell; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

#define KAVRO_BENCH_OP __attribute__((noinline))

KAVRO_BENCH_OP void OpKeystroke(Scene& scene) {
    scene.line->HandleKey('x', 0);
    scene.line->HandleKey(kbBackspace, 0);
    GrPresent();
}

KAVRO_BENCH_OP void OpLineRepaint(Scene& scene) {
    scene.line->InvalidateAll();
    scene.desktop->Update();
    GrPresent();
}

void BM_TypeAndBackspace(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) OpKeystroke(scene);
    // The edits posted their changes; nobody reads them here.
    scene.shell->pendingCount = 0;
}

void BM_LineRepaintYardstick(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state) OpLineRepaint(scene);
}

}  // namespace

BENCHMARK(BM_TypeAndBackspace)->Arg(0)->Arg(8);
BENCHMARK(BM_LineRepaintYardstick)->Arg(0)->Arg(8);
