// Start-up of Quindle on the headless display: from the program's start to the first picture shown.
// BM_QuindleRunToQuit runs the built program with a script that quits at once and times the whole run (start,
// first picture, quit, close): an upper bound of the start. BM_QuindleStartSplit starts the same application
// in a fresh child process each time and times its parts: the whole Init, the first turn of the main loop up to
// the first present, and, loaded once more afterwards, the fonts and the palette (the rest of Init is the
// modules, the desktop and the menu bar). The goal is beside them: 30 ms to the first picture.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "core/basic.h"
#include "frames/menu.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"
#include "kit/headless.h"

using namespace kavro;

namespace {

constexpr double kGoalMs = 30;

// The build folder: bench/ lies in it.
std::string BuildFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string exe(path, size_t(n));
    std::string dir = exe.substr(0, exe.rfind('/'));
    return dir.substr(0, dir.rfind('/'));
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Output to /dev/null, input from it (the banner's key), so that nothing waits.
void Quiet() {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    close(null);
}

void SetEnvironment(const std::string& build, const std::string& script) {
    setenv("KAVROPATH", (build + "/system").c_str(), 1);
    setenv("KAVRO_VIDEO", "headless", 1);
    setenv("KAVRO_INPUT", script.c_str(), 1);
    setenv("KAVRO_TRACE", ("/tmp/kavro-bench-start-" + std::to_string(getpid()) + ".txt").c_str(), 1);
}

std::string QuitScript() {
    const std::string path = "/tmp/kavro-bench-quit-" + std::to_string(getpid()) + ".txt";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs("key 0x1000\n", f);  // Alt+Q
        std::fclose(f);
    }
    return path;
}

void BM_QuindleRunToQuit(benchmark::State& state) {
    const std::string build = BuildFolder(), program = build + "/quindle", script = QuitScript();
    if (access(program.c_str(), X_OK) != 0) {
        state.SkipWithError("quindle is not built");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            Quiet();
            SetEnvironment(build, script);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        state.SetIterationTime(Ms(t0, std::chrono::steady_clock::now()) / 1000);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("quindle did not end with status 0");
            break;
        }
    }
    state.counters["goal_ms"] = kGoalMs;
    unlink(script.c_str());
}
BENCHMARK(BM_QuindleRunToQuit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Quindle's application class, as src/app/main.cpp makes it.
class TBenchApp : public TApp {
public:
    explicit TBenchApp(const char* name) : TApp() { Init(name); }
    void CreateMenu(TMenu* menu) override {
        if (menu) menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
};

struct Split {
    double init, firstPicture, fonts, palette;
};

// In the child: the application started and run to its first present, then the fonts and palette again.
Split StartInChild(const std::string& build, const std::string& script) {
    Quiet();
    SetEnvironment(build, script);
    ShortVersion = "Quindle";
    LongVersion = "Quindle, the sample application of the KAVRO windowing toolkit";
    Split s{};
    const auto t0 = std::chrono::steady_clock::now();
    TApp* app = new TBenchApp("quindle");
    const auto t1 = std::chrono::steady_clock::now();
    const long before = HeadlessPresentCount();
    for (int turn = 0; turn < 100 && HeadlessPresentCount() == before; ++turn) {
        TEvent event;
        app->GetEvent(event);
        app->Dispatch(event);
    }
    const auto t2 = std::chrono::steady_clock::now();
    s.init = Ms(t0, t1);
    s.firstPicture = HeadlessPresentCount() > before ? Ms(t0, t2) : -1;
    CloseFonts();
    const auto f0 = std::chrono::steady_clock::now();
    InitFonts();
    s.fonts = Ms(f0, std::chrono::steady_clock::now());
    CloseColors();
    const auto p0 = std::chrono::steady_clock::now();
    InitColors();
    s.palette = Ms(p0, std::chrono::steady_clock::now());
    return s;
}

void BM_QuindleStartSplit(benchmark::State& state) {
    const std::string build = BuildFolder(), script = QuitScript();
    Split sum{};
    int64_t runs = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const Split s = StartInChild(build, script);
            if (write(fds[1], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(1);
            _exit(0);  // no clean-up: only the start is measured
        }
        close(fds[1]);
        Split s{};
        const bool got = read(fds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
        close(fds[0]);
        waitpid(child, nullptr, 0);
        if (!got || s.firstPicture < 0) {
            state.SkipWithError("the child did not reach its first picture");
            break;
        }
        state.SetIterationTime(s.firstPicture / 1000);
        sum.init += s.init;
        sum.firstPicture += s.firstPicture;
        sum.fonts += s.fonts;
        sum.palette += s.palette;
        ++runs;
    }
    if (runs > 0) {
        state.counters["first_picture_ms"] = sum.firstPicture / double(runs);
        state.counters["fonts_ms"] = sum.fonts / double(runs);
        state.counters["palette_ms"] = sum.palette / double(runs);
        state.counters["modules_ms"] = (sum.init - sum.fonts - sum.palette) / double(runs);
        state.counters["first_turn_ms"] = (sum.firstPicture - sum.init) / double(runs);
        state.counters["goal_ms"] = kGoalMs;
    }
    unlink(script.c_str());
}
BENCHMARK(BM_QuindleStartSplit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
