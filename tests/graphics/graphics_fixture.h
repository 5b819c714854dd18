// Shared set-up of the colour, font and graphics tests: a trace file of the test's own, the built system
// directory as KavroPath, the default set-up, and a headless graphics mode.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "mechanism/setup.h"

namespace graphics_test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The system directory of the build, with its generated palette files.
inline std::string BuiltSystemDir() { return std::string(KAVRO_BINARY_DIR) + "/system"; }

class GraphicsEnv : public ::testing::Test {
protected:
    char path[PathSize] = {};
    char* savedPath = nullptr;
    std::string tracePath;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        tracePath = std::string(KAVRO_BINARY_DIR) + "/graphics_test_" + name + ".txt";
        setenv("KAVRO_TRACE", tracePath.c_str(), 1);
        TraceOpen(1);
        ErrorInit();
        UsePath(BuiltSystemDir());
        SetupDefaults(::Setup);
        HeadlessForce();
    }
    void TearDown() override {
        if (GrCurrentMode() != GrModeText) GrSetMode(GrModeText);
        KavroPath = savedPath;
        TraceClose();
        std::remove(tracePath.c_str());
        ErrorCode = 0;
    }
    // The library's system directory and the kit's (which finds fonts.map and the fonts through it).
    void UsePath(const std::string& dir) {
        if (!savedPath && KavroPath != path) savedPath = KavroPath;
        std::snprintf(path, sizeof path, "%s", dir.c_str());
        KavroPath = path;
        setenv("KAVROPATH", dir.c_str(), 1);
    }
    std::string TraceText() { return ReadFile(tracePath); }
};

}  // namespace graphics_test
