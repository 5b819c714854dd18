// Starts the library once per test program, the way the application does, on the headless display:
// basic module, mechanism (register, set-up), graphics (mode, colours, cursors, mouse, fonts).
// Include it in exactly one source file of a test program.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "graphics/graphics.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "mechanism/mechanism.h"
#include "shell/shell.h"

class LibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("KAVROPATH", KAVRO_BINARY_DIR "/system", 1);
        setenv("KAVRO_VIDEO", "headless", 1);
        std::string trace = std::string("/tmp/kavro-shell-trace-") + std::to_string(getpid()) + ".txt";
        setenv("KAVRO_TRACE", trace.c_str(), 1);
        HeadlessForce();
        TraceOpen(0);
        ErrorInit();
        InitBasic("test");
        InitMechanism();
        InitGraphics();
    }
    void TearDown() override {
        CloseGraphics();
        CloseMechanism();
        CloseBasic();
        ErrorClose();
        TraceClose();
    }
};

static ::testing::Environment* const LibraryEnv = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

// Empties the kit's input queue and moves the pointer home, so that no test sees another's input.
inline void ResetInput() {
    MouseUnInit();
    MouseInit();
    MouseWarp(0, 0);
}
