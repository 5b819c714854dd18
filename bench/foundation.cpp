// Costs of the foundation routines that others call often or on start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/basic.h"
#include "core/datetime.h"
#include "core/geometry.h"
#include "core/trace.h"

using namespace kavro;

static void BM_TraceLine(benchmark::State& state) {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array, not a pointer to
    // a literal.
    char pattern[] = "/tmp/kavro-bench-XXXXXX";
    const std::string file = std::string(mkdtemp(pattern)) + "/trace.txt";
    setenv("KAVRO_TRACE", file.c_str(), 1);
    TraceOpen(1);
    for (auto _ : state) Trace("  MODULE...    Initialized %d.\n", 1);
    // TraceMode outlives this function, so it is cleared here before the benchmarks that follow
    // run.
    TraceMode = 0;
    unlink(file.c_str());
}
BENCHMARK(BM_TraceLine);

static void BM_MakeFullPath(benchmark::State& state) {
    char dest[PathSize];
    for (auto _ : state) {
        MakeFullPath(dest, "/opt/kavro/./system/../system/datas/turbo16.col", sizeof dest);
        benchmark::DoNotOptimize(dest);
    }
}
BENCHMARK(BM_MakeFullPath);

static void BM_ExpandTabs(benchmark::State& state) {
    char text[ExpandTabsBufferSize];
    for (auto _ : state) {
        // The text is expanded in place, so each pass needs its tabs back; the timing therefore
        // includes this copy.
        std::strcpy(text, "name\tvalue\tunit\tcomment\t\t");
        ExpandTabs(text, 4);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ExpandTabs);

static void BM_FormatDate(benchmark::State& state) {
    // Constructed once outside the loop, so that only the formatting is timed.
    TDateTime now;
    char out[DateTimeTextSize];
    for (auto _ : state) {
        now.FormatDate(out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDate);

static void BM_RectIntersection(benchmark::State& state) {
    // The two overlap only in part: they share (100, 50) to (639, 300) and together span (0, 0) to
    // (900, 479).
    TRect r(0, 0, 639, 479), s(100, 50, 900, 300);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Intersection(r, s));
        benchmark::DoNotOptimize(Union(r, s));
    }
}
BENCHMARK(BM_RectIntersection);
