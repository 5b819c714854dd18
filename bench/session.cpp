// Quindle and the showcase program in a real window on a virtual X server (Xvfb), driven by xdotool: the
// share of one core Quindle takes while idle for 10 s and under 1,000 pointer moves a second for 5 s, and the
// frames a second of a window drag. Each runs a script of bench/ (or scripts/) once and shows its figures as
// counters beside the goal; the script's own line is printed too. Skipped when Xvfb or xdotool is missing.
// Where perf may count the program's own time on the processor, its figure (task-clock) is given too.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string BuildFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string exe(path, size_t(n));
    std::string dir = exe.substr(0, exe.rfind('/'));
    return dir.substr(0, dir.rfind('/'));
}

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Runs the command and gives its last line of output; empty when it failed.
std::string LastLine(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "";
    std::string last;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) last = buf;
    if (pclose(p) != 0) return "";
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
    return last;
}

// The number after the given text in line; -1 when it is not there.
double After(const std::string& line, const std::string& text) {
    const size_t at = line.find(text);
    if (at == std::string::npos) return -1;
    return std::atof(line.c_str() + at + text.size());
}

bool Ready(benchmark::State& state) {
    if (!Have("Xvfb") || !Have("xdotool")) {
        state.SkipWithError("Xvfb or xdotool missing (scripts/install-deps)");
        return false;
    }
    return true;
}

std::string Script(const char* folder, const char* name) { return std::string(KAVRO_SOURCE_DIR) + "/" + folder + "/" + name; }

void BM_QuindleIdle10s(benchmark::State& state) {
    if (!Ready(state)) return;
    std::string line;
    for (auto _ : state) line = LastLine("sh " + Script("bench", "quindle-idle-cpu") + " " + BuildFolder() + " 10");
    const double percent = After(line, "processor time, ");
    if (percent < 0) {
        state.SkipWithError("the idle script failed");
        return;
    }
    std::printf("  %s\n", line.c_str());
    state.counters["core_percent"] = percent;
    if (After(line, "task-clock: ") >= 0) {
        state.counters["task_clock_percent"] = After(line, "task-clock: ");
        state.counters["wakeups_a_second"] = After(line, "wake-ups, ");
    }
    state.counters["goal_percent"] = 0.3;
}
BENCHMARK(BM_QuindleIdle10s)->Iterations(1)->Unit(benchmark::kSecond);

void BM_QuindlePointer1000(benchmark::State& state) {
    if (!Ready(state)) return;
    std::string line;
    for (auto _ : state) line = LastLine("sh " + Script("bench", "quindle-pointer-cpu") + " " + BuildFolder() + " 1000 5");
    const double percent = After(line, "processor time, ");
    if (percent < 0) {
        state.SkipWithError("the pointer script failed");
        return;
    }
    std::printf("  %s\n", line.c_str());
    state.counters["core_percent"] = percent;
    if (After(line, "task-clock: ") >= 0) state.counters["task_clock_percent"] = After(line, "task-clock: ");
    state.counters["moves_a_second"] = After(line, "s (");
    state.counters["goal_percent"] = 5;
}
BENCHMARK(BM_QuindlePointer1000)->Iterations(1)->Unit(benchmark::kSecond);

// As fast as xdotool can move the pointer, so that the program's own speed sets the frames a second.
void BM_WindowDragFps(benchmark::State& state) {
    if (!Ready(state)) return;
    std::string line;
    for (auto _ : state) line = LastLine("sh " + Script("bench", "drag-fps") + " " + BuildFolder() + " 20000 1");
    const double fps = After(line, "shown, ");
    if (fps < 0) {
        state.SkipWithError("the drag script failed");
        return;
    }
    std::printf("  %s\n", line.c_str());
    state.counters["frames_a_second"] = fps;
    state.counters["core_percent"] = After(line, "a second; ");
    if (After(line, "task-clock: ") >= 0) state.counters["task_clock_percent"] = After(line, "task-clock: ");
}
BENCHMARK(BM_WindowDragFps)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
