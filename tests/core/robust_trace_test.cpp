// A trace name too long for the trace's buffer is refused whole, never cut to name another file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/trace.h"
#include "support/files.h"

using namespace kavro;

namespace {

// "DIR/././.../NAME" of exactly length characters (length - DIR - NAME must be odd: one "/" and pairs).
std::string NameOf(const std::string& dir, size_t length, const std::string& name) {
    std::string s = dir + "/";
    if ((length - s.size() - name.size()) % 2) s += "/";
    while (s.size() + name.size() < length) s += "./";
    return s + name;
}

TEST(RobustTrace, NameLongerThanTheLimitIsRefusedWhole) {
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
