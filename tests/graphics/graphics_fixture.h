// Shared set-up of the colour, font and graphics-start tests, which start those modules themselves: a
// folder of the test's own with its trace file, the built system folder as KavroPath, the default set-up,
// and the headless device. The folder is named after the test inside the program's scratch folder, so
// that a death test's child run afresh writes where its parent looks.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "mechanism/setup.h"
#include "support/files.h"
#include "support/library.h"

using namespace kavro;

namespace graphics_test {

class GraphicsEnv : public ::testing::Test {
protected:
    std::string folder;
    std::string tracePath;
    char path[PathSize] = {};
    char* savedPath = nullptr;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        folder = ProgramScratch().File(name);
        std::filesystem::create_directories(folder);
        tracePath = folder + "/trace.txt";
        setenv("KAVRO_TRACE", tracePath.c_str(), 1);
        TraceOpen(1);
        ErrorInit();
        UsePath(BuiltSystemFolder());
        SetupDefaults(::Setup);
        HeadlessForce();
    }
    void TearDown() override {
        if (GrCurrentMode() != GrModeText) GrSetMode(GrModeText);
        KavroPath = savedPath;
        TraceClose();
        ErrorCode = 0;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // The path of name in the test's own folder.
    std::string File(const std::string& name) const { return folder + "/" + name; }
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
