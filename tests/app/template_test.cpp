// The template's application (examples/hello, the README's example) as its author writes it, with nothing
// in its destructor: run until Alt+Q with two windows of its own, a dialog and a tool window open, then
// `delete app`. In the sanitizer build a call into the derived part after its end, or a leak, fails here.
// This file sees the toolkit as an author does, through the public headers only.
#include <gtest/gtest.h>
#include <kavro/testing.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hello.h"

TEST(TemplateEnd, DeleteWithWindowsDialogAndToolWindowOpenClosesOnceAndCleanly) {
    TTestSession ui;
    THelloApp* app = new THelloApp("hello");
    Desktop->Add(new TDialog(150, 250, 260, 120, "Left open"));
    Desktop->Add(new TToolWindow(200, 90, "Tool"));
    for (uint16_t key : {kbF3, kbF3, kbAltQ}) ui.QueueKey(key);
    app->Run();
    EXPECT_EQ(app->greetings, 2);
    const std::string trace = ui.TracePath();
    delete app;  // as main.cpp does

    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    // Each module closes once, in the order of the close.
    size_t at = lines.find("Application finished");
    ASSERT_NE(at, std::string::npos);
    for (const char* line : {"  TOOLS...     Closed.\n", "  GADGETS...   Closed.\n", "  MECANISM...  Closed.\n",
                             "BASIC...     Closed.\n", "ERROR...     Closed\n"}) {
        const size_t next = lines.find(line, at);
        ASSERT_NE(next, std::string::npos) << line;
        EXPECT_EQ(lines.find(line, next + 1), std::string::npos) << line << " twice";
        at = next;
    }
}
