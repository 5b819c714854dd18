#include "views.h"

#include <cstdio>
#include <cstring>

#include "frames/iframe.h"
#include "gadgets/lift.h"
#include "graphics/colors.h"
#include "tools/perfviewer.h"

using namespace kavro;

long GalleryLoopTurns = 0;

namespace {

const char* const Words[] = {"lifts",  "scrollers", "thumbs", "arrows",  "pages",  "cells",
                             "lines",  "frames",    "bars",   "pixels",  "windows", "corners"};
const int WordCount = int(sizeof Words / sizeof Words[0]);

// A colour byte that names no library colour: the character keeps the colour before it.
const uint8_t KeepColour = 7;

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The text

TGalleryText::TGalleryText(const TRect& rect, TLift* hLift_, TLift* vLift_) : TTextScroller(rect, hLift_, vLift_) {
    // One arrow press moves one line or one column.
    stepX = cellWidth;
    stepY = cellHeight;
    SetSize(Columns, Lines, 1);
}

const char* TGalleryText::GetLine(int16_t n) {
    if (n < 0 || n >= Lines) return nullptr;
    int at = std::snprintf(text, sizeof text, "%5d |", int(n) + 1);
    std::memset(colours, lcWhite, size_t(at));
    colours[at - 1] = lcDarkGrey;
    // Lines of different lengths, so that the blanking right of the text shows.
    const int words = 2 + (n * 7) % 10;
    for (int i = 0; i < words && at < Columns; ++i) {
        const char* word = Words[(n * 3 + i * 5) % WordCount];
        const int room = Columns - at;
        const int written = std::snprintf(text + at, size_t(room + 1), " %s", word);
        const int length = written < room ? written : room;
        colours[at] = KeepColour;
        std::memset(colours + at + 1, i % 2 ? lcMidGrey : lcLightGrey, size_t(length > 1 ? length - 1 : 0));
        at += length;
    }
    return text;
}

const uint8_t* TGalleryText::GetColors(int16_t n) { return GetLine(n) ? colours : nullptr; }

void TGalleryText::VisibleLines(int& firstLine, int& lastLine) {
    firstLine = scrollY / cellHeight + 1;
    lastLine = (scrollY + RectHeight(bounds) - 1) / cellHeight + 1;
    if (lastLine > Lines) lastLine = Lines;
}

// ---------------------------------------------------------------------------------------------------------------
// The windows

TTextViewWindow::TTextViewWindow() : TStdWindow(120, 30, 400, 320, "Text view", wfCorners | wfCloseBox) {
    // The frame first: it narrows the client rectangle by its border; then each lift takes its strip off
    // what is left, and the text gets the rest.
    Add(new TWindowIFrame(client));
    TLift* across = new TLift(client, 1);
    Add(across);
    TLift* down = new TLift(client, 0);
    Add(down);
    view = new TGalleryText(client, across, down);
    Add(view);
    minSize = TPoint(120, 110);
}

TPerfWindow::TPerfWindow() : TStdWindow(485, 355, 150, 120, "Performance", wfCloseBox) {
    Add(new TWindowIFrame(client));
    viewer = new TPerfViewer(client);
    Add(viewer);
}

int16_t TPerfWindow::HandleEvent(TEvent& event) {
    if (TStdWindow::HandleEvent(event)) return 1;
    if (event.type == evClock) {
        // The first tick only starts the count: the turns before it belong to no whole second.
        if (turnsAtLastTick >= 0) {
            lastSample = GalleryLoopTurns - turnsAtLastTick;
            viewer->AddSample(int32_t(lastSample));
            ++samplesTaken;
        }
        turnsAtLastTick = GalleryLoopTurns;
    }
    return 0;
}
