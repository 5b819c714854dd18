// Contexts, clipping, the drawing primitives and the palette.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "kit/kit_internal.h"

namespace kavro {

// A function-local static, built on the first call, so code that runs during static initialisation
// can use it too. Each call returns the same object, which holds the current context, screen,
// palette and cursor.
KitState& Kit() {
    static KitState state;
    return state;
}

namespace {

// A null current context stands for the screen. The result is still null while there is no screen
// either, so the drawing functions check it before use.
GrContext* Target() {
    KitState& k = Kit();
    return k.current ? k.current : k.screen.get();
}

// A primitive drew on c over the box (corners in order, not yet clipped): on the screen, what of it lies
// inside the clip box is what changed.
inline void Touch(const GrContext* c, int x1, int y1, int x2, int y2) {
    // Only the screen keeps track of changed areas. A primitive passes its full extent, and the
    // cut to the clip box happens here, so callers need not clip first.
    if (!c->isScreen) return;
    KitMarkScreenBox(std::max(x1, c->cx1), std::max(y1, c->cy1), std::min(x2, c->cx2), std::min(y2, c->cy2));
}

inline bool InClip(const GrContext* c, int x, int y) {
    return x >= c->cx1 && x <= c->cx2 && y >= c->cy1 && y <= c->cy2;
}

// A colour argument carries an operation as well as a value. The mask leaves only the value, so
// the operation has to be read from the unmasked colour with GrColorMode.
inline GrColor ValueOf(GrColor c) { return c & Kit().valueMask; }

void PutPixel(GrContext* c, int x, int y, GrColor col) {
    if (!InClip(c, x, y)) return;
    // Rows lie one after another, width pixels each. InClip has passed by now, and GrSetClipBox
    // keeps the clip box inside the context, so the index stays within the pixels.
    const size_t at = static_cast<size_t>(y) * c->width + x;
    KitWithPixels(c, [&](auto* p) { KitApply(p + at, ValueOf(col), GrColorMode(col), Kit().valueMask); });
}

}  // namespace

// Horizontal run x1..x2 (x1 <= x2) on row y, clipped.
void KitSpan(GrContext* c, int x1, int x2, int y, GrColor col) {
    // Clips but does not mark the screen as changed: the caller does that with Touch.
    if (y < c->cy1 || y > c->cy2) return;
    x1 = std::max(x1, c->cx1);
    x2 = std::min(x2, c->cx2);
    if (x1 > x2) return;
    // Value, operation and mask are the same for the whole run, so they are worked out once.
    const GrColor mask = Kit().valueMask, v = col & mask, op = GrColorMode(col);
    const int n = x2 - x1 + 1;
    KitWithPixels(c, [&](auto* base) {
        auto* p = base + static_cast<size_t>(y) * c->width + x1;
        if (op == GrWRITE) {
            // The cast narrows the value to the pixel type, which is a byte in a narrow context.
            std::fill(p, p + n, static_cast<std::remove_reference_t<decltype(*p)>>(v));
        } else {
            for (int i = 0; i < n; ++i) KitApply(p + i, v, op, mask);
        }
    });
}

namespace {

// Needs y1 <= y2, as a reversed or fully clipped run leaves the loop nothing to do. Like KitSpan,
// it leaves marking the change to the caller.
void ColumnRun(GrContext* c, int x, int y1, int y2, GrColor col) {
    if (x < c->cx1 || x > c->cx2) return;
    y1 = std::max(y1, c->cy1);
    y2 = std::min(y2, c->cy2);
    const GrColor v = ValueOf(col), op = GrColorMode(col), mask = Kit().valueMask;
    KitWithPixels(c, [&](auto* base) {
        for (int y = y1; y <= y2; ++y) KitApply(base + static_cast<size_t>(y) * c->width + x, v, op, mask);
    });
}

}  // namespace

// ------------------------------------------------------------------------------------------------ contexts

GrContext* GrCreateContext(int w, int h, void* /*memory*/, GrContext* /*where*/) {
    return KitCreateContext(w, h, false);
}

GrContext* KitCreateContext(int w, int h, bool narrow) {
    // The limit bounds the memory: 16384 x 16384 is 268,435,456 pixels, or 1 GiB at 32 bits each.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
    auto* c = new (std::nothrow) GrContext;
    if (!c) return nullptr;
    c->narrow = narrow;
    // The vectors report lack of memory by throwing. It is turned into a null result here, so
    // callers have one kind of failure to check, and the half-made context is freed.
    try {
        if (narrow) c->bytes.assign(static_cast<size_t>(w) * h, 0);
        else c->pixels.assign(static_cast<size_t>(w) * h, 0);
    } catch (const std::bad_alloc&) {
        delete c;
        return nullptr;
    }
    c->width = w;
    c->height = h;
    c->cx2 = w - 1;
    c->cy2 = h - 1;
    return c;
}

void GrDestroyContext(GrContext* ctx) {
    // The screen is owned by the kit state, so it is not deleted through this call.
    if (!ctx || ctx->isScreen) return;
    KitState& k = Kit();
    // Without this the next drawing call would write through a dangling pointer; null sends it to
    // the screen instead.
    if (k.current == ctx) k.current = nullptr;
    delete ctx;
}

// Keeps the pointer, not a copy, so the context must outlive its selection. Null selects the
// screen.
void GrSetContext(const GrContext* ctx) { Kit().current = const_cast<GrContext*>(ctx); }

GrContext* GrCurrentContext() { return Target(); }
GrContext* GrScreenContext() { return Kit().screen.get(); }

int GrContextWidth(const GrContext* ctx) {
    if (!ctx) ctx = Kit().screen.get();
    return ctx ? ctx->width : 0;
}

int GrContextHeight(const GrContext* ctx) {
    if (!ctx) ctx = Kit().screen.get();
    return ctx ? ctx->height : 0;
}

int GrSizeX() { return Kit().screen ? Kit().screen->width : 0; }
int GrSizeY() { return Kit().screen ? Kit().screen->height : 0; }
// Gives -1 while there is no screen, as does GrMaxY.
int GrMaxX() { return GrSizeX() - 1; }
int GrMaxY() { return GrSizeY() - 1; }

void GrSetClipBox(int x1, int y1, int x2, int y2) {
    GrContext* c = Target();
    if (!c) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Cutting to the context keeps the primitives inside its pixels. A box wholly outside ends up
    // crossed and lets nothing through: with width 100, 120..150 becomes 120..99.
    c->cx1 = std::max(x1, 0);
    c->cy1 = std::max(y1, 0);
    c->cx2 = std::min(x2, c->width - 1);
    c->cy2 = std::min(y2, c->height - 1);
}

void GrGetClipBox(int* x1, int* y1, int* x2, int* y2) {
    GrContext* c = Target();
    // Without a context the caller gets an empty box, 0..-1 both ways.
    int a = 0, b = 0, d = -1, e = -1;
    if (c) {
        a = c->cx1;
        b = c->cy1;
        d = c->cx2;
        e = c->cy2;
    }
    if (x1) *x1 = a;
    if (y1) *y1 = b;
    if (x2) *x2 = d;
    if (y2) *y2 = e;
}

void GrResetClipBox() {
    GrContext* c = Target();
    if (c) GrSetClipBox(0, 0, c->width - 1, c->height - 1);
}

// ------------------------------------------------------------------------------------------------ drawing

void GrClearContext(GrColor col) {
    GrContext* c = Target();
    if (!c) return;
    const GrColor v = ValueOf(col), op = GrColorMode(col), mask = Kit().valueMask;
    const size_t n = static_cast<size_t>(c->width) * c->height;
    KitWithPixels(c, [&](auto* p) {
        if (op == GrWRITE) {
            std::fill(p, p + n, static_cast<std::remove_reference_t<decltype(*p)>>(v));
        } else {
            for (size_t i = 0; i < n; ++i) KitApply(p + i, v, op, mask);
        }
    });
    // The clear ignores the clip box, so the whole screen is marked directly; Touch would cut the
    // mark to the clip box.
    if (c->isScreen) KitMarkScreenBox(0, 0, c->width - 1, c->height - 1);
}

void GrPlot(int x, int y, GrColor col) {
    GrContext* c = Target();
    if (!c) return;
    PutPixel(c, x, y, col);
    Touch(c, x, y, x, y);
}

GrColor GrPixel(int x, int y) {
    GrContext* c = Target();
    // Reading is bounded by the context and not by its clip box, so clipped-off pixels can still
    // be read.
    if (!c || x < 0 || y < 0 || x >= c->width || y >= c->height) return GrNOCOLOR;
    return c->At(static_cast<size_t>(y) * c->width + x);
}

void GrHLine(int x1, int x2, int y, GrColor col) {
    GrContext* c = Target();
    if (!c) return;
    if (x1 > x2) std::swap(x1, x2);
    KitSpan(c, x1, x2, y, col);
    Touch(c, x1, y, x2, y);
}

void GrVLine(int x, int y1, int y2, GrColor col) {
    GrContext* c = Target();
    if (!c) return;
    if (y1 > y2) std::swap(y1, y2);
    ColumnRun(c, x, y1, y2, col);
    Touch(c, x, y1, x, y2);
}

void GrLine(int x1, int y1, int x2, int y2, GrColor col) {
    GrContext* c = Target();
    if (!c) return;
    // Bresenham: every pixel of the line exactly once, so XOR lines undo themselves.
    long dx = std::labs(static_cast<long>(x2) - x1), dy = -std::labs(static_cast<long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // Both tests below use the error as it was before either step. From (0,0) to (3,1), dx = 3, dy
    // = -1 and err starts at 2; the pixels are (0,0), (1,0), (2,1), (3,1).
    long err = dx + dy;
    int x = x1, y = y1;
    for (;;) {
        // Each pixel is clipped on its own while the walk covers the full line, so clipping never
        // shifts the pixels that remain.
        PutPixel(c, x, y, col);
        if (x == x2 && y == y2) break;
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    Touch(c, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void GrBox(int x1, int y1, int x2, int y2, GrColor col) {
    GrContext* c = Target();
    if (!c) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    KitSpan(c, x1, x2, y1, col);
    if (y2 != y1) KitSpan(c, x1, x2, y2, col);
    // The corners belong to the horizontal edges, so the columns take only the rows between. With
    // XOR a pixel drawn twice would vanish. A box 0,0 to 2,2 gets 6 pixels from its rows and 2
    // from its columns.
    if (y2 - y1 >= 2) {
        ColumnRun(c, x1, y1 + 1, y2 - 1, col);
        if (x2 != x1) ColumnRun(c, x2, y1 + 1, y2 - 1, col);
    }
    // Four edges rather than the whole box: an outline changes only them.
    Touch(c, x1, y1, x2, y1);
    Touch(c, x1, y2, x2, y2);
    if (y2 - y1 >= 2) {
        Touch(c, x1, y1 + 1, x1, y2 - 1);
        Touch(c, x2, y1 + 1, x2, y2 - 1);
    }
}

void GrFilledBox(int x1, int y1, int x2, int y2, GrColor col) {
    GrContext* c = Target();
    if (!c) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Touch(c, x1, y1, x2, y2);
    y1 = std::max(y1, c->cy1);
    y2 = std::min(y2, c->cy2);
    if (GrColorMode(col) == GrWRITE && y1 <= y2) {
        // Fill one row, then copy it: memcpy beats a store loop on every row.
        KitSpan(c, x1, x2, y1, col);
        // KitSpan clipped its own copies of the ends. The same cut is needed here, so that the
        // copying starts at the first pixel it filled.
        x1 = std::max(x1, c->cx1);
        x2 = std::min(x2, c->cx2);
        if (x1 <= x2) {
            KitWithPixels(c, [&](auto* base) {
                const auto* first = base + static_cast<size_t>(y1) * c->width + x1;
                const size_t bytes = static_cast<size_t>(x2 - x1 + 1) * sizeof(*first);
                for (int y = y1 + 1; y <= y2; ++y) std::memcpy(base + static_cast<size_t>(y) * c->width + x1, first, bytes);
            });
        }
    } else {
        // Other operations depend on what each pixel already holds, so no row can be copied from
        // another.
        for (int y = y1; y <= y2; ++y) KitSpan(c, x1, x2, y, col);
    }
}

void GrBitBlt(GrContext* dst, int x, int y, const GrContext* src, int x1, int y1, int x2, int y2, GrColor op) {
    KitState& k = Kit();
    // Null means the screen here, not the current context.
    if (!dst) dst = k.screen.get();
    if (!src) src = k.screen.get();
    if (!dst || !src) return;
    constexpr int kFar = 1 << 24;  // beyond any context: keeps the clipping arithmetic from overflowing
    for (int v : {x, y, x1, y1, x2, y2})
        if (v < -kFar || v > kFar) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Cut the source rectangle to the source context, moving the destination with it.
    if (x1 < 0) { x -= x1; x1 = 0; }
    if (y1 < 0) { y -= y1; y1 = 0; }
    x2 = std::min(x2, src->width - 1);
    y2 = std::min(y2, src->height - 1);
    // Then to the destination's clip box.
    if (x < dst->cx1) { x1 += dst->cx1 - x; x = dst->cx1; }
    if (y < dst->cy1) { y1 += dst->cy1 - y; y = dst->cy1; }
    // Limits the width to what fits right of x. With x = 90, a clip edge of 99 and source columns
    // 10..40, x2 becomes 19: ten pixels, landing on 90..99.
    x2 = std::min(x2, x1 + (dst->cx2 - x));
    y2 = std::min(y2, y1 + (dst->cy2 - y));
    if (x1 > x2 || y1 > y2) return;
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    const GrColor mode = GrColorMode(op), mask = k.valueMask;
    // A copy within one context may overlap: take rows in the order that reads each source row before it is
    // overwritten, and move each row with memmove. Between a narrow screen and a context of 32-bit pixels
    // each value is carried over (to a byte: masked to the mode, as it would be shown).
    const bool same = (src == dst);
    // True starts with the top row. Copying rows 0..9 to 1..10 within one context gives false, so
    // row 9 is moved before row 8 lands on it.
    const bool upward = !same || y <= y1;
    KitWithPixels(dst, [&](auto* dbase) {
        KitWithPixels(src, [&](const auto* sbase) {
            using D = std::remove_reference_t<decltype(*dbase)>;
            using S = std::remove_cv_t<std::remove_reference_t<decltype(*sbase)>>;
            for (int i = 0; i < h; ++i) {
                const int row = upward ? i : h - 1 - i;
                const S* s = sbase + static_cast<size_t>(y1 + row) * src->width + x1;
                D* d = dbase + static_cast<size_t>(y + row) * dst->width + x;
                if (mode == GrWRITE) {
                    // Only equal pixel types can be moved as bytes. Differing types mean two
                    // separate contexts, so the plain loops need not mind overlap.
                    if constexpr (std::is_same_v<D, S>)
                        std::memmove(d, s, static_cast<size_t>(w) * sizeof(D));
                    else if constexpr (sizeof(D) < sizeof(S))
                        for (int j = 0; j < w; ++j) d[j] = static_cast<D>(s[j] & mask);
                    else
                        for (int j = 0; j < w; ++j) d[j] = s[j];
                } else if (!same || static_cast<const void*>(d) <= static_cast<const void*>(s)) {
                    for (int j = 0; j < w; ++j) KitApply(d + j, s[j] & mask, mode, mask);
                } else {
                    // The destination lies further on in the same context, so the row runs from
                    // its right end. Moving columns 0..3 to 1..4 reads column 3 before column 2 is
                    // combined into it.
                    for (int j = w - 1; j >= 0; --j) KitApply(d + j, s[j] & mask, mode, mask);
                }
            }
        });
    });
    Touch(dst, x, y, x + w - 1, y + h - 1);
}

// ------------------------------------------------------------------------------------------------ colours

long GrNumColors() { return Kit().numColors; }

long GrNumFreeColors() {
    KitState& k = Kit();
    if (!k.Paletted()) return 0;
    long n = 0;
    for (long i = 0; i < k.numColors; ++i) n += k.cellUsed[i] ? 0 : 1;
    return n;
}

// Hands out the lowest free cell. GrNOCOLOR means that all are taken or that the mode has no
// palette.
GrColor GrAllocCell() {
    KitState& k = Kit();
    if (!k.Paletted()) return GrNOCOLOR;
    for (long i = 0; i < k.numColors; ++i) {
        if (!k.cellUsed[i]) {
            k.cellUsed[i] = true;
            return static_cast<GrColor>(i);
        }
    }
    return GrNOCOLOR;
}

void GrFreeColor(GrColor c) {
    KitState& k = Kit();
    const GrColor v = GrColorValue(c);
    // Only the reservation is dropped; the palette entry keeps its colour.
    if (k.Paletted() && v < static_cast<GrColor>(k.numColors)) k.cellUsed[v] = false;
}

GrColor GrAllocColor(int r, int g, int b) {
    KitState& k = Kit();
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    // Without a palette the colour is its own value: 255, 128, 0 gives 0xFF8000.
    if (!k.Paletted())
        return (static_cast<GrColor>(r) << 16) | (static_cast<GrColor>(g) << 8) | static_cast<GrColor>(b);
    long best = 0, bestDist = -1;
    for (long i = 0; i < k.numColors; ++i) {
        const RGB8& p = k.palette[i];
        const long dr = p.r - r, dg = p.g - g, db = p.b - b;
        const long d = dr * dr + dg * dg + db * db;
        // The nearest entry by squared RGB distance wins, and the lowest index on a tie. Free
        // cells are compared too, and the chosen one is not reserved.
        if (bestDist < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return static_cast<GrColor>(best);
}

void GrSetColor(GrColor entry, int r, int g, int b) {
    KitState& k = Kit();
    if (!k.Paletted()) return;
    const GrColor e = GrColorValue(entry);
    if (e >= static_cast<GrColor>(k.numColors)) return;
    k.palette[e] = RGB8{static_cast<uint8_t>(std::clamp(r, 0, 255)), static_cast<uint8_t>(std::clamp(g, 0, 255)),
                        static_cast<uint8_t>(std::clamp(b, 0, 255))};
    KitPaletteChanged(int(e), int(e));
    k.screenChanged = true;  // drawn pixels show the new colour
    // Pixels hold palette indexes, and nothing records where an entry is used, so no smaller area
    // can be named.
    k.composeAll = true;
}

RGB8 KitValueToRGB(GrColor v) {
    KitState& k = Kit();
    // The index is masked, not checked. This reaches the full palette only if numColors is a power
    // of two: with 256, the mask is 255.
    if (k.Paletted()) return k.palette[v & (k.numColors - 1)];
    return RGB8{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

void GrQueryColor(GrColor c, int* r, int* g, int* b) {
    // The mask comes first, so the answer is the colour the mode would show for this value.
    const RGB8 p = KitValueToRGB(GrColorValue(c) & Kit().valueMask);
    if (r) *r = p.r;
    if (g) *g = p.g;
    if (b) *b = p.b;
}

}  // namespace kavro
