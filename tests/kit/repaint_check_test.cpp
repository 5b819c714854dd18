// The input script's `check`: the picture, once the program has painted what it has pending, must be the
// one a repaint of the whole screen gives; and KAVRO_INPUT_PROGRESS, which says how far a script came when
// the program ends before it.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/script.h"
#include "kit_fixture.h"

using namespace kavro;

namespace {

// A program's picture as it paints it when the kit asks: a black screen with a small box in the model's colour.
// A change of the colour is pending until painted, unless the test "forgets" to mark it.
struct Model {
    GrColor colour = 0x00FF00;
    bool pending = false;
    std::vector<int> calls;  // the hook's arguments in order
};
Model& M() {
    static Model m;
    return m;
}

void PaintBox() { GrFilledBox(1, 2, 3, 3, M().colour); }

void ModelRepaint(int whole) {
    M().calls.push_back(whole);
    if (whole) {
        GrFilledBox(0, 0, GrMaxX(), GrMaxY(), 0);
        PaintBox();
    } else if (M().pending) {
        PaintBox();
    }
    M().pending = false;
}

class KitCheck : public KitScreen {
protected:
    void SetUp() override {
        KitScreen::SetUp();
        M() = Model{};
        ModelRepaint(1);
        M().calls.clear();
    }
    void TearDown() override {
        HeadlessClearScript();
        KitScreen::TearDown();
    }
    // One turn of the program: an event, else its idle work, where it answers a repaint request (unless it is
    // one that cannot be asked).
    static MouseEvent Next(bool answers = true) {
        MouseEvent ev;
        if (MouseGetEvent(MOUSE_ALL | MOUSE_POLL, &ev)) return ev;
        if (answers && GrRepaintRequested()) {
            ModelRepaint(0);
            GrRepaintAnswer(0);
            ModelRepaint(1);
            GrRepaintAnswer(1);
        }
        return MouseEvent{};
    }
    // The next key, past the idle turns; 0 when none comes in a few polls.
    static int NextKey() {
        for (int i = 0; i < 5; ++i)
            if (const MouseEvent ev = Next(); ev.flags == MOUSE_KEY) return ev.key;
        return 0;
    }
};

std::string ScriptFile(const std::string& name, const std::string& text) {
    const std::string path = std::string(KAVRO_BINARY_DIR) + "/repaint_check_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

TEST(KitCheckParse, CheckTakesNoArguments) {
    std::vector<ScriptCommand> cmds;
    HeadlessScriptError err;
    ASSERT_TRUE(KitParseScript("check\n  check   # the end\n", &cmds, &err)) << err.message;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Check);
    EXPECT_EQ(cmds[1].line, 2);
    EXPECT_FALSE(KitParseScript("key 65\ncheck now\n", &cmds, &err));
    EXPECT_EQ(err.line, 2);
    EXPECT_EQ(err.message, "check: takes nothing");
}

TEST_F(KitCheck, APictureTheRepaintGivesAgainPasses) {
    // As drawn, and with a change the program has marked but not yet painted: the check paints the pending
    // damage first, so neither is a difference.
    ASSERT_TRUE(HeadlessLoadScript("check\nkey 65\n", nullptr));
    EXPECT_EQ(NextKey(), 65);
    EXPECT_EQ(M().calls, (std::vector<int>{0, 1})) << "pending damage first, then the whole screen";
    M().colour = 0xFF0000;
    M().pending = true;
    M().calls.clear();
    ASSERT_TRUE(HeadlessLoadScript("check\nkey 66\n", nullptr));
    EXPECT_EQ(NextKey(), 66);
    EXPECT_EQ(M().calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(GrPixel(2, 2), GrColor(0xFF0000));
}

TEST_F(KitCheck, APictureTheRepaintChangesStopsTheRunWithStatus4) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The colour changed and nothing marked it: the six pixels of the box differ.
    EXPECT_EXIT(
        {
            M().colour = 0x0000FF;
            HeadlessLoadScript("key 65\ncheck\nkey 66\n", nullptr);
            for (int i = 0; i < 10; ++i) Next();
            std::exit(0);
        },
        ::testing::ExitedWithCode(HeadlessCheckStatus),
        "input script \\(test\\) line 2: check: a full repaint changed 6 pixels within \\(1, 2\\)-\\(3, 3\\); "
        "at \\(1, 2\\) 0x00FF00 became 0x0000FF");
}

TEST_F(KitCheck, WithoutAWayToRepaintTheCheckIsABadRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeadlessLoadScript("check\nkey 65\n", nullptr);
            for (int i = 0; i < 2 * HeadlessScriptGracePolls; ++i) Next(false);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "line 1: check: the program gives no way to repaint its picture");
}

TEST(KitInputProgress, ARunEndedBeforeItsScriptSaysHowFarItCame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = ScriptFile("three.txt", "# three keys\nkey 65\nwait 3\nkey 66\nkey 67\n");
    struct Case {
        const char* what;
        const char* progress;  // KAVRO_INPUT_PROGRESS; null: unset
        int keys;              // keys taken before the graphics close
        const char* says;      // all of standard error
    } cases[] = {
        {"after the first key", "1", 1, "^input script .*repaint_check_three.txt: the program ended after line 2, 1 "
                                          "of 4 commands played\ndone\n$"},
        {"after the wait", "1", 2, "ended after line 4, 3 of 4 commands played\ndone\n$"},
        {"the script used up", "1", 3, "^done\n$"},
        {"without the switch", nullptr, 1, "^done\n$"},
        {"with it empty", "", 1, "^done\n$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                setenv("KAVRO_INPUT", path.c_str(), 1);
                if (c.progress) setenv("KAVRO_INPUT_PROGRESS", c.progress, 1);
                else unsetenv("KAVRO_INPUT_PROGRESS");
                setenv("KAVRO_VIDEO", "headless", 1);
                GrSetMode(GrModeGraphics, 16, 16, 16);
                MouseEvent ev;
                for (int taken = 0; taken < c.keys;)
                    if (MouseGetEvent(MOUSE_ALL, &ev) && ev.flags == MOUSE_KEY) ++taken;
                GrSetMode(GrModeText);
                std::fprintf(stderr, "done\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), c.says)
            << c.what;
    }
}
