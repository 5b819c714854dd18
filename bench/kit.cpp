// Full-screen fills and copies of the kit against memset and memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"

using namespace kavro;

namespace {

constexpr int W = 640, H = 480;
constexpr size_t kBytes = size_t{W} * H * sizeof(GrColor);

void Screen(long colours) {
    HeadlessForce();
    GrSetMode(GrModeGraphics, W, H, colours);
}

void BM_KitFilledBoxFullScreen(benchmark::State& state) {
    Screen(1L << 24);
    GrColor c = 0;
    for (auto _ : state) {
        GrFilledBox(0, 0, W - 1, H - 1, c++ & 0xFFFFFF);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
    GrSetMode(GrModeText);
}

void BM_KitFilledBoxFullScreenXor(benchmark::State& state) {
    Screen(16);
    for (auto _ : state) {
        GrFilledBox(0, 0, W - 1, H - 1, 7 | GrXOR);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
    GrSetMode(GrModeText);
}

void BM_MemsetFullScreen(benchmark::State& state) {
    std::vector<unsigned char> buf(kBytes);
    int v = 0;
    for (auto _ : state) {
        std::memset(buf.data(), v++ & 0xFF, buf.size());
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_KitBitBltContextToScreen(benchmark::State& state) {
    Screen(1L << 24);
    GrContext* ctx = GrCreateContext(W, H);
    for (auto _ : state) {
        GrBitBlt(nullptr, 0, 0, ctx, 0, 0, W - 1, H - 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
    GrDestroyContext(ctx);
    GrSetMode(GrModeText);
}

void BM_KitBitBltScreenScrollUp(benchmark::State& state) {
    Screen(1L << 24);
    for (auto _ : state) {
        GrBitBlt(nullptr, 0, 0, nullptr, 0, 1, W - 1, H - 1);  // overlapping, as a scroller does
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (kBytes - W * sizeof(GrColor)));
    GrSetMode(GrModeText);
}

void BM_MemcpyFullScreen(benchmark::State& state) {
    std::vector<unsigned char> src(kBytes, 1), dst(kBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_KitComposeShownPicture(benchmark::State& state) {
    Screen(16);
    for (auto _ : state) benchmark::DoNotOptimize(HeadlessScreenRGB(true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
    GrSetMode(GrModeText);
}

// Showing the picture after a change of one pixel: the whole picture is composed (through the palette, with the
// cursor) into the kit's own buffer, as every poll or wait after drawing does.
void BM_KitPresentAfterOnePixel(benchmark::State& state) {
    Screen(16);
    GrColor c = 0;
    for (auto _ : state) {
        GrPlot(10, 10, c++ & 15);
        GrPresent();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
    GrSetMode(GrModeText);
}

// Showing a picture that changed everywhere (a palette entry changed, so every pixel is composed through the
// palette again) on a screen of stripes of all sixteen colours; memcpy of the same bytes is the yardstick.
void BM_KitPresentWholeScreen16(benchmark::State& state) {
    Screen(16);
    for (int x = 0; x < W; x += 8) GrFilledBox(x, 0, x + 7, H - 1, GrColor(x / 8 % 16));
    GrPresent();
    int v = 0;
    for (auto _ : state) {
        GrSetColor(9, v++ & 255, 85, 255);
        GrPresent();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
    GrSetMode(GrModeText);
}

// A present with nothing changed: what a wait or an idle poll costs when the program draws nothing.
void BM_KitPresentUnchanged(benchmark::State& state) {
    Screen(16);
    GrPresent();
    for (auto _ : state) GrPresent();
    GrSetMode(GrModeText);
}

}  // namespace

BENCHMARK(BM_KitFilledBoxFullScreen);
BENCHMARK(BM_KitFilledBoxFullScreenXor);
BENCHMARK(BM_MemsetFullScreen);
BENCHMARK(BM_KitBitBltContextToScreen);
BENCHMARK(BM_KitBitBltScreenScrollUp);
BENCHMARK(BM_MemcpyFullScreen);
BENCHMARK(BM_KitComposeShownPicture);
BENCHMARK(BM_KitPresentAfterOnePixel);
BENCHMARK(BM_KitPresentWholeScreen16);
BENCHMARK(BM_KitPresentUnchanged);
