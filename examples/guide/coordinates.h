// Windows, coordinates and a zone that draws itself: F3 opens a standard window with a mark at its outer
// corner, one below its title bar and a chart zone of its own; a click on the chart adds a bar and repaints
// it, a right click outlines it at once.
#pragma once
#include <kavro/kavro.h>

const int16_t cmOpenWindow = 6101;

// Marks its own (0, 0) with a white square: where a child's coordinates start in its window.
class TCornerMark : public TZone {
public:
    TCornerMark(int16_t x, int16_t y) : TZone(x, y, 8, 8) {}
    void Draw(const TRect&) override {
        SetColour(lcWhite);
        FilledBox(0, 0, 7, 7);
    }
};

// Bars of a small chart, one more with each click (up to 12): the model changes, then Invalidate says
// what of the face is out of date, and the next idle turn paints it.
class TChart : public TZone {
public:
    int bars = 3;

    TChart(int16_t x, int16_t y, int16_t width, int16_t height) : TZone(x, y, width, height) {}
    void Draw(const TRect&) override {
        BevelAll(1);  // sunken frame, two pixels
        SetColour(lcBlack);
        FilledBox(2, 2, int16_t(client.b.x - 2), int16_t(client.b.y - 2));
        SetColour(lcLightGrey);
        for (int i = 0; i < bars; ++i) {
            const int16_t x = int16_t(8 + 20 * i);
            const int16_t top = int16_t(client.b.y - 6 - 8 * (i + 1));
            FilledBox(x, top, int16_t(x + 12), int16_t(client.b.y - 6));
        }
    }
    int16_t HandleEvent(TEvent& event) override {
        if (!GetState(sfMouseIn)) return TZone::HandleEvent(event);
        if (event.type == evLeftDown) {
            if (bars < 12) ++bars;
            InvalidateAll();  // the whole face; nothing is drawn here
            return 1;
        }
        if (event.type == evRightDown) {
            // A white outline at once, outside the paint pass: only where the chart shows, with the drawing
            // state put back after. The next repaint of the chart paints over it.
            DrawVisible(this, client, [this] {
                SetColour(lcWhite);
                Box(0, 0, client.b.x, client.b.y);
            });
            return 1;
        }
        return TZone::HandleEvent(event);
    }
};

class TCoordinatesApp : public TApp {
public:
    TChart* chart = nullptr;  // a child of the window, which owns it

    explicit TCoordinatesApp(const char* programName) : TApp() {
        ShortVersion = "Windows";
        Init(programName);
    }
    void CreateMenu(TMenu* menu) override {
        menu->Add(new TMenuChoice("&Window", kbF3, cmOpenWindow, 0, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evCommand || event.command != cmOpenWindow) return 0;
        // At (120, 80) on the desktop, 320 by 220, with a close box and the four resizing corners.
        TStdWindow* window = new TStdWindow(120, 80, 320, 220, "Coordinates", wfCloseBox | wfCorners);
        window->Add(new TCornerMark(0, 0));    // on the frame: (0, 0) is the window's outer corner
        window->Add(new TCornerMark(5, 26));   // the first point below the 5-pixel frame and the title bar
        window->Add(new TStaticText(20, 36, 280, 20, "Click the chart to add a bar."));
        chart = new TChart(20, 62, 280, 140);
        chart->options |= gfGrowRight | gfGrowBottom;  // follows the window's right and bottom edges
        window->Add(chart);
        Desktop->Add(window);
        return 1;
    }
};
