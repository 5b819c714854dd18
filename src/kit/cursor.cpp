// Mouse cursors and drag outlines, drawn over the picture when it is shown (never into the framebuffer, so
// nothing has to be saved under them), and the pointer's position and limits. A device whose window system
// draws the pointer is given the cursor as pixels and shows it itself while its pointer is where the kit's is:
// then the picture leaves the cursor out and a pointer move sends no picture. The drag outline is always drawn
// here, and shots always show the cursor.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "kit/kit_internal.h"

namespace kavro {

namespace {

// Keeps the pointer, its limits and the cursor settings in the shared KitState, and paints them
// over a finished picture. The setters only change that state and mark the picture changed;
// nothing appears until a present calls KitDrawOverlay. The boxes it reports back are what the
// next present composes again to wipe the old overlay. Position changes go through KitMovePointer,
// which applies the limits.
struct CursorImpl : GrCursor {
    std::vector<unsigned char> map;  // 0 transparent, k: colours[k - 1]
    std::vector<GrColor> colours;
};

// One overlay pixel: plain colours replace, XOR inverts the shown colour by the colour's RGB.
// Only what falls in the box of the pixels is drawn.
void OverlayPixel(const KitPixels& to, int x, int y, GrColor c) {
    if (x < to.box.x1 || y < to.box.y1 || x > to.box.x2 || y > to.box.y2) return;
    KitState& k = Kit();
    const RGB8 p = KitValueToRGB(GrColorValue(c) & k.valueMask);
    const uint32_t v = (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
    uint32_t& d = to.at[(y - to.box.y1) * to.pitch + (x - to.box.x1)];
    d = (GrColorMode(c) == GrXOR) ? (d ^ v) & 0xFFFFFF : v;
}

// The box (corners in order) cut to the picture, into drawn.
void Note(KitBoxList* drawn, int w, int h, int x1, int y1, int x2, int y2) {
    // An edge wholly outside comes out reversed: x = 700 in a picture 640 wide gives 700 to 639.
    // The list skips empty boxes.
    if (drawn) drawn->Add(std::max(x1, 0), std::max(y1, 0), std::min(x2, w - 1), std::min(y2, h - 1));
}

// The outline rule of GrBox: each pixel once.
void OverlayBox(const KitPixels& to, int w, int h, int x1, int y1, int x2, int y2, GrColor c,
                KitBoxList* drawn) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Only what falls in the box of the pixels (inside the picture).
    const int cx1 = std::max(x1, to.box.x1), cx2 = std::min(x2, to.box.x2);
    for (int x = cx1; x <= cx2; ++x) {
        OverlayPixel(to, x, y1, c);
        if (y2 != y1) OverlayPixel(to, x, y2, c);
    }
    for (int y = std::max(y1 + 1, to.box.y1); y <= std::min(y2 - 1, to.box.y2); ++y) {
        OverlayPixel(to, x1, y, c);
        if (x2 != x1) OverlayPixel(to, x2, y, c);
    }
    // Its four edges, not the box: moving a large outline then costs only its edges.
    Note(drawn, w, h, x1, y1, x2, y1);
    Note(drawn, w, h, x1, y2, x2, y2);
    Note(drawn, w, h, x1, y1 + 1, x1, y2 - 1);
    Note(drawn, w, h, x2, y1 + 1, x2, y2 - 1);
}

void OverlayLine(const KitPixels& to, int w, int h, int x1, int y1, int x2, int y2, GrColor c,
                 KitBoxList* drawn) {
    Note(drawn, w, h, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        OverlayPixel(to, x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

// The cursor as the device takes it; false when it has pixels that invert what is under them, which only
// the kit can draw.
bool CursorImage(const CursorImpl& c, KitCursorImage* image) {
    KitState& k = Kit();
    image->w = c.width;
    image->h = c.height;
    image->hotX = c.hotX;
    image->hotY = c.hotY;
    image->argb.assign(c.map.size(), 0);
    const int last = static_cast<int>(c.colours.size());
    for (size_t i = 0; i < c.map.size(); ++i) {
        if (c.map[i] == 0) continue;
        const GrColor colour = c.colours[std::min(int{c.map[i]}, last) - 1];
        if (GrColorMode(colour) == GrXOR) return false;
        const RGB8 p = KitValueToRGB(GrColorValue(colour) & k.valueMask);
        image->argb[i] = 0xFF000000u | (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
    }
    return true;
}

// The cursor or whether it is shown changed: the device is given it anew before the next picture.
void CursorChanged() {
    Kit().cursorStale = true;
    KitMarkChanged();
}

}  // namespace

GrCursor* GrBuildCursor(const unsigned char* pixels, int w, int h, int hotX, int hotY, const GrColor* colours,
                        int ncolours) {
    if (!pixels || w <= 0 || h <= 0 || w > 256 || h > 256) return nullptr;
    auto* c = new (std::nothrow) CursorImpl;
    if (!c) return nullptr;
    c->width = w;
    c->height = h;
    c->hotX = hotX;
    c->hotY = hotY;
    c->x = Kit().px;
    c->y = Kit().py;
    // Pixels and colours are copied, so the caller may free its arrays. Without colours the cursor
    // is still built, but KitDrawOverlay draws nothing for it.
    c->map.assign(pixels, pixels + static_cast<size_t>(w) * h);
    if (colours && ncolours > 0) c->colours.assign(colours, colours + ncolours);
    return c;
}

void GrDestroyCursor(GrCursor* cursor) {
    if (!cursor) return;
    KitState& k = Kit();
    if (k.cursor == cursor) {
        k.cursor = nullptr;
        CursorChanged();
    }
    delete static_cast<CursorImpl*>(cursor);
}

void MouseSetCursor(GrCursor* cursor) {
    KitState& k = Kit();
    k.cursor = cursor;
    if (cursor) {
        cursor->x = k.px;
        cursor->y = k.py;
    }
    CursorChanged();
}

GrCursor* MouseGetCursor() { return Kit().cursor; }

void MouseDisplayCursor() {
    Kit().cursorShown = true;
    CursorChanged();
}

void MouseEraseCursor() {
    Kit().cursorShown = false;
    CursorChanged();
}

int MouseCursorIsDisplayed() { return Kit().cursorShown ? 1 : 0; }

void MouseSetCursorMode(int mode, int a, int b, int c, int d, GrColor colour) {
    KitState& k = Kit();
    if (mode < MouseCursorNormal || mode > MouseCursorBox) mode = MouseCursorNormal;
    k.cursorMode = mode;
    // Rubber and line modes use a and b as the fixed end, with the pointer as the other. Box mode
    // takes all four as offsets from the pointer: -8, -8, 8, 8 at (100, 60) gives (92, 52)-(108,
    // 68).
    k.ca = a;
    k.cb = b;
    k.cc = c;
    k.cd = d;
    k.cursorModeColour = colour;
    KitMarkChanged();
}

void MouseSetCursorMode(int mode, int a, int b, GrColor colour) { MouseSetCursorMode(mode, a, b, 0, 0, colour); }

void KitSyncCursor() {
    KitState& k = Kit();
    if (!k.device) {
        k.cursorByDevice = false;
        return;
    }
    const auto* c = static_cast<const CursorImpl*>(k.cursor);
    const bool drawn = k.cursorShown && c && !c->colours.empty();
    if (k.cursorStale) {
        k.cursorStale = false;
        KitCursorImage image;
        k.device->SetCursor(drawn && CursorImage(*c, &image) ? &image : nullptr);
    }
    k.cursorByDevice = drawn && k.device->CursorAt(k.px, k.py);
}

void KitDrawOverlay(const KitPixels& to, int w, int h, KitBoxList* drawn, bool picture) {
    KitState& k = Kit();
    if (drawn) drawn->Clear();
    if (!k.cursorShown) return;
    switch (k.cursorMode) {
        case MouseCursorRubber: OverlayBox(to, w, h, k.ca, k.cb, k.px, k.py, k.cursorModeColour, drawn); break;
        case MouseCursorLine: OverlayLine(to, w, h, k.ca, k.cb, k.px, k.py, k.cursorModeColour, drawn); break;
        case MouseCursorBox:
            OverlayBox(to, w, h, k.px + k.ca, k.py + k.cb, k.px + k.cc, k.py + k.cd, k.cursorModeColour, drawn);
            break;
        default: break;
    }
    const auto* c = static_cast<const CursorImpl*>(k.cursor);
    if (!picture || !c || c->colours.empty()) return;
    const int ox = k.px - c->hotX, oy = k.py - c->hotY;
    const int last = static_cast<int>(c->colours.size());
    Note(drawn, w, h, ox, oy, ox + c->width - 1, oy + c->height - 1);
    // Only the cursor's rows and columns inside the box.
    const int j1 = std::max(to.box.y1 - oy, 0), j2 = std::min(to.box.y2 - oy, c->height - 1);
    const int i1 = std::max(to.box.x1 - ox, 0), i2 = std::min(to.box.x2 - ox, c->width - 1);
    if (j1 > j2 || i1 > i2) return;
    // The cursor's colours as shown, once for all its pixels (a map byte beyond them takes the last).
    uint32_t rgb[256];
    bool xored[256];
    for (int v = 1; v < 256; ++v) {
        const GrColor colour = c->colours[std::min(v, last) - 1];
        const RGB8 p = KitValueToRGB(GrColorValue(colour) & k.valueMask);
        rgb[v] = (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
        xored[v] = GrColorMode(colour) == GrXOR;
        if (v > last) break;  // the rest are alike, and only read up to here
    }
    for (int j = j1; j <= j2; ++j) {
        const unsigned char* row = &c->map[static_cast<size_t>(j) * c->width];
        uint32_t* out = to.at + (oy + j - to.box.y1) * to.pitch + (ox - to.box.x1);
        for (int i = i1; i <= i2; ++i) {
            const int v = std::min<int>(row[i], last + 1);
            if (v == 0) continue;
            out[i] = xored[v] ? (out[i] ^ rgb[v]) & 0xFFFFFF : rgb[v];
        }
    }
}

// ------------------------------------------------------------------------------------------------ pointer

// The device's pointer moves first, so that the kit finds it where its own now is.
void MouseWarp(int x, int y) {
    KitState& k = Kit();
    x = std::clamp(x, k.lx1, std::max(k.lx1, k.lx2));
    y = std::clamp(y, k.ly1, std::max(k.ly1, k.ly2));
    if (k.device) k.device->Warp(x, y);
    KitMovePointer(x, y);
}

void MouseMoveCursor(int x, int y) { KitMovePointer(x, y); }

void MouseSetLimits(int x1, int y1, int x2, int y2) {
    KitState& k = Kit();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // At least 0, since std::clamp needs its upper bound not below the lower.
    const int mx = std::max(GrMaxX(), 0), my = std::max(GrMaxY(), 0);
    k.lx1 = std::clamp(x1, 0, mx);
    k.ly1 = std::clamp(y1, 0, my);
    k.lx2 = std::clamp(x2, 0, mx);
    k.ly2 = std::clamp(y2, 0, my);
    KitMovePointer(k.px, k.py);  // bring the pointer inside
}

void MouseGetLimits(int* x1, int* y1, int* x2, int* y2) {
    KitState& k = Kit();
    if (x1) *x1 = k.lx1;
    if (y1) *y1 = k.ly1;
    if (x2) *x2 = k.lx2;
    if (y2) *y2 = k.ly2;
}

int MousePosX() { return Kit().px; }
int MousePosY() { return Kit().py; }

// Moves the pointer inside the limits; true when it moved.
bool KitMovePointer(int x, int y) {
    KitState& k = Kit();
    x = std::clamp(x, k.lx1, std::max(k.lx1, k.lx2));
    y = std::clamp(y, k.ly1, std::max(k.ly1, k.ly2));
    const bool moved = x != k.px || y != k.py;
    k.px = x;
    k.py = y;
    if (k.cursor) {
        k.cursor->x = x;
        k.cursor->y = y;
    }
    if (k.cursorShown) {
        // A cursor the device shows follows its pointer without a picture; the picture changes when the kit
        // draws the cursor, when an outline follows the pointer, and when the one who shows it changes (the
        // device's pointer went where the limits keep the kit's from following, or came back).
        const bool byDevice = !k.cursorStale && k.device && k.device->CursorAt(x, y);
        if (moved ? !(byDevice && k.cursorByDevice) || k.cursorMode != MouseCursorNormal : byDevice != k.cursorByDevice)
            KitMarkChanged();
    }
    return moved;
}

}  // namespace kavro
