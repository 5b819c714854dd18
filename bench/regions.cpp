// Region operations: normalising a damage list and cutting windows out of the screen, beside the same
// work done by pixman's regions when it is available.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "mechanism/screenzone.h"

#ifdef KAVRO_HAVE_PIXMAN
#include <pixman.h>
#endif

using namespace kavro;

namespace {

// The same rectangles in every run: overlapping damage or windows on a 640 by 480 screen.
std::vector<TRect> Rectangles(int count, uint32_t seed) {
    std::vector<TRect> out;
    uint32_t s = seed;
    // A small linear congruential generator: unsigned arithmetic wraps at 32 bits, and the result
    // is taken from the upper half because the low bits repeat after a short cycle. With seed 7
    // the first state is 3429651764, its upper half 52332, and next(560) gives 252.
    auto next = [&s](int n) {
        s = s * 1103515245u + 12345u;
        return int((s >> 16) % uint32_t(n));
    };
    for (int i = 0; i < count; i++) {
        int x = next(560), y = next(400);
        // The far corner lies at most at 559 + 20 + 199 = 778 across and 399 + 20 + 149 = 568
        // down, so a rectangle can hang over the screen's edge but still fits int16_t.
        out.push_back(TRect(int16_t(x), int16_t(y), int16_t(x + 20 + next(200)), int16_t(y + 20 + next(150))));
    }
    return out;
}

void BM_NormaliseDamage(benchmark::State &state) {
    const std::vector<TRect> rects = Rectangles(int(state.range(0)), 7);
    int64_t pieces = 0;
    for (auto _ : state) {
        // Built afresh in each pass, since Normalise works on the region in place and a second
        // pass would otherwise start from its result.
        TScreenZone region;
        for (const TRect &r : rects) AddRect(&region, r);
        Normalise(&region);
        pieces = RegionCount(&region);
        benchmark::DoNotOptimize(region.firstChild);
    }
    state.counters["rects_out"] = double(pieces);
}
BENCHMARK(BM_NormaliseDamage)->Arg(4)->Arg(16)->Arg(64);

void BM_SubtractWindows(benchmark::State &state) {
    const std::vector<TRect> windows = Rectangles(int(state.range(0)), 11);
    int64_t pieces = 0;
    for (auto _ : state) {
        TScreenZone region;
        // Corners are inclusive here, so 639 and 479 cover the same pixels as the 640 by 480 size
        // given to pixman below.
        AddRect(&region, TRect(0, 0, 639, 479));
        for (const TRect &w : windows) SubtractRect(&region, w);
        pieces = RegionCount(&region);
        benchmark::DoNotOptimize(region.firstChild);
    }
    state.counters["rects_out"] = double(pieces);
}
BENCHMARK(BM_SubtractWindows)->Arg(2)->Arg(8)->Arg(32);

#ifdef KAVRO_HAVE_PIXMAN
// pixman's boxes are half-open: x2 and y2 lie one past the last pixel.
pixman_box32_t Box(const TRect &r) { return pixman_box32_t{r.a.x, r.a.y, r.b.x + 1, r.b.y + 1}; }

void BM_PixmanUnionDamage(benchmark::State &state) {
    // Seed 7 again, so that both libraries get the same damage list; the boxes are converted
    // before the timed loop.
    const std::vector<TRect> rects = Rectangles(int(state.range(0)), 7);
    std::vector<pixman_box32_t> boxes;
    for (const TRect &r : rects) boxes.push_back(Box(r));
    int64_t pieces = 0;
    for (auto _ : state) {
        pixman_region32_t region;
        pixman_region32_init(&region);
        // Each union leaves the region as non-overlapping boxes, so no separate normalising step
        // follows.
        for (const pixman_box32_t &b : boxes)
            pixman_region32_union_rect(&region, &region, b.x1, b.y1, uint32_t(b.x2 - b.x1), uint32_t(b.y2 - b.y1));
        pieces = pixman_region32_n_rects(&region);
        benchmark::DoNotOptimize(pieces);
        // Frees the storage the region may have allocated; without it every pass could leak.
        pixman_region32_fini(&region);
    }
    state.counters["rects_out"] = double(pieces);
}
BENCHMARK(BM_PixmanUnionDamage)->Arg(4)->Arg(16)->Arg(64);

void BM_PixmanSubtractWindows(benchmark::State &state) {
    const std::vector<TRect> windows = Rectangles(int(state.range(0)), 11);
    int64_t pieces = 0;
    for (auto _ : state) {
        pixman_region32_t region, window;
        pixman_region32_init_rect(&region, 0, 0, 640, 480);
        for (const TRect &w : windows) {
            // A window from (10, 20) to (29, 49) becomes x2 = 30 and y2 = 50, hence 20 wide and 30
            // high.
            pixman_box32_t b = Box(w);
            pixman_region32_init_rect(&window, b.x1, b.y1, uint32_t(b.x2 - b.x1), uint32_t(b.y2 - b.y1));
            pixman_region32_subtract(&region, &region, &window);
            pixman_region32_fini(&window);
        }
        pieces = pixman_region32_n_rects(&region);
        benchmark::DoNotOptimize(pieces);
        pixman_region32_fini(&region);
    }
    state.counters["rects_out"] = double(pieces);
}
BENCHMARK(BM_PixmanSubtractWindows)->Arg(2)->Arg(8)->Arg(32);
#endif

}  // namespace
