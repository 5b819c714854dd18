#include "gadgets/scroller.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/atom.h"
#include "core/errors.h"
#include "core/utils.h"
#include "graphics/colors.h"
#include "graphics/drawstate.h"
#include "graphics/fonts.h"
#include "gadgets/lift.h"
#include "kit/kit.h"
#include "mechanism/screenzone.h"
#include "windows/desktop.h"
#include "windows/visible.h"

namespace kavro {

KAVRO_CLASS(TScroller);
KAVRO_CLASS(TTextScroller);

namespace {

// Pixels as whole units, rounded down or up, within 0 and the 16-bit end.
int16_t ToUnits(int32_t pixels, int16_t unit, bool roundUp) {
    if (pixels < 0) pixels = 0;
    return int16_t(std::clamp<int32_t>(roundUp ? (pixels + unit - 1) / unit : pixels / unit, 0, INT16_MAX));
}

// Hands one axis to its lift: the world, the window of what is shown (in units) and the step. The window
// keeps its length: one that would pass the 16-bit end is moved back rather than cut.
void KeepLift(TLift* lift, int32_t world, int32_t position, int32_t size, int16_t unit, int16_t step,
              int16_t wheelStep) {
    const int32_t shown = unit > 1 ? std::max(size / unit, int32_t(1)) : size;
    int32_t first = position, last = position + shown - 1;
    if (last > INT16_MAX) {
        first -= last - INT16_MAX;
        last = INT16_MAX;
    }
    lift->SetRange(0, Clamp16(world - 1), 0);
    lift->SetWindow(Clamp16(first), Clamp16(last), 1);
    lift->SetStep(unit > 1 ? std::max(int16_t(step / unit), int16_t(1)) : step);
    lift->SetWheelStep(unit > 1 ? std::max(int16_t(wheelStep / unit), int16_t(1)) : wheelStep);
}

// Lines (or columns) of text one notch of the wheel scrolls.
constexpr int16_t WheelLines = 3;

int64_t Area(const TRect& r) { return IsEmpty(r) ? 0 : int64_t(RectWidth(r)) * RectHeight(r); }

// Whether the region's rectangles (disjoint, as every zone's are) cover the whole rectangle.
bool Covers(TScreenZone* region, const TRect& r) {
    if (!region) return false;
    int64_t covered = 0;
    for (TScreenZone* node = First(region); node; node = kavro::Next(node)) covered += Area(Intersection(node->rect, r));
    return covered == Area(r);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Scroller

void TScroller::InitScroller() {
    hLift = nullptr;
    vLift = nullptr;
    worldWidth = worldHeight = 100;
    scrollX = scrollY = 0;
    stepX = stepY = 5;
    unitX = unitY = 1;
    options = uint16_t(options | gfGrowRight | gfGrowBottom);
}

TScroller::TScroller() : TZone() { InitScroller(); }

TScroller::TScroller(int16_t x, int16_t y, int16_t width, int16_t height, int16_t worldWidth_,
                     int16_t worldHeight_, TLift* hLift_, TLift* vLift_)
    : TZone(x, y, width, height) {
    InitScroller();
    hLift = hLift_;
    vLift = vLift_;
    worldWidth = worldWidth_;
    worldHeight = worldHeight_;
    // The target is set before Resized refreshes the lifts, so their notifications already name
    // this scroller.
    if (hLift) hLift->SetTarget(this);
    if (vLift) vLift->SetTarget(this);
    // Inside a constructor this call runs TScroller's own version, even while a derived object is
    // being built.
    Resized();
}

TScroller::TScroller(const TRect& rect, int16_t worldWidth_, int16_t worldHeight_, TLift* hLift_, TLift* vLift_)
    : TScroller(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), worldWidth_,
                worldHeight_, hLift_, vLift_) {}

TScroller::~TScroller() {}

TAtom* TScroller::Build() { return new TScroller(); }

void TScroller::Resized() {
    if (hLift) KeepLift(hLift, worldWidth, scrollX, RectWidth(bounds), unitX, stepX, WheelPixels(true));
    if (vLift) KeepLift(vLift, worldHeight, scrollY, RectHeight(bounds), unitY, stepY, WheelPixels(false));
}

int16_t TScroller::WheelPixels(bool horizontalAxis) const { return horizontalAxis ? stepX : stepY; }

int16_t TScroller::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    if (event.type == evWheel) {
        // The lift is the authority on the position: it moves, and its notification scrolls this view.
        if (!GetState(sfMouseIn)) return 0;
        TLift* lift = event.byteArg == whHorizontal ? static_cast<TLift*>(hLift) : static_cast<TLift*>(vLift);
        return lift ? lift->Wheel(event.longArg) : 0;
    }
    if (event.type != evCommand) return 0;
    if (event.command != cmLiftMovedH && event.command != cmLiftMovedV) return 0;
    if (event.object != static_cast<void*>(this)) return 0;
    return ScrollTo(event.command == cmLiftMovedH);
}

bool TScroller::ShowsWhole() {
    const TRect r(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
    // All of it shows, as drawing outside the paint pass sees it (windows/visible.h)...
    TScreenZone shown;
    VisibleRegion(this, r, &shown);
    if (!Covers(&shown, r)) return false;
    // ...its corner is on the screen where the desktop's coordinates are the screen's, and none of it is
    // damaged and not yet repainted.
    TPoint at = bounds.a;
    MakeGlobal(bounds.a, at);
    const TRect screen = r + at;
    if (!Desktop || !Desktop->damage) return false;
    if (screen.a.x < 0 || screen.a.y < 0 || screen.b.x > GrMaxX() || screen.b.y > GrMaxY()) return false;
    for (TScreenZone* node = First(Desktop->damage); node; node = kavro::Next(node))
        if (!IsEmpty(Intersection(node->rect, screen))) return false;
    return true;
}

int16_t TScroller::ScrollTo(bool horizontalAxis) {
    TLift* lift = horizontalAxis ? hLift : vLift;
    if (!lift) return 1;
    int16_t first = 0, last = 0;
    lift->GetWindow(first, last);
    int16_t& position = horizontalAxis ? scrollX : scrollY;
    const int32_t old = position;
    position = first;
    // In pixels; > 0: the picture moves left (or up).
    const int32_t shift = (int32_t(position) - old) * (horizontalAxis ? unitX : unitY);
    if (shift != 0) {
        const int32_t w = RectWidth(bounds), h = RectHeight(bounds);
        const int32_t size = horizontalAxis ? w : h;
        const int32_t keep = size - (shift > 0 ? shift : -shift);
        // The screen holds the picture only where the scroller shows and nothing waits to be repainted;
        // anywhere else a copy would move another window's pixels or stale ones: repaint it whole then.
        if (keep > 0 && ShowsWhole()) {
            TDrawScope draw(this);
            GrSetContext(nullptr);
            draw.ClipTo(TRect(0, 0, int16_t(w - 1), int16_t(h - 1)));
            const int ox = origin.x, oy = origin.y;
            const int s = shift > 0 ? int(shift) : int(-shift);
            if (horizontalAxis) {
                if (shift > 0) {
                    GrBitBlt(nullptr, ox, oy, nullptr, ox + s, oy, ox + w - 1, oy + h - 1, GrWRITE);
                    InvalidateRect(int16_t(keep), 0, int16_t(w - 1), int16_t(h - 1));
                } else {
                    GrBitBlt(nullptr, ox + s, oy, nullptr, ox, oy, ox + keep - 1, oy + h - 1, GrWRITE);
                    InvalidateRect(0, 0, int16_t(s - 1), int16_t(h - 1));
                }
            } else {
                if (shift > 0) {
                    GrBitBlt(nullptr, ox, oy, nullptr, ox, oy + s, ox + w - 1, oy + h - 1, GrWRITE);
                    InvalidateRect(0, int16_t(keep), int16_t(w - 1), int16_t(h - 1));
                } else {
                    GrBitBlt(nullptr, ox, oy + s, nullptr, ox, oy, ox + w - 1, oy + keep - 1, GrWRITE);
                    InvalidateRect(0, 0, int16_t(w - 1), int16_t(s - 1));
                }
            }
        } else {
            InvalidateAll();
        }
    }
    Update();
    return 1;
}

void TScroller::Draw(const TRect&) {
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    SetColour(lcBlack);
    FilledBox(0, 0, int16_t(w - 1), int16_t(h - 1));
    SetColour(lcLightGrey);
    // Two 16-bit numbers take at most 6 characters each, so the longest line needs 30 bytes with
    // its terminator.
    char line[64];
    std::snprintf(line, sizeof line, "Wide Size.. : (%3d-%3d)", int(worldWidth), int(worldHeight));
    DrawText(10, 10, line, FixedFont);
    std::snprintf(line, sizeof line, "Real Size.. : (%3d-%3d)", int(w), int(h));
    DrawText(10, 30, line, FixedFont);
    std::snprintf(line, sizeof line, "Pos........ : (%3d-%3d)", int(scrollX), int(scrollY));
    DrawText(10, 50, line, FixedFont);
}

// ---------------------------------------------------------------------------------------------------------------
// Text scroller

void TTextScroller::InitTextScroller() {
    lineCount = columnCount = 0;
    lineCache = nullptr;
    colorCache = nullptr;
    cacheFirst = 0;
    cacheLast = -1;
    cacheCount = 0;
    MeasureCells();
}

// A fixed font with no size (or none at all) would give empty cells, which everything here divides by.
void TTextScroller::MeasureCells() {
    int32_t w = FixedFont ? FixedFont->TextWidth("W") : 0;
    int32_t h = FixedFont ? FixedFont->TextHeight("W") : 0;
    cellWidth = int16_t(w < 1 ? 1 : w);
    cellHeight = int16_t(h < 1 ? 1 : h);
}

TTextScroller::TTextScroller() : TScroller() { InitTextScroller(); }

TTextScroller::TTextScroller(int16_t x, int16_t y, int16_t width, int16_t height, TLift* hLift_, TLift* vLift_)
    : TScroller(x, y, width, height, 100, 100, hLift_, vLift_) {
    InitTextScroller();
    // Replaces the 100 by 100 world given to the base: with cells of 8 by 16 it becomes 640 by
    // 800. The cache filled here holds this class's default lines even while a derived object is
    // being built, until the next refill.
    SetSize(80, 50, 1);
}

TTextScroller::TTextScroller(const TRect& rect, TLift* hLift_, TLift* vLift_)
    : TTextScroller(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), hLift_, vLift_) {}

TTextScroller::~TTextScroller() { FreeCache(); }

TAtom* TTextScroller::Build() { return new TTextScroller(); }

int16_t TTextScroller::WheelPixels(bool horizontalAxis) const {
    return Clamp16(int32_t(WheelLines) * (horizontalAxis ? cellWidth : cellHeight));
}

void TTextScroller::FreeCache() {
    // The rows go before the arrays that hold their pointers. Either array may be missing, so each
    // is tested.
    for (int16_t i = 0; i < cacheCount; ++i) {
        if (lineCache) FreeAndNull(lineCache[i]);
        if (colorCache) FreeAndNull(colorCache[i]);
    }
    FreeAndNull(lineCache);
    FreeAndNull(colorCache);
    cacheCount = 0;
    cacheLast = int16_t(cacheFirst - 1);
}

void TTextScroller::RefillCache() {
    FreeCache();
    const int32_t h = RectHeight(bounds);
    const int32_t firstLine = PixelY() / cellHeight;
    int32_t lastLine = (h + PixelY() - 1) / cellHeight + 1;  // one more than is visible
    if (lastLine > INT16_MAX) lastLine = INT16_MAX;
    if (lastLine < firstLine) lastLine = firstLine;
    // The count is 16-bit too: a view of 32767 one-pixel lines is cut by one.
    if (lastLine - firstLine + 1 > INT16_MAX) lastLine = firstLine + INT16_MAX - 1;
    cacheFirst = int16_t(firstLine);
    const int32_t count = lastLine - firstLine + 1;
    lineCache = static_cast<char**>(std::calloc(size_t(count), sizeof(char*)));
    colorCache = static_cast<uint8_t**>(std::calloc(size_t(count), sizeof(uint8_t*)));
    if (!lineCache || !colorCache) {
        // No room for the arrays: nothing is cached and every line is drawn empty.
        FreeAndNull(lineCache);
        FreeAndNull(colorCache);
        cacheLast = int16_t(cacheFirst - 1);
        return;
    }
    cacheLast = int16_t(lastLine);
    cacheCount = int16_t(count);
    for (int32_t i = 0; i < count; ++i) {
        const int16_t n = int16_t(firstLine + i);
        const char* text = GetLine(n);
        if (!text) continue;
        const uint8_t* colours = GetColors(n);
        const size_t length = std::strlen(text);
        lineCache[i] = static_cast<char*>(std::malloc(length + 1));
        if (!lineCache[i]) continue;  // drawn empty
        std::memcpy(lineCache[i], text, length + 1);
        if (colours && length > 0) {
            colorCache[i] = static_cast<uint8_t*>(std::malloc(length));
            if (colorCache[i]) std::memcpy(colorCache[i], colours, length);
        }
    }
}

const char* TTextScroller::GetLine(int16_t n) {
    // One buffer serves all calls, so the result lasts until the next one; RefillCache copies each
    // line at once.
    static char buffer[40];
    if (n < 0 || n >= lineCount) return nullptr;
    // Lines count from 0 but are shown from 1. The hex escape ends at the percent sign; a hex
    // digit placed there would become part of it.
    std::snprintf(buffer, sizeof buffer, "Default text. Line n\xF8%d", int(n) + 1);
    return buffer;
}

const uint8_t* TTextScroller::GetColors(int16_t) { return nullptr; }

void TTextScroller::SetSize(int16_t columns, int16_t lines, int16_t refresh) {
    lineCount = lines;
    columnCount = columns;
    // Computed wide: a 16-bit product would wrap past 32767 / cellHeight lines. A world that does not fit
    // the lifts' 16 bits in pixels is counted in cells; the position is taken into the new unit.
    auto axis = [](int16_t cells, int16_t cell, int16_t& unit, int16_t& world, int16_t& position) {
        const int32_t pixels = std::max(int32_t(cells), int32_t(0)) * cell;
        const int16_t wanted = pixels > ScrollerWorldMax ? cell : int16_t(1);
        if (wanted != unit) position = ToUnits(int32_t(position) * unit, wanted, false);
        unit = wanted;
        world = int16_t(std::clamp<int32_t>(wanted == 1 ? pixels : cells, 0, ScrollerWorldMax));
    };
    axis(columns, cellWidth, unitX, worldWidth, scrollX);
    axis(lines, cellHeight, unitY, worldHeight, scrollY);
    RefillCache();
    if (refresh) Resized();
}

void TTextScroller::ShowCell(int16_t column, int16_t line, int16_t refresh) {
    const int32_t w = RectWidth(bounds), h = RectHeight(bounds);
    const int32_t px = PixelX(), py = PixelY();
    const int32_t firstCol = px / cellWidth, lastCol = (w + px - 1) / cellWidth;
    const int32_t firstLine = py / cellHeight, lastLine = (h + py - 1) / cellHeight;
    // At the right or bottom edge by whole units: rounded up, so that the cell is in view whole.
    if (column <= firstCol)
        scrollX = ToUnits(int32_t(column) * cellWidth, unitX, false);
    else if (column > lastCol)
        scrollX = ToUnits((int32_t(column) + 1) * cellWidth - w, unitX, true);
    if (line <= firstLine)
        scrollY = ToUnits(int32_t(line) * cellHeight, unitY, false);
    else if (line > lastLine)
        scrollY = ToUnits((int32_t(line) + 1) * cellHeight - h, unitY, true);
    if (refresh) Resized();
}

void TTextScroller::Draw(const TRect& clip) {
    const int32_t cw = cellWidth, ch = cellHeight;
    const int32_t w = RectWidth(bounds);
    const int32_t px = PixelX(), py = PixelY();
    const int32_t r0 = (py + clip.a.y) / ch, r1 = (py + clip.b.y) / ch + 1;
    const int32_t c0 = (px + clip.a.x) / cw, c1 = (px + clip.b.x) / cw;
    if (r0 < cacheFirst || r1 > cacheLast) RefillCache();
    // A row the cache does not hold (its arrays could not be had) is drawn empty.
    auto cached = [this](int32_t r, const uint8_t** colours) -> const char* {
        if (!lineCache || r < cacheFirst || r > cacheLast) return nullptr;
        const int32_t i = r - cacheFirst;
        if (i >= cacheCount) return nullptr;
        if (colours) *colours = colorCache ? colorCache[i] : nullptr;
        return lineCache[i];
    };

    if (FixedFont) {
        FixedFont->SetBackgroundIndex(lcBlack);
        for (int32_t r = r0; r <= r1; ++r) {
            const uint8_t* colours = nullptr;
            const char* text = cached(r, &colours);
            if (!text) continue;
            const int32_t length = int32_t(std::strlen(text));
            const int32_t end = c1 < length - 1 ? c1 : length - 1;
            if (c0 > end) continue;
            // A byte that names no colour keeps the one before it on the line, whichever cells this
            // piece starts at: a strip repainted after a scroll must look as the whole view would.
            SetColour(lcLightGrey);
            if (colours)
                for (int32_t k = 0; k < c0; ++k) SetColour(colours[k]);
            const int16_t y = int16_t(r * ch - py);
            for (int32_t k = c0; k <= end; ++k) {
                if (colours) SetColour(colours[k]);
                DrawChar(int16_t(k * cw - px), y, text[k], FixedFont);
            }
        }
        FixedFont->SetBackground(GrNOCOLOR);
    }
    SetColour(lcBlack);
    for (int32_t r = r0; r <= r1; ++r) {
        const char* text = cached(r, nullptr);
        int32_t x = (text && FixedFont ? FixedFont->TextWidth(text) : 0) - px;
        if (x < 0) x = 0;
        if (x < w)
            FilledBox(int16_t(x), int16_t(r * ch - py), int16_t(w - 1), int16_t((r + 1) * ch - py - 1));
    }
}

}  // namespace kavro
