// Whole screens of the built programs compared with their reference pictures (tests/reference): each
// program runs as a user starts it, on the headless device, playing an input script that takes a shot of
// the screen and quits with Alt+Q.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/files.h"
#include "support/library.h"
#include "support/png.h"
#include "support/reference.h"

using namespace kavro;

namespace {

struct ProgramCase {
    const char* name;     // of the reference picture
    const char* program;  // below the build folder
    const char* script;   // what the user does before the shot
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ProgramReference : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramReference, ScreenAtTheShot) {
    const ProgramCase& c = GetParam();
    ScratchFolder folder("reference");
    CopySystemFolder(folder.File("system"));
    const std::string shot = folder.File("shot.png");
    ASSERT_TRUE(WriteFile(folder.File("input.txt"),
                          std::string(c.script) + "shot " + shot + "\nkey 0x1000\nwait 5\n"));
    const std::string command = "cd '" + folder.Path() + "' && KAVRO_VIDEO=headless KAVRO_INPUT=input.txt" +
                                " KAVROPATH=system KAVRO_TRACE=trace.txt '" + KAVRO_BINARY_DIR + "/" + c.program +
                                "' </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << c.program << " did not end by its Quit: " << ReadFile(folder.File("err.txt"));
    Picture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(shot, &picture, &error)) << "no shot from " << c.program << ": " << error;
    EXPECT_TRUE(MatchesReference(c.name, picture));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramReference,
    ::testing::Values(
        // Quindle just after its start: the menu bar on the desktop, its entry unlit.
        ProgramCase{"quindle-start", "quindle", "wait 10\n"},
        // The showcase's File pull-down, then its More pull-down beside it (presses 30 hundredths apart, so
        // the second is no double click), the pointer resting on the innermost entry, over the standard
        // window with its buttons.
        ProgramCase{"showcase-pulldowns", "tests/quindle_showcase",
                    "wait 10\nclick 30 40\nwait 30\nclick 120 106\nwait 30\nmove 215 106\nwait 10\n"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (*p != '-') name += *p;
        return name;
    });

}  // namespace
