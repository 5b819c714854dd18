// Helpers of the object-tree tests: a scratch folder as KavroPath, byte files, and a register opened
// fresh for each test.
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

namespace atomtest {

inline std::string ScratchFolder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/kavro-atom-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made) std::abort();
        folder = made;
    }
    return folder;
}

inline std::string WriteBytes(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::string path = ScratchFolder() + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

inline std::vector<uint8_t> ReadBytes(const std::string &path) {
    std::vector<uint8_t> bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
    return bytes;
}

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
        std::snprintf(path, sizeof path, "%s", ScratchFolder().c_str());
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
        std::string file = ScratchFolder() + "/" + name;
        {
            TStream out(file.c_str(), smWrite);
            tree.Store(out);
        }
        EXPECT_EQ(ErrorCode, 0);
        return ReadBytes(file);
    }
    TAtom *LoadFromBytes(const std::vector<uint8_t> &bytes, const char *name = "load.bin") {
        std::string file = WriteBytes(name, bytes);
        TStream in(file.c_str(), smRead);
        return LoadObject(in);
    }
};

}  // namespace atomtest
