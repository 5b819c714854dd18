#include "core/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    // Must stay declared before dir, which is initialised from it in declaration order.
    ScratchFolder folder{"trace"};
    const std::string dir = folder.Path();
    std::string file;
};

TEST_F(TraceTest, SecondRunHoldsOnlyItsOwnLines) {
    TraceOpen(1);
    Trace("first run\n");
    // Leaves the level at 1, which must not indent the second run's line.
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
    // The prefix goes before each message, even in mid-line, hence three spaces before "def" too.
    EXPECT_EQ(ReadFile(file), kHeader + "   abc   def\n");
}

TEST_F(TraceTest, ModeWithoutBitZeroWritesNothing) {
    TraceOpen(0);
    Trace("lost\n");
    EXPECT_EQ(ReadFile(file), "");
    // Mode 2 is nonzero with bit 0 clear, so a plain nonzero test would fail here.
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
    // 400 levels up and 399 down leave one, so three spaces.
    Trace("one\n");
    EXPECT_NE(ReadFile(file).find("\n   one\n"), std::string::npos);
}

TEST_F(TraceTest, UnwritableTraceFileIsIgnored) {
    setenv("KAVRO_TRACE", (dir + "/no/such/folder/trace.txt").c_str(), 1);
    TraceOpen(1);
    Trace("nowhere\n");
    EXPECT_FALSE(std::ifstream(dir + "/no/such/folder/trace.txt").good());
}

// A trace name too long for the trace's buffer is refused whole, never cut to name another file.

// "DIR/././.../NAME" of exactly length characters (length - DIR - NAME must be odd: one "/" and pairs).
std::string NameOf(const std::string& dir, size_t length, const std::string& name) {
    std::string s = dir + "/";
    if ((length - s.size() - name.size()) % 2) s += "/";
    while (s.size() + name.size() < length) s += "./";
    return s + name;
}

TEST(Trace, NameLongerThanTheLimitIsRefusedWhole) {
    ScratchFolder scratch("robust");
    const std::string dir = scratch.Path();
    WriteFile(dir + "/victim", "precious\n");
    const struct {
        size_t length;  // of the name whose first TraceNameMax characters name dir/victim
        bool refused;
    } cases[] = {{TraceNameMax + 1, true}, {TraceNameMax + 5, true}, {10000, true}};
    for (const auto& c : cases) {
        const std::string name = NameOf(dir, TraceNameMax, "victim") + std::string(c.length - TraceNameMax, 'x');
        ASSERT_EQ(name.size(), c.length);
        setenv("KAVRO_TRACE", name.c_str(), 1);
        testing::internal::CaptureStderr();
        TraceOpen(1);
        Trace("a line\n");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(TraceFileName(), "") << c.length;
        EXPECT_EQ(ReadFile(dir + "/victim"), "precious\n") << c.length;
        EXPECT_EQ(err, "kavro: KAVRO_TRACE is longer than 4095 characters; refused, no trace is written\n");
    }
    // Exactly at the limit the name is used as it is.
    const std::string exact = NameOf(dir, TraceNameMax, "trace.txt");
    setenv("KAVRO_TRACE", exact.c_str(), 1);
    TraceOpen(1);
    Trace("a line\n");
    EXPECT_EQ(std::string(TraceFileName()), exact);
    EXPECT_EQ(ReadFile(dir + "/trace.txt"),
              "KAVRO 2.10. Debugging file\n--------------------------\n\na line\n");
    TraceOpen(0);
    unsetenv("KAVRO_TRACE");
}

}  // namespace
