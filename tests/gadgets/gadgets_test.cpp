// The gadgets module: its classes in the register, in the module's order, and its trace lines.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/trace.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "gadgets/gauge.h"
#include "gadgets/intlift.h"
#include "gadgets/gadgets.h"
#include "support/files.h"
#include "support/gadgets.h"

using namespace kavro;

namespace {

TEST(GadgetsModule, RegistersItsClassesAtTheirFixedIds) {
    StartGadgets();
    EXPECT_EQ(TButton::ClassId, 0x10);
    EXPECT_EQ(TStdButton::ClassId, 0x11);
    TButton b;
    EXPECT_EQ(b.classId, TButton::ClassId);
    // The presets are not classes of their own.
    for (uint16_t id = 0; id < uint16_t(RegisterCapacity); ++id) {
        TAtom* p = RegisteredPrototype(id);
        if (!p) continue;
        EXPECT_EQ(p->classId, id);
        EXPECT_STRNE(p->className, "TOkButton");
        EXPECT_STRNE(p->className, "TCloseBox");
    }
    // The prototype builds objects of its own class.
    TAtom* built = RegisteredPrototype(TStdButton::ClassId)->Build();
    EXPECT_NE(dynamic_cast<TStdButton*>(built), nullptr);
    EXPECT_EQ(built->classId, TStdButton::ClassId);
    delete built;
}

// The edit lines, the gauge and the integer lift at their ids; each prototype builds its own class.
TEST(GadgetsModule, EditLinesGaugeAndIntegerLiftAtTheirIds) {
    StartGadgets();
    const struct {
        uint16_t id;
        const char* name;
    } classes[] = {{0x19, "TGauge"}, {0x1E, "TEditLine"}, {0x1F, "TEditReal"}, {0x20, "TEditInteger"},
                   {0x22, "TIntegerLift"}};
    EXPECT_EQ(TGauge::ClassId, 0x19);
    EXPECT_EQ(TEditLine::ClassId, 0x1E);
    EXPECT_EQ(TEditReal::ClassId, 0x1F);
    EXPECT_EQ(TEditInteger::ClassId, 0x20);
    EXPECT_EQ(TIntegerLift::ClassId, 0x22);
    for (const auto& c : classes) {
        TAtom* prototype = RegisteredPrototype(c.id);
        ASSERT_NE(prototype, nullptr) << c.name;
        EXPECT_STREQ(prototype->className, c.name);
        TAtom* built = prototype->Build();
        EXPECT_STREQ(built->className, c.name);
        EXPECT_EQ(built->classId, c.id);
        delete built;
    }
}

// Start and close write their trace lines. The start is run in a child process, so the register of this
// one keeps its ids.
TEST(GadgetsModule, TraceLines) {
    StartGadgets();
    const std::string path = ProgramScratch().File("gadgets_module_trace.txt");
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("KAVRO_TRACE", path.c_str(), 1);
        TraceOpen(1);
        GadgetsStart();
        GadgetsClose();
        _exit(RegisteredPrototype(0x10) != nullptr ? 0 : 5);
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
}

}  // namespace
