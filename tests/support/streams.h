// Object trees stored into a scratch file and read back, for the tests of stored forms.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/errors.h"
#include "core/stream.h"
#include "support/files.h"

using namespace kavro;

// A scratch file of the test program named after the running test, so that tests run in parallel never
// share one.
inline std::string StreamPath() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ProgramScratch().File(std::string(test->test_suite_name()) + "_" + test->name() + ".stream");
}

// Stores the tree into path.
inline void StoreInto(const std::string& path, TAtom& root) {
    TStream out(path.c_str(), smWrite);
    root.Store(out);
}

// Every cut of the stream stored in path (every step-th length, from none) loads nothing and leaves an
// error; afterwards the error is cleared and the file removed.
inline void ExpectEveryCutFails(const std::string& path, size_t step = 1) {
    const std::vector<uint8_t> good = ReadBytes(path);
    for (size_t n = 0; n < good.size(); n += step) {
        ASSERT_TRUE(WriteFile(path, std::vector<uint8_t>(good.begin(), good.begin() + long(n))));
        ErrorCode = 0;
        TStream in(path.c_str(), smRead);
        TAtom* loaded = LoadObject(in);
        EXPECT_NE(ErrorCode, 0) << "cut at " << n;
        EXPECT_EQ(loaded, nullptr) << "cut at " << n;
        delete loaded;
    }
    ErrorCode = 0;
    std::remove(path.c_str());
}
