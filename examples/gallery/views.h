// The gallery's scrolling windows: the text view (a standard window with an inner frame, both lifts and a
// text scroller over 2,000 numbered, coloured lines of its own, resizable by its corners) and the
// performance window (a performance viewer fed once a clock tick with the main loop's turns since the last).
#pragma once
#include <cstdint>

#include "frames/stdwindow.h"
#include "gadgets/scroller.h"

using namespace kavro;

namespace kavro {
class TLift;
class TPerfViewer;
}  // namespace kavro

// The text view's lines: "  17  Lifts and scrollers ..." with the number in white and the words in greys.
class TGalleryText : public TTextScroller {
public:
    static constexpr int16_t Lines = 2000;
    static constexpr int16_t Columns = 72;

    TGalleryText(const TRect& rect, TLift* hLift, TLift* vLift);
    const char* GetLine(int16_t n) override;
    const uint8_t* GetColors(int16_t n) override;

    // The first and last line numbers (from 1) wholly or partly in view.
    void VisibleLines(int& firstLine, int& lastLine);

private:
    char text[Columns + 1];
    uint8_t colours[Columns];
};

class TTextViewWindow : public TStdWindow {
public:
    TTextViewWindow();
    TGalleryText* View() { return view; }

private:
    TGalleryText* view = nullptr;  // a child
};

class TPerfWindow : public TStdWindow {
public:
    TPerfWindow();
    // On each clock tick, the main loop's turns since the last one become the newest sample.
    int16_t HandleEvent(TEvent& event) override;
    TPerfViewer* Viewer() { return viewer; }
    // Samples taken, and the newest one.
    long SampleCount() const { return samplesTaken; }
    long LastSample() const { return lastSample; }

private:
    TPerfViewer* viewer = nullptr;  // a child
    long turnsAtLastTick = -1;
    long samplesTaken = 0;
    long lastSample = 0;
};

// Turns of the gallery's main loop since it started; its GetEvent counts them.
extern long GalleryLoopTurns;
