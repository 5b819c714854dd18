// The mechanism's files under a hostile system folder: a file of one name failing must not be charged to
// another, and what was stored stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core/atom.h"
#include "mechanism/mechanism.h"
#include "mechanism/setup.h"
#include "mechanism_support.h"

namespace {

// kavro.cfg for HELV14 at 800x600 with 256 colours.
const std::string kStored("HELV14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x20\x03\x58\x02\x00\x01\0\0", 30);

class RobustFiles : public mechtest::FolderFixture {
protected:
    std::string cfg() { return folder + "/kavro.cfg"; }
    void SetUp() override {
        FolderFixture::SetUp();
        SetupDefaults(::Setup);
    }
    size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(RobustFiles, RegisterLogThatCannotBeCreatedLeavesTheStoredSetup) {
    mechtest::WriteText(cfg(), kStored);
    ASSERT_EQ(mkdir((folder + "/register.log").c_str(), 0755), 0);
    InitMechanism();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(RegisterCount, 2) << "the register works without its log";
    EXPECT_EQ(::Setup.screenWidth, 800);
    EXPECT_EQ(::Setup.screenHeight, 600);
    EXPECT_EQ(::Setup.colourCount, 256);
    EXPECT_EQ(mechtest::ReadText(cfg()), kStored);
    CloseMechanism();
    const std::string trace = Trace();
    EXPECT_EQ(Count(trace, "register.log"), 1u) << trace;
    EXPECT_NE(trace.find("Cannot create " + folder + "/register.log"), std::string::npos) << trace;
}

TEST_F(RobustFiles, ErrorPendingFromAnotherFileIsNotTheSetupsOwn) {
    mechtest::WriteText(cfg(), kStored);
    for (int16_t code : {int16_t(errFileOpen), int16_t(errFileWrite), int16_t(errOutOfMemory)}) {
        SetupDefaults(::Setup);
        ErrorCode = code;
        ReadSetup();
        EXPECT_EQ(ErrorCode, 0) << code;
        EXPECT_EQ(::Setup.screenWidth, 800) << code;
        EXPECT_EQ(::Setup.colourCount, 256) << code;
        EXPECT_EQ(mechtest::ReadText(cfg()), kStored) << code;
    }
}

}  // namespace
