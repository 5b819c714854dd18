// Scrolling a text view by one line against repainting it whole, side by side in one run, on the headless
// display: a standard window with an inner frame, both lifts and a text scroller of 2,000 coloured lines
// (the gallery's text view). Timed: one arrow step of the vertical lift (the notification handled as the
// loop hands it out: the pixels that stay moved, one line's strip and the lift's track repainted), and the
// text's whole repaint. Each is presented.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "frames/iframe.h"
#include "frames/stdwindow.h"
#include "gadgets/lift.h"
#include "gadgets/scroller.h"
#include "graphics/colors.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "toolkit.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

// Numbered lines of a few words in a few colours.
class TBenchText : public TTextScroller {
public:
    TBenchText(const TRect& rect, TLift* h, TLift* v) : TTextScroller(rect, h, v) {
        stepX = cellWidth;
        stepY = cellHeight;
        SetSize(72, 2000, 1);
    }
    const char* GetLine(int16_t n) override {
        if (n < 0 || n >= 2000) return nullptr;
        const int at = std::snprintf(text, sizeof text, "%5d | lifts scrollers thumbs arrows pages cells%.*s", n + 1,
                                     int(n % 23), " lines frames bars pixels");
        for (int i = 0; i < at && i < int(sizeof colours); ++i)
            colours[i] = uint8_t(i < 6 ? lcWhite : i == 6 ? lcDarkGrey : (i / 7) % 2 ? lcLightGrey : lcMidGrey);
        return text;
    }
    const uint8_t* GetColors(int16_t n) override { return GetLine(n) ? colours : nullptr; }

private:
    char text[96];
    uint8_t colours[96];
};

struct Scene {
    TShell* shell = nullptr;
    TDesktop* desktop = nullptr;
    TLift* down = nullptr;
    TBenchText* text = nullptr;

    Scene() {
        StartToolkitOnce("bench_scroller");
        shell = new TShell();
        shell->modalZone = shell;
        shell->SetScreenSaverDelay(30000);
        desktop = new TDesktop();
        shell->Add(desktop);
        TStdWindow* window = new TStdWindow(120, 30, 400, 320, "Text view", wfCorners | wfCloseBox);
        window->Add(new TWindowIFrame(window->client));
        TLift* across = new TLift(window->client, 1);
        window->Add(across);
        down = new TLift(window->client, 0);
        window->Add(down);
        text = new TBenchText(window->client, across, down);
        window->Add(text);
        desktop->Add(window);
        // From the middle of the text, so that steps down and up both move it.
        const int16_t h = int16_t(RectHeight(text->bounds));
        down->SetWindow(int16_t(1000 * text->cellHeight), int16_t(1000 * text->cellHeight + h - 1), 1);
        Settle();
    }
    ~Scene() { delete shell; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Settle() { SettleShell(shell); }
};

#define KAVRO_BENCH_OP __attribute__((noinline))

KAVRO_BENCH_OP void OpScrollOneLine(Scene& scene, bool forward) {
    if (forward)
        scene.down->StepNext();
    else
        scene.down->StepPrev();
    // The notification, as the loop hands it out: the text scrolls and repaints its strip at once.
    while (scene.shell->pendingCount > 0) {
        TEvent event;
        scene.shell->GetEvent(event);
        scene.shell->Dispatch(event);
    }
    GrPresent();
}

KAVRO_BENCH_OP void OpRepaintWhole(Scene& scene) {
    scene.text->InvalidateAll();
    scene.desktop->Update();
    GrPresent();
}

void BM_TextViewScrollOneLine(benchmark::State& state) {
    Scene scene;
    bool forward = true;
    for (auto _ : state) {
        OpScrollOneLine(scene, forward);
        forward = !forward;
    }
    if (scene.text->scrollY != 1000 * scene.text->cellHeight &&
        scene.text->scrollY != 1001 * scene.text->cellHeight)
        state.SkipWithError("the text did not scroll by one line at a time");
}

void BM_TextViewRepaintWhole(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) OpRepaintWhole(scene);
}

}  // namespace

BENCHMARK(BM_TextViewScrollOneLine);
BENCHMARK(BM_TextViewRepaintWhole);
