// The gadgets module: its classes in the register, in the module's order, and its trace lines.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "button_fixture.h"
#include "gadgets/button.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

// The module's classes in registration order.
const char* const ModuleOrder[] = {
    "TWindowFrameCorner", "TWindowIFrame", "TStdWindow",  "TDialog",       "TTitleBar",   "TButton",
    "TStdButton",         "TStaticText",   "TGroupBox",   "TItemBox",      "TCheckBox",   "TRadioBox",
    "TMenuChoice",        "TMenu",         "TGauge",      "TLiftButton",   "TLift",       "TScroller",
    "TTextScroller",      "TEditLine",     "TEditReal",   "TEditInteger",  "TTitleBox",   "TIntegerLift",
    "TPerfViewer",
};

int ModuleIndex(const char* name) {
    for (int i = 0; i < int(sizeof ModuleOrder / sizeof ModuleOrder[0]); ++i)
        if (std::strcmp(ModuleOrder[i], name) == 0) return i;
    return -1;
}

TEST(GadgetsModule, RegistersItsClassesInOrderAfterTheGraphicsModule) {
    StartGadgetTestSystem();
    // The module's block starts right after TShell, the graphics module's last class.
    int start = -1;
    for (int i = 0; i < RegisterCount; ++i)
        if (std::strcmp(RegisterTable[i]->className, "TShell") == 0) start = i + 1;
    ASSERT_GT(start, 0);
    std::vector<std::string> names;
    int last = -1;
    for (int i = start; i < RegisterCount; ++i) {
        int at = ModuleIndex(RegisterTable[i]->className);
        if (at < 0) break;  // a later module's class
        EXPECT_GT(at, last) << RegisterTable[i]->className << " out of order";
        last = at;
        EXPECT_EQ(RegisterTable[i]->classId, i);
        names.push_back(RegisterTable[i]->className);
    }
    // The button classes are there with the ids their objects carry.
    ASSERT_LT(TButton::ClassId, RegisterCount);
    EXPECT_STREQ(RegisterTable[TButton::ClassId]->className, "TButton");
    EXPECT_STREQ(RegisterTable[TStdButton::ClassId]->className, "TStdButton");
    EXPECT_EQ(TStdButton::ClassId, TButton::ClassId + 1);
    TButton b;
    EXPECT_EQ(b.classId, TButton::ClassId);
    // The presets are not classes of their own.
    for (const std::string& n : names) {
        EXPECT_NE(n, "TOkButton");
        EXPECT_NE(n, "TCloseBox");
    }
    // The prototype builds objects of its own class.
    TAtom* built = RegisterTable[TStdButton::ClassId]->Build();
    EXPECT_NE(dynamic_cast<TStdButton*>(built), nullptr);
    EXPECT_EQ(built->classId, TStdButton::ClassId);
    delete built;
}

// Start and close write their trace lines. The start is run in a child process, so the register of this
// one keeps its ids.
TEST(GadgetsModule, TraceLines) {
    StartGadgetTestSystem();
    std::string path = std::string(KAVRO_BINARY_DIR) + "/test_gadgets_module_trace.txt";
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("KAVRO_TRACE", path.c_str(), 1);
        TraceOpen(1);
        int16_t before = RegisterCount;
        GadgetsStart();
        GadgetsClose();
        _exit(RegisterCount > before ? 0 : 5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string text = ReadFile(path);
    size_t started = text.find("  GADGETS...   Initialized.\n");
    size_t closed = text.find("  GADGETS...   Closed.\n");
    EXPECT_NE(started, std::string::npos) << text;
    EXPECT_NE(closed, std::string::npos) << text;
    EXPECT_LT(started, closed);
    std::remove(path.c_str());
}

}  // namespace
