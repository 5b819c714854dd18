// The regions a window keeps step by step (the windows above cut out one after the other, the children cut
// out of its own face) and the windows that miss it passed over: after any sequence of moves, raises, new
// and closed windows, every window's regions are those the plain subtractions give, rectangle for rectangle,
// and the picture repainted from the damage is the picture repainted whole from scratch.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mechanism/screenzone.h"
#include "support/screen.h"
#include "windows/desktop.h"
#include "windows/window.h"
#include "support/regions.h"

using namespace kavro;

namespace {

// A face of its own colour, with a frame of another, so that a wrong clip or a missed piece shows.
class Face : public TZone {
public:
    int16_t fill, edge;
    Face(int16_t x, int16_t y, int16_t w, int16_t h, int16_t fill_, int16_t edge_)
        : TZone(x, y, w, h), fill(fill_), edge(edge_) {}
    void Draw(const TRect&) override {
        SetColour(fill);
        FilledBox(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
        SetColour(edge);
        Box(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
        Line(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
    }
};

class FacedWindow : public TWindow {
public:
    int16_t fill, edge;
    FacedWindow(int16_t x, int16_t y, int16_t w, int16_t h, int16_t fill_, int16_t edge_)
        : TWindow(x, y, w, h), fill(fill_), edge(edge_) {}
    void Draw(const TRect&) override {
        SetColour(fill);
        FilledBox(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
        SetColour(edge);
        Box(1, 1, int16_t(RectWidth(bounds) - 2), int16_t(RectHeight(bounds) - 2));
    }
};

// The regions of a zone as its own UpdateRegions built them before they were kept: the whole zone, its
// visible children cut out of the own region one by one, then (for a window) every zone above it cut out
// of both.
void PlainRegions(TZone* zone, TScreenZone& own, TScreenZone& child) {
    const TRect whole = zone->bounds - zone->bounds.a;
    AddRect(&own, whole);
    AddRect(&child, whole);
    for (TAtom* c = zone->firstChild; c; c = c->next) {
        TZone* z = AsZone(c);
        if (!z || !z->GetState(sfVisible)) continue;
        TRect r;
        z->GetBounds(r);
        SubtractRect(&own, r);
    }
    if (!dynamic_cast<TWindow*>(zone)) return;
    for (TAtom* above = zone->next; above; above = above->next) {
        TZone* z = AsZone(above);
        if (!z) continue;
        TRect r;
        z->GetBounds(r);
        r -= zone->bounds.a;
        SubtractRect(&child, r);
        SubtractRect(&own, r);
    }
}

class KeptRegions : public WindowScreen {
protected:
    std::mt19937 rng{2024};
    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    std::vector<FacedWindow*> Windows() {
        std::vector<FacedWindow*> out;
        for (TAtom* a = desktop->firstChild; a; a = a->next)
            if (FacedWindow* w = dynamic_cast<FacedWindow*>(a)) out.push_back(w);
        return out;
    }

    FacedWindow* NewWindow() {
        const int16_t w = int16_t(Rand(60, 300)), h = int16_t(Rand(70, 220));
        FacedWindow* window = new FacedWindow(int16_t(Rand(-40, 600)), int16_t(Rand(-30, 440)), w, h,
                                              int16_t(Rand(0, 4)), int16_t(Rand(0, 4)));
        for (int c = Rand(0, 3); c > 0; c--)
            window->Add(new Face(int16_t(Rand(0, w - 10)), int16_t(Rand(0, h - 10)), int16_t(Rand(5, 60)),
                                 int16_t(Rand(5, 40)), int16_t(Rand(0, 4)), int16_t(Rand(0, 4))));
        desktop->Add(window);
        return window;
    }

    void ExpectPlainRegions(int round) {
        std::vector<TZone*> zones = {desktop};
        for (FacedWindow* w : Windows()) zones.push_back(w);
        for (TZone* z : zones) {
            TScreenZone own, child;
            PlainRegions(z, own, child);
            ASSERT_EQ(Rects(z->ownRegion), Rects(&own)) << "round " << round;
            ASSERT_EQ(Rects(z->childRegion), Rects(&child)) << "round " << round;
        }
    }
};

TEST_F(KeptRegions, RegionsArePlainAndThePictureIsThePictureRepaintedWhole) {
    for (int i = 0; i < 8; i++) NewWindow();
    Repaint();
    for (int round = 0; round < 300; round++) {
        std::vector<FacedWindow*> windows = Windows();
        FacedWindow* w = windows.empty() ? nullptr : windows[size_t(Rand(0, int(windows.size()) - 1))];
        const int what = Rand(0, 9);
        if (!w || (what == 0 && windows.size() < 14)) {
            NewWindow();
        } else if (what == 1 && windows.size() > 3) {
            delete w;  // closed: what it covered is damaged and repainted
        } else if (what == 2) {
            w->BringToFront();
        } else if (what == 3) {
            w->InvalidateAll();
            w->Grow(int16_t(Rand(-20, 20)), int16_t(Rand(-20, 20)));  // the right and bottom edges move
            RebuildRegionsAround(w);
            w->InvalidateAll();
        } else {
            // Moved, as the frame drag does; the top window most often.
            if (Rand(0, 1)) w = windows.back();
            w->InvalidateAll();
            w->bounds += TPoint(int16_t(Rand(-60, 60)), int16_t(Rand(-60, 60)));
            RebuildRegionsAround(w);
            w->InvalidateAll();
        }
        Repaint();
        ExpectPlainRegions(round);
        if (HasFatalFailure()) return;
        const std::vector<uint32_t> repainted = HeadlessScreenRGB(false);
        desktop->InvalidateAll();
        Repaint();
        ASSERT_EQ(repainted, HeadlessScreenRGB(false)) << "round " << round;
    }
}

}  // namespace
