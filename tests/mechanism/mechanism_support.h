// Helpers of the mechanism tests: a fresh scratch folder as KavroPath and AppPath, and the trace written
// to a file of its own there.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "support/files.h"

using namespace kavro;

namespace mechtest {

class FolderFixture : public ::testing::Test {
protected:
    ScratchFolder scratch{"mech"};
    const std::string folder = scratch.Path();
    std::string tracePath;
    char kavroPath[PathSize];
    char appPath[PathSize];
    char *savedKavro = nullptr, *savedApp = nullptr;

    void SetUp() override {
        tracePath = folder + "/trace.txt";
        setenv("KAVRO_TRACE", tracePath.c_str(), 1);
        TraceOpen(1);
        ErrorInit();
        savedKavro = KavroPath;
        savedApp = AppPath;
        std::snprintf(kavroPath, sizeof kavroPath, "%s", folder.c_str());
        std::snprintf(appPath, sizeof appPath, "%s", folder.c_str());
        KavroPath = kavroPath;
        AppPath = appPath;
    }
    void TearDown() override {
        KavroPath = savedKavro;
        AppPath = savedApp;
        ErrorCode = 0;
        TraceClose();
        TraceOpen(0);
        unsetenv("KAVRO_TRACE");
        if (!scratch.Remove()) ADD_FAILURE() << "cannot remove " << folder;
    }
    std::string Trace() { return ReadFile(tracePath); }
};

}  // namespace mechtest
