// The command window over the message log: its layout, Enter's way from the input line to the log, the
// view and the application, a log longer than a view can hold, and a window closed by its own command.
#include <cstring>
#include <string>
#include <tuple>

#include "core/basic.h"
#include "frames/iframe.h"
#include "gadgets/lift.h"
#include "mechanism/msglog.h"
#include "support/gadgets.h"
#include "tools/command.h"
#include "tools/tools.h"

using namespace kavro;

namespace {

// Stands for the application: notes each line it is handed, with what the log file and the view held
// at that moment, and may answer in the log or close the window.
class LineReceiver : public TObject {
public:
    std::vector<std::string> lines;
    std::vector<std::string> logAtDispatch;
    std::vector<int16_t> viewLinesAtDispatch;
    TCommandWindow* window = nullptr;
    std::string logFile;
    bool answer = false;
    bool closeWindow = false;
    int16_t HandleEvent(TEvent& event) override {
        if (event.type != evCommand || event.command != cmCommandLine) return 0;
        lines.push_back(static_cast<const char*>(event.object));
        EXPECT_EQ(event.object, static_cast<void*>(CommandBuffer));
        logAtDispatch.push_back(ReadFile(logFile));
        viewLinesAtDispatch.push_back(window && window->viewer ? window->viewer->lineCount : -1);
        if (answer) AppendLine("answer to %s", static_cast<const char*>(event.object));
        if (closeWindow) {
            delete window;
            window = nullptr;
        }
        return 1;
    }
};

class CommandWindowTest : public WindowScreen {
protected:
    ScratchFolder folder{"command"};
    char savedAppPath[PathSize] = {};
    LineReceiver receiver;
    bool openLog = true;  // as the application does before it builds a command window

    void SetUp() override {
        StartGadgets();
        WindowScreen::SetUp();
        // The log goes into this test's own folder.
        std::strcpy(savedAppPath, AppPath);
        std::strcpy(AppPath, folder.Path().c_str());
        if (openLog) OpenLog(0);
        receiver.logFile = folder.File("SPY.LOG");
        ToolsApplication = &receiver;
    }
    void TearDown() override {
        WindowScreen::TearDown();
        ToolsApplication = nullptr;
        CloseLog();
        std::strcpy(AppPath, savedAppPath);
    }
    TCommandWindow* OpenWindow() {
        TCommandWindow* w = new TCommandWindow("Commands");
        desktop->Add(w);
        receiver.window = w;
        w->edit->Select();
        Settle();
        return w;
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) HeadlessPushKey(uint8_t(*c), 0);
        Settle();
    }
    void Enter() {
        HeadlessPushKey(kbEnter, 0);
        Settle();
    }
};

TEST_F(CommandWindowTest, LaysOutAlongTheBottomWithTheInputLineUnderTheFramedView) {
    TCommandWindow* w = OpenWindow();
    EXPECT_EQ(w->bounds, TRect(5, 275, 634, 474));
    EXPECT_TRUE(w->HasOption(wfCorners));
    // The client area is the frame's inside: the input line is its bottom 22 pixels, full width.
    EXPECT_EQ(w->edit->bounds, TRect(5, 474 - 275 - 5 - 21, 624, 474 - 275 - 5));
    EXPECT_EQ(w->edit->window, w);
    TWindowIFrame* frame = FirstChildOf<TWindowIFrame>(w);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bounds, TRect(5, w->viewer->bounds.a.y - 2, 624, w->edit->bounds.a.y - 1));
    EXPECT_EQ(w->client, w->viewer->bounds);  // what is left of the client area after the lift
    EXPECT_EQ(w->lift->horizontal, 0);
    EXPECT_EQ(w->lift->bounds.b.x, 622);
    EXPECT_EQ(w->lift->bounds.a.x, 622 - 13);
    EXPECT_EQ(w->viewer->bounds, TRect(7, frame->bounds.a.y + 2, 622 - 14, frame->bounds.b.y - 2));
    EXPECT_EQ(w->viewer->vLift, w->lift);
    EXPECT_EQ(w->viewer->hLift, nullptr);
    EXPECT_EQ(w->viewer->columnCount, 80);
}

TEST_F(CommandWindowTest, EnterLogsTheEchoThenHandsTheLineOnThenShowsTheEnd) {
    AppendLine("before");
    TCommandWindow* w = OpenWindow();
    receiver.answer = true;
    Type("hello");
    Enter();
    ASSERT_EQ(receiver.lines, std::vector<std::string>{"hello"});
    // The echo was in the file before the application had the line; the view took it in afterwards.
    EXPECT_EQ(receiver.logAtDispatch[0], "before\n>> hello\n");
    EXPECT_EQ(receiver.viewLinesAtDispatch[0], 1);
    EXPECT_EQ(ReadFile(folder.File("SPY.LOG")), "before\n>> hello\nanswer to hello\n");
    EXPECT_EQ(w->viewer->lineCount, 3);
    EXPECT_STREQ(w->viewer->GetLine(1), ">> hello");
    EXPECT_STREQ(w->viewer->GetLine(2), "answer to hello");
    EXPECT_EQ(w->viewer->GetLine(3), nullptr);
    // The input line is empty, its caret and view at the start, no selection left.
    EXPECT_STREQ(w->edit->text, "");
    EXPECT_EQ(w->edit->cursor, 0);
    EXPECT_EQ(w->edit->firstVisible, 0);
    EXPECT_EQ(w->edit->selStart, -1);
    EXPECT_STREQ(CommandBuffer, "hello");
}

TEST_F(CommandWindowTest, EnterOnAnEmptyLineStillLogsAndDispatches) {
    OpenWindow();
    Enter();
    EXPECT_EQ(receiver.lines, std::vector<std::string>{""});
    EXPECT_EQ(ReadFile(folder.File("SPY.LOG")), ">> \n");
}

TEST_F(CommandWindowTest, EnterWithASelectionEmptiesTheLineAndDropsTheSelection) {
    TCommandWindow* w = OpenWindow();
    Type("select me");
    w->edit->MoveHome(1);  // the whole text selected
    ASSERT_NE(w->edit->selStart, -1);
    Enter();
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"select me"});
    EXPECT_EQ(w->edit->selStart, -1);
    Type("ab");
    EXPECT_STREQ(w->edit->text, "ab");
}

TEST_F(CommandWindowTest, TheViewScrollsSoThatTheLastLineStandsAtItsBottom) {
    for (int i = 0; i < 60; ++i) AppendLine("line %d", i);
    TCommandWindow* w = OpenWindow();
    Type("last");
    Enter();
    TCommandViewer* v = w->viewer;
    ASSERT_EQ(v->lineCount, 61);
    const int32_t h = RectHeight(v->bounds);
    // The last line's cell ends within the view, and nothing below it is in view.
    EXPECT_GE(v->scrollY + h, 61 * v->cellHeight);
    EXPECT_LT(v->scrollY + h, 62 * v->cellHeight);
    int16_t first = 0, last = 0;
    w->lift->GetWindow(first, last);
    EXPECT_EQ(first, v->scrollY);
}

// The wheel over the log's view, or over its lift, scrolls three lines a notch, as in a view of lines of its
// own; in a log of more than 16 bits of pixels, the position counted in lines, it is still three lines.
TEST_F(CommandWindowTest, TheWheelOverTheViewScrollsThreeLinesANotch) {
    TCommandWindow* w = OpenWindow();
    TCommandViewer* v = w->viewer;
    for (const int lines : {60, 5000}) {
        while (LineCount < lines) AppendLine("line %d", int(LineCount));
        Type("x");
        Enter();  // the view at the end of the log
        const int32_t unit = v->unitY;
        const int32_t end = v->scrollY * unit;
        const TPoint overView = ScreenOf(v) + TPoint(100, 20);
        const TPoint overLift = ScreenOf(w->lift) + TPoint(7, 30);
        for (const auto& [at, steps, moved] : {std::tuple{overView, -1, -3}, std::tuple{overLift, -2, -6},
                                                std::tuple{overView, 4, 9}}) {
            const int32_t before = v->scrollY * unit;
            HeadlessPushMove(at.x, at.y);
            HeadlessPushWheel(steps);
            Settle();
            EXPECT_EQ(v->scrollY * unit - before, moved * v->cellHeight) << lines << " lines, " << steps;
        }
        EXPECT_EQ(v->scrollY * unit, end) << lines << " lines: back at the end, and no further";
    }
}

// A log longer than fits in 16 bits of pixels scrolls by lines: all of it is shown, its first line as its
// last; only past the 16-bit line numbers does the view keep the log's last lines.
TEST_F(CommandWindowTest, AFiveThousandLineLogIsShownWholeAndLongerOnesToTheLastLines) {
    for (int i = 0; i < 5000; ++i) AppendLine("%d", i);
    TCommandWindow* w = OpenWindow();
    Type("end");
    Enter();
    TCommandViewer* v = w->viewer;
    EXPECT_EQ(v->lineCount, 5001);
    EXPECT_EQ(v->firstLogLine, 0);
    EXPECT_EQ(v->unitY, v->cellHeight);
    const int shown = RectHeight(v->bounds) / v->cellHeight;
    // The last line on the last full row, and the lift over the lines.
    EXPECT_EQ(v->scrollY, 5001 - shown);
    int16_t first = 0, last = 0;
    w->lift->GetWindow(first, last);
    EXPECT_EQ(first, v->scrollY);
    EXPECT_EQ(last, 5000);
    EXPECT_EQ(w->lift->rangeMax, 5000);
    // The lift brought to its start shows the log's first line.
    w->lift->SetWindow(0, int16_t(shown - 1), 1);
    Settle();
    EXPECT_EQ(v->scrollY, 0);
    EXPECT_EQ(v->cacheFirst, 0);
    ASSERT_NE(v->lineCache, nullptr);
    EXPECT_STREQ(v->lineCache[0], "0");

    for (int i = 5000; i < 70000; ++i) AppendLine("%d", i);
    Type("more");
    Enter();
    const int32_t fit = v->MaxLines();
    EXPECT_EQ(fit, INT16_MAX);
    EXPECT_EQ(v->lineCount, fit);
    EXPECT_EQ(v->firstLogLine, 70002 - fit);
    EXPECT_STREQ(v->GetLine(int16_t(fit - 1)), ">> more");
    EXPECT_STREQ(v->GetLine(int16_t(fit - 2)), "69999");
    EXPECT_EQ(v->GetLine(int16_t(fit)), nullptr);
    EXPECT_EQ(v->GetLine(-1), nullptr);
    EXPECT_EQ(v->scrollY, fit - shown);
    w->lift->GetWindow(first, last);
    EXPECT_EQ(first, v->scrollY);
    EXPECT_EQ(last - first + 1, shown);
    // The same in a shorter window.
    w->Grow(0, -60);
    Settle();
    Type("taller");
    Enter();
    const int shorter = RectHeight(v->bounds) / v->cellHeight;
    EXPECT_EQ(v->scrollY, fit - shorter);
    w->lift->GetWindow(first, last);
    EXPECT_EQ(last - first + 1, shorter);
    EXPECT_EQ(last, fit - 1);
}

TEST_F(CommandWindowTest, TheApplicationMayCloseTheWindowWhileItHandlesTheLine) {
    OpenWindow();
    receiver.closeWindow = true;
    Type("close");
    Enter();
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"close"});
    EXPECT_EQ(FirstChildOf<TCommandWindow>(desktop), nullptr);
    EXPECT_EQ(ReadFile(folder.File("SPY.LOG")), ">> close\n");
    // The loop goes on as before.
    HeadlessPushKey('x', 0);
    Settle();
}

TEST_F(CommandWindowTest, GrowingKeepsTheInputLineAtTheBottomAndStretchesIt) {
    TCommandWindow* w = new TCommandWindow(20, 40, 400, 200, "Small");
    desktop->Add(w);
    const TRect edit = w->edit->bounds, lift = w->lift->bounds, viewer = w->viewer->bounds;
    w->Grow(60, 40);
    EXPECT_EQ(w->edit->bounds, TRect(edit.a.x, edit.a.y + 40, edit.b.x + 60, edit.b.y + 40));
    EXPECT_EQ(w->lift->bounds.a.x, lift.a.x + 60);
    EXPECT_EQ(w->lift->bounds.b.y, lift.b.y + 40);
    EXPECT_EQ(w->viewer->bounds.b, TPoint(viewer.b.x + 60, viewer.b.y + 40));
}

// An application that never opens the log: the first command window opens it, empty, and closes it when
// the tools close; a log the application opened is left for it to close.
class CommandWindowWithoutLog : public CommandWindowTest {
protected:
    CommandWindowWithoutLog() { openLog = false; }
};

TEST_F(CommandWindowWithoutLog, TheWindowOpensTheLogAndShowsTheLinesTyped) {
    WriteFile(folder.File("SPY.LOG"), "an earlier run\n");
    ASSERT_EQ(LogPath, nullptr);
    TCommandWindow* w = OpenWindow();
    ASSERT_NE(LogPath, nullptr);
    EXPECT_EQ(std::string(LogPath), folder.File("SPY.LOG"));
    receiver.answer = true;
    Type("hello");
    Enter();
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"hello"});
    EXPECT_EQ(ReadFile(folder.File("SPY.LOG")), ">> hello\nanswer to hello\n");
    ASSERT_EQ(w->viewer->lineCount, 2);
    EXPECT_STREQ(w->viewer->GetLine(0), ">> hello");
    EXPECT_STREQ(w->viewer->GetLine(1), "answer to hello");
    // A second window shows the same log: it is not opened anew.
    TCommandWindow* second = new TCommandWindow(20, 40, 400, 200, "Second");
    desktop->Add(second);
    EXPECT_EQ(second->viewer->lineCount, 2);
    EXPECT_EQ(ErrorCode, 0);
    // On the screen: the view's first two rows hold grey text, the rows below are empty.
    Settle();
    const TPoint o = ScreenOf(w->viewer);
    const int ch = w->viewer->cellHeight;
    std::vector<int> ink(3, 0);
    for (int row = 0; row < 3; ++row)
        for (int y = row * ch; y < (row + 1) * ch; ++y)
            for (int x = 0; x < 80; ++x) ink[size_t(row)] += Pixel(o.x + x, o.y + y) == LibraryRGB(lcLightGrey);
    EXPECT_GT(ink[0], 20);
    EXPECT_GT(ink[1], 20);
    EXPECT_EQ(ink[2], 0);
    CloseCommandLog();
    EXPECT_EQ(LogPath, nullptr);
    // The application's own log stays open for it to close.
    OpenLog(1);
    CloseCommandLog();
    EXPECT_NE(LogPath, nullptr);
    EXPECT_EQ(LineCount, 2);
}

TEST_F(CommandWindowTest, DefaultPartsHaveNoLinksAndDoNothingOnEnter) {
    TCommandEdit* edit = new TCommandEdit();
    EXPECT_EQ(edit->window, nullptr);
    EXPECT_EQ(edit->fieldColour, lcBlack);
    EXPECT_EQ(edit->textColour, lcLightGrey);
    EXPECT_EQ(edit->options & (gfGrowTop | gfGrowRight | gfGrowBottom), gfGrowTop | gfGrowRight | gfGrowBottom);
    EXPECT_EQ(edit->HandleKey(kbEnter, 0), 0);
    delete edit;
    TCommandWindow* w = new TCommandWindow();
    EXPECT_EQ(w->edit, nullptr);
    EXPECT_EQ(w->viewer, nullptr);
    EXPECT_EQ(w->Execute(), 1);  // logs and dispatches; no view to move
    delete w;
    EXPECT_EQ(receiver.lines.size(), 1u);
}

// A gadget of the window the program destroys leaves the window no pointer to it, and Enter still works.
TEST_F(CommandWindowTest, AGadgetDestroyedLeavesNoPointerToIt) {
    TCommandWindow* w = OpenWindow();
    delete static_cast<TCommandViewer*>(w->viewer);
    delete static_cast<TLift*>(w->lift);
    EXPECT_EQ(static_cast<TCommandViewer*>(w->viewer), nullptr);
    EXPECT_EQ(static_cast<TLift*>(w->lift), nullptr);
    Type("abc");
    HeadlessPushKey(kbEnter, 0);
    Settle();
    EXPECT_EQ(receiver.lines, std::vector<std::string>{"abc"});
    delete static_cast<TCommandEdit*>(w->edit);
    EXPECT_EQ(static_cast<TCommandEdit*>(w->edit), nullptr);
    HeadlessPushKey(kbEnter, 0);
    Settle();
}

}  // namespace
