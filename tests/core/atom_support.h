// Helpers of the object-tree tests: the program's scratch folder as KavroPath, stored objects built byte by
// byte, and a register opened fresh for each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/basic.h"
#include "core/errors.h"
#include "core/object.h"
#include "core/stream.h"
#include "support/files.h"

using namespace kavro;

namespace atomtest {

// Little-endian builders of stored objects.
inline void PutU16(std::vector<uint8_t> &b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void PutI32(std::vector<uint8_t> &b, int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(u >> (8 * i)));
}

// Opens a fresh register under the scratch folder holding TAtom (0) and TObject (1).
class RegisterFixture : public ::testing::Test {
protected:
    char path[PathSize];
    char *savedKavroPath = nullptr;

    void SetUp() override {
        ErrorInit();
        savedKavroPath = KavroPath;
        std::snprintf(path, sizeof path, "%s", ProgramScratch().Path().c_str());
        KavroPath = path;
        RegisterOpen();
        RegisterClass(new TAtom, TAtom::ClassId);
        RegisterClass(new TObject, TObject::ClassId);
        ASSERT_EQ(ErrorCode, 0);
    }
    void TearDown() override {
        RegisterClose();
        KavroPath = savedKavroPath;
        ErrorCode = 0;
    }

    // Stores the tree into a file and returns its bytes.
    std::vector<uint8_t> StoreToBytes(TAtom &tree, const char *name = "stored.bin") {
        const std::string file = ProgramScratch().File(name);
        {
            TStream out(file.c_str(), smWrite);
            tree.Store(out);
        }
        EXPECT_EQ(ErrorCode, 0);
        return ReadBytes(file);
    }
    TAtom *LoadFromBytes(const std::vector<uint8_t> &bytes, const char *name = "load.bin") {
        const std::string file = ProgramScratch().File(name);
        EXPECT_TRUE(WriteFile(file, bytes)) << file;
        TStream in(file.c_str(), smRead);
        return LoadObject(in);
    }
};

}  // namespace atomtest
