// The message log: opening (OpenLog 1, which indexes every line) an existing SPY.LOG of 100k to 800k lines
// of 60 characters. Each line is one index entry: with an index whose memory grew by 50 entries and a copy
// each time, the time went with the square of the lines (800k lines about 6 s); it now goes with the lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "mechanism/msglog.h"

using namespace kavro;

static void BM_OpenLongLog(benchmark::State& state) {
    char pattern[] = "/tmp/kavro-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string file = std::string(folder) + "/SPY.LOG";
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        state.SkipWithError("cannot write SPY.LOG");
        return;
    }
    for (long n = 0; n < state.range(0); ++n)
        std::fprintf(f, "line %06ld abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKL\n", n);
    std::fclose(f);
    char app[PathSize];
    std::snprintf(app, sizeof app, "%s", folder);
    char* saved = AppPath;
    AppPath = app;
    for (auto _ : state) {
        OpenLog(1);
        if (ErrorCode != 0 || LineCount != state.range(0)) state.SkipWithError("the log did not open whole");
        CloseLog();
    }
    state.counters["lines"] = double(state.range(0));
    AppPath = saved;
    std::remove(file.c_str());
    rmdir(folder);
}
BENCHMARK(BM_OpenLongLog)->Arg(100000)->Arg(200000)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond);
