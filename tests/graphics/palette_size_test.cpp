// Palette files of the wrong size: the file is the 16384-byte table and nothing else, so a shorter and a
// longer one are both refused for the computed table, said in the trace; one of the right size is used.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/colors.h"
#include "graphics_fixture.h"

using namespace kavro;

namespace {

using graphics_test::GraphicsEnv;

class PaletteSize : public GraphicsEnv {
protected:
    void TearDown() override {
        CloseColors();
        GraphicsEnv::TearDown();
    }
};

}  // namespace

TEST_F(PaletteSize, OnlyAFileOfTheTablesSizeIsUsed) {
    const std::string dir = File("system");
    std::filesystem::create_directories(dir + "/datas");
    UsePath(dir);
    struct Case {
        long colors;
        size_t bytes;
        bool used;
        const char* traced;  // when not used
    } cases[] = {
        {16, 16384, true, ""},
        {256, 16384, true, ""},
        {16, 16385, false, "turbo16.col longer than 16384 bytes: using the computed table"},
        {256, 32768, false, "turbo256.col longer than 16384 bytes: using the computed table"},
        {16, 16383, false, "turbo16.col short (error 116)"},
        {256, 0, false, "turbo256.col short (error 112)"},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.colors) + " colours, " + std::to_string(c.bytes) + " bytes";
        // Entry 5 everywhere, a table no computation gives.
        const std::string file = dir + "/datas/turbo" + std::to_string(c.colors) + ".col";
        ASSERT_TRUE(WriteFile(file, std::string(c.bytes, '\x05'))) << file;
        ASSERT_TRUE(GrSetMode(GrModeGraphics, 640, 480, c.colors));
        InitColors();
        auto* dither = dynamic_cast<TDitherTable*>(ColorMapper);
        ASSERT_NE(dither, nullptr) << what;
        EXPECT_EQ(dither->fromFile, c.used ? 1 : 0) << what;
        int fives = 0;
        for (int i = 0; i < DitherTableSize; ++i) fives += dither->table[i] == 5;
        if (c.used) {
            EXPECT_EQ(fives, DitherTableSize) << what;
        } else {
            EXPECT_LT(fives, DitherTableSize / 2) << what << ": the file's bytes were kept";
            EXPECT_NE(TraceText().find(c.traced), std::string::npos) << what << "\n" << TraceText();
        }
        EXPECT_EQ(ErrorCode, 0) << what << ": the read's error was left pending";
        CloseColors();
        GrSetMode(GrModeText);
        std::filesystem::remove(file);
    }
}
