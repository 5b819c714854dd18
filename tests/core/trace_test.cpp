#include "core/trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/files.h"

using namespace kavro;

namespace {

const std::string kHeader = "KAVRO 2.10. Debugging file\n--------------------------\n\n";

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir + "/trace.txt";
        setenv("KAVRO_TRACE", file.c_str(), 1);
    }
    void TearDown() override {
        TraceClose();
        TraceMode = 0;
        unsetenv("KAVRO_TRACE");
    }
    ScratchFolder folder{"trace"};
    const std::string dir = folder.Path();
    std::string file;
};

TEST_F(TraceTest, SecondRunHoldsOnlyItsOwnLines) {
    TraceOpen(1);
    Trace("first run\n");
    TraceIndent();
    TraceClose();
    TraceOpen(1);
    Trace("second run %d\n", 2);
    EXPECT_EQ(ReadFile(file), kHeader + "second run 2\n");
    EXPECT_EQ(TraceFileName(), file);
}

TEST_F(TraceTest, IndentationByLevels) {
    TraceOpen(1);
    TraceUnindent();  // at level 0: stays empty
    Trace("%d\n", 3);
    TraceIndent();
    TraceIndent();
    TraceIndent();
    Trace("nine\n");
    TraceUnindent();
    Trace("six\n");
    EXPECT_EQ(ReadFile(file), kHeader + "3\n         nine\n      six\n");
}

TEST_F(TraceTest, MessageWithoutLineEndContinuesTheLine) {
    TraceOpen(1);
    TraceIndent();
    Trace("abc");
    Trace("def\n");
    EXPECT_EQ(ReadFile(file), kHeader + "   abc   def\n");
}

TEST_F(TraceTest, ModeWithoutBitZeroWritesNothing) {
    TraceOpen(0);
    Trace("lost\n");
    EXPECT_EQ(ReadFile(file), "");
    TraceOpen(2);
    Trace("lost\n");
    EXPECT_EQ(ReadFile(file), "");
}

TEST_F(TraceTest, LongMessagesAndDeepNestingStayInsideTheBuffers) {
    TraceOpen(1);
    const std::string longText(2000, 'x');
    Trace("%s\n", longText.c_str());
    for (int i = 0; i < 400; ++i) TraceIndent();
    Trace("deep\n");
    // The message is cut at 499 characters (losing its line end); the prefix stops at 166 levels.
    EXPECT_EQ(ReadFile(file), kHeader + std::string(499, 'x') + std::string(498, ' ') + "deep\n");
    // Levels beyond the visible limit are still counted, so pairs stay matched on the way back.
    for (int i = 0; i < 399; ++i) TraceUnindent();
    Trace("one\n");
    EXPECT_NE(ReadFile(file).find("\n   one\n"), std::string::npos);
}

TEST_F(TraceTest, UnwritableTraceFileIsIgnored) {
    setenv("KAVRO_TRACE", (dir + "/no/such/folder/trace.txt").c_str(), 1);
    TraceOpen(1);
    Trace("nowhere\n");
    EXPECT_FALSE(std::ifstream(dir + "/no/such/folder/trace.txt").good());
}

}  // namespace
