// Helpers of the mechanism tests: a fresh scratch folder as KavroPath and AppPath, the trace written to
// a file of its own, and byte files.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"

namespace mechtest {

inline std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class FolderFixture : public ::testing::Test {
protected:
    std::string folder;
    std::string tracePath;
    char kavroPath[PathSize];
    char appPath[PathSize];
    char *savedKavro = nullptr, *savedApp = nullptr;

    void SetUp() override {
        char pattern[] = "/tmp/kavro-mech-XXXXXX";
        const char *made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder = made;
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
        std::string command = "rm -rf '" + folder + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "cannot remove " << folder;
    }
    std::string Trace() { return ReadText(tracePath); }
};

}  // namespace mechtest
