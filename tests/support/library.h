// The library started for tests as an application starts it, on the headless display: the basic module,
// the mechanism (register, set-up) and graphics (mode, colours, cursors, mouse, bitmaps, fonts), through
// their own start functions. For tests of the graphics layer and above; the gadgets add theirs
// (support/gadgets.h).
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "graphics/colors.h"
#include "graphics/graphics.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "mechanism/mechanism.h"
#include "support/files.h"

using namespace kavro;

// The shown colours of the five library colours, in every mode.
constexpr uint32_t RgbBlack = 0x000000;
constexpr uint32_t RgbDarkGrey = 0x464646;
constexpr uint32_t RgbMidGrey = 0x8C8C8C;
constexpr uint32_t RgbLightGrey = 0xC8C8C8;
constexpr uint32_t RgbWhite = 0xFFFFFF;
constexpr uint32_t LibraryGreys[5] = {RgbBlack, RgbDarkGrey, RgbMidGrey, RgbLightGrey, RgbWhite};

// What library colour index (0 to 4) shows as in the current mode, asked of the palette.
inline uint32_t LibraryRGB(int index) {
    int r = 0, g = 0, b = 0;
    GrQueryColor(LibraryColors[index], &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The system folder of the build, with its generated palette files.
inline std::string BuiltSystemFolder() { return std::string(KAVRO_BINARY_DIR) + "/system"; }

// A system folder of a test's own: what a start reads of the built one (the font map and the palettes).
// The start writes register.log and kavro.cfg into its folder, and test cases run side by side.
inline void CopySystemFolder(const std::string& to) {
    namespace fs = std::filesystem;
    const std::string from = BuiltSystemFolder();
    fs::create_directories(to + "/datas");
    fs::copy_file(from + "/fonts.map", to + "/fonts.map", fs::copy_options::overwrite_existing);
    fs::copy(from + "/datas", to + "/datas", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

struct LibraryState {
    bool started = false;
    std::vector<std::function<void()>> closers;  // of the modules above graphics, in start order
};
inline LibraryState& Library() {
    static LibraryState state;
    return state;
}

// Starts the library once, unless it is started: KAVROPATH a copy of the built system folder in the
// program's scratch folder, the trace written there, the headless device. It stays up until StopLibrary
// or the end of the program's tests.
inline void StartLibrary() {
    LibraryState& library = Library();
    if (library.started) return;
    library.started = true;
    const std::string system = ProgramScratch().File("system");
    CopySystemFolder(system);
    setenv("KAVROPATH", system.c_str(), 1);
    setenv("KAVRO_VIDEO", "headless", 1);
    setenv("KAVRO_TRACE", ProgramScratch().File("trace.txt").c_str(), 1);
    HeadlessForce();
    TraceOpen(1);
    ErrorInit();
    InitBasic("test");
    InitMechanism();
    InitGraphics();
}

// close runs when the library stops, before the graphics close; the last added runs first.
inline void AtLibraryStop(std::function<void()> close) { Library().closers.push_back(std::move(close)); }

// Closes what StartLibrary started, in the application's order, so that a test of the start functions
// themselves finds nothing started.
inline void StopLibrary() {
    LibraryState& library = Library();
    if (!library.started) return;
    library.started = false;
    for (auto close = library.closers.rbegin(); close != library.closers.rend(); ++close) (*close)();
    library.closers.clear();
    CloseGraphics();
    CloseMechanism();
    CloseBasic();
    ErrorClose();
    TraceClose();
}

class LibraryStopAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { StopLibrary(); }
};
inline ::testing::Environment* const LibraryStopper = ::testing::AddGlobalTestEnvironment(new LibraryStopAtTheEnd);

// Empties the kit's input queue and moves the pointer home, so that no test sees another's input.
inline void ResetInput() {
    MouseUnInit();
    MouseInit();
    MouseWarp(0, 0);
}

// A plain fixture for tests that want the started library and nothing more.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartLibrary();
        ErrorCode = 0;
    }
    void TearDown() override { ErrorCode = 0; }
};
