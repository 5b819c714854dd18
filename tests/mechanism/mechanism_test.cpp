// Start and close of the mechanism module.
#include <gtest/gtest.h>

#include "core/atom.h"
#include "core/object.h"
#include "core/utils.h"
#include "mechanism/mechanism.h"
#include "mechanism/setup.h"
#include "mechanism_support.h"

using namespace kavro;

namespace {

// Each test runs the module from InitMechanism to CloseMechanism in a fresh scratch folder, then
// checks the globals, the files written there and the order of the trace lines.
class Mechanism : public mechtest::FolderFixture {};

TEST_F(Mechanism, StartRegistersTheBaseClassesAndReadsTheSetup) {
    InitMechanism();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(RegisterCount, 2);
    // These ids reappear as 0000 and 0001 in the register.log text below, so the two checks change
    // together.
    EXPECT_EQ(TAtom::ClassId, 0);
    EXPECT_EQ(TObject::ClassId, 1);
    EXPECT_EQ(ReadFile(folder + "/kavro.cfg").size(), 30u);
    EXPECT_TRUE(ClipboardEmpty());
    // Left on the clipboard so that the close has something to empty.
    SetClipboard(new TClipText("kept until the close"));
    CloseMechanism();
    EXPECT_TRUE(ClipboardEmpty());
    EXPECT_EQ(RegisterTable, nullptr);
    EXPECT_EQ(ReadFile(folder + "/register.log"), "KAVRO Object Register\n\n0000 - TAtom\n0001 - TObject\n");
    const std::string trace = Trace();
    size_t setup = trace.find("  SETUP...     System Font    = HELV14\n");
    size_t up = trace.find("  MECANISM...  Initialized.\n");
    size_t down = trace.find("  MECANISM...  Closed.\n");
    // A missing line gives npos, the largest size_t, which would let up < down pass, so presence
    // is checked first.
    ASSERT_NE(setup, std::string::npos) << trace;
    ASSERT_NE(up, std::string::npos) << trace;
    ASSERT_NE(down, std::string::npos) << trace;
    EXPECT_LT(setup, up);
    EXPECT_LT(up, down);
}

TEST_F(Mechanism, UnwritableSystemFolderStillStarts) {
    // KavroPath points at this buffer, so rewriting it before the start redirects the module to a
    // folder that does not exist.
    std::snprintf(kavroPath, sizeof kavroPath, "%s/absent", folder.c_str());
    InitMechanism();
    EXPECT_EQ(ErrorCode, 0);  // register.log and kavro.cfg could not be written; nothing stays pending
    EXPECT_EQ(RegisterCount, 2);
    EXPECT_EQ(::Setup.screenWidth, 640);
    CloseMechanism();
    EXPECT_NE(Trace().find("  MECANISM...  Closed.\n"), std::string::npos);
}

}  // namespace
