// Input scripts written carelessly or with ill will: lines and scripts past their bounds, waits the virtual
// clock cannot hold, unknown words that would flood the terminal, and files that are not scripts.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/script.h"
#include "kit_fixture.h"
#include "platform/hooks.h"

using namespace kavro;

namespace {

std::string Repeat(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line;
    return s;
}

std::string TempFile(const std::string& name, const std::string& text) {
    const std::string path = std::string(KAVRO_BINARY_DIR) + "/robust_script_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

TEST(KitRobustScript, LinesScriptsAndWaitsPastTheirBoundsAreBadLines) {
    const std::string longest(HeadlessScriptLineLimit - 5, 'a');  // with "type ", exactly the bound
    // Lines of 1024 bytes with their ends: the script reaches its size exactly at the last of them.
    const std::string kilo = std::string(1023, '#') + "\n";
    const int fill = static_cast<int>(HeadlessScriptSizeLimit / kilo.size());
    struct Case {
        const char* what;
        std::string text;
        int line;  // 0: accepted
        const char* says;
    } cases[] = {
        {"a line at the bound", "key 65\ntype " + longest + "\n", 0, ""},
        {"a line at the bound, CRLF", "type " + longest + "\r\nkey 65\r\n", 0, ""},
        {"a line one byte past", "key 65\ntype " + longest + "b\n", 2, "longer than 4096 bytes"},
        {"a megabyte line", "key 65\n" + std::string(1 << 20, 'x'), 2, "longer than 4096 bytes"},
        {"a script at its size", Repeat(kilo, fill), 0, ""},
        {"a script one line past", Repeat(kilo, fill) + "key 65\n", fill + 1, "longer than 16777216 bytes"},
        {"waits up to the clock's bound", Repeat("wait 100000000\n", 10), 0, ""},
        {"one hundredth past it", Repeat("wait 100000000\n", 10) + "key 65\nwait 1\n", 12, "add up to more"},
        {"22 of the longest waits", Repeat("wait 100000000\n", 22), 11, "add up to more"},
    };
    for (const Case& c : cases) {
        HeadlessScriptError err;
        std::vector<ScriptCommand> cmds;
        EXPECT_EQ(KitParseScript(c.text, &cmds, &err), c.line == 0) << c.what;
        EXPECT_EQ(err.line, c.line) << c.what << ": " << err.message;
        EXPECT_NE(err.message.find(c.says), std::string::npos) << c.what << ": " << err.message;
        HeadlessScriptError loaded;
        EXPECT_EQ(HeadlessLoadScript(c.text, &loaded), c.line == 0) << c.what << " through the test interface";
        EXPECT_EQ(loaded.line, c.line) << c.what;
    }
    HeadlessClearScript();
}

TEST(KitRobustScript, AnUnknownWordIsEchoedShortAndWithoutControlBytes) {
    const struct {
        std::string word;
        std::string shown;
    } cases[] = {
        {std::string(4000, 'y'), "\"" + std::string(40, 'y') + "...\""},
        {"\x1b]0;owned\x07", "\"\\x1B]0;owned\\x07\""},
        {"\x1b[2J", "\"\\x1B[2J\""},
        {"d\xC3\xA9j\xC3\xA0", "\"d\\xC3\\xA9j\\xC3\\xA0\""},
        {"jump", "\"jump\""},
    };
    for (const auto& c : cases) {
        HeadlessScriptError err;
        EXPECT_FALSE(KitParseScript("key 65\n" + c.word + " 1 2\n", nullptr, &err)) << c.shown;
        EXPECT_EQ(err.line, 2);
        EXPECT_EQ(err.message, "unknown command " + c.shown);
        for (unsigned char ch : err.message) EXPECT_GE(ch, 0x20) << c.shown;
        EXPECT_LE(err.message.size(), 70u);
    }
}

// The file reader takes the same lines as the text parser: ends, a last line without one, blank lines, and a
// bad line reported with the same number and reason.
TEST(KitRobustScript, TheFileReaderAgreesWithTheTextParser) {
    const std::string texts[] = {
        "move 1 2\r\nclick 3 4\n\n# note\ntype a#b\nwait 7",
        "key 65\n\n\nshift 3\n",
        "wait 1\nmove 1\n",
        "type " + std::string(HeadlessScriptLineLimit, 'q') + "\nkey 65\n",
        "",
    };
    int n = 0;
    for (const std::string& text : texts) {
        const std::string path = TempFile("agree" + std::to_string(n++), text);
        std::vector<ScriptCommand> fromText, fromFile;
        HeadlessScriptError textError, fileError;
        const bool textOk = KitParseScript(text, &fromText, &textError);
        EXPECT_EQ(KitReadScriptFile(path.c_str(), &fromFile, &fileError), textOk) << text.substr(0, 40);
        EXPECT_EQ(fileError.line, textError.line);
        EXPECT_EQ(fileError.message, textError.message);
        ASSERT_EQ(fromFile.size(), fromText.size());
        for (size_t i = 0; i < fromFile.size(); ++i) {
            EXPECT_EQ(fromFile[i].kind, fromText[i].kind);
            EXPECT_EQ(fromFile[i].a, fromText[i].a);
            EXPECT_EQ(fromFile[i].b, fromText[i].b);
            EXPECT_EQ(fromFile[i].text, fromText[i].text);
            EXPECT_EQ(fromFile[i].line, fromText[i].line);
        }
        std::remove(path.c_str());
    }
}

TEST(KitRobustScript, WhatIsNoScriptFileCannotBeRead) {
    for (const char* path : {KAVRO_BINARY_DIR, "/nonexistent/script", "/"}) {
        HeadlessScriptError err;
        std::vector<ScriptCommand> cmds;
        EXPECT_FALSE(KitReadScriptFile(path, &cmds, &err)) << path;
        EXPECT_EQ(err.line, 0) << path;
        EXPECT_FALSE(err.message.empty()) << path;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KAVRO_INPUT", KAVRO_BINARY_DIR, 1);
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "input script .*: cannot be read \\(Is a directory\\)");
}

// The virtual clock never passes its bound, so it and the times a program adds to it stay inside 32 bits.
TEST(KitRobustClock, TheClockStopsTheRunRatherThanPassItsBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program's own waits.
    EXPECT_EXIT(
        {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            for (int i = 0; i < 3; ++i) {
                kavro::PlatformWaitHundredths(INT32_MAX);
                if (HeadlessClock() < 0) std::exit(5);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "headless display: the virtual clock would pass 1000000000 hundredths");
    // A script's wait that the clock no longer has room for, named by its line.
    EXPECT_EXIT(
        {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            HeadlessAdvanceClock(HeadlessClockLimit - 10 - HeadlessClock());
            HeadlessLoadScript("key 65\nwait 20\nkey 66\n", nullptr);
            MouseEvent ev;
            for (int i = 0; i < 100; ++i) MouseGetEvent(MOUSE_ALL, &ev);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "line 2: wait: the virtual clock would pass");
    // Up to the bound itself the run goes on.
    EXPECT_EXIT(
        {
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            HeadlessAdvanceClock(HeadlessClockLimit - 10 - HeadlessClock());
            HeadlessLoadScript("wait 5\nkey 65\n", nullptr);
            MouseEvent ev;
            while (!MouseGetEvent(MOUSE_ALL, &ev)) {
            }
            kavro::PlatformWaitHundredths(5);
            std::fprintf(stderr, "clock %d\n", static_cast<int>(HeadlessClock()));
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "clock 1000000000");
}
