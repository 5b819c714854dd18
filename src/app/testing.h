// Tests of an application in the test program's own process: the library started on the headless display in
// a scratch system folder, the application's own object, input as the user gives it, the virtual clock and the
// picture. Made for GoogleTest and usable from any framework: nothing here fails a test by itself, each call
// says what it found.
//
//     TEST(Hello, F3OpensAWindow) {
//         TTestSession ui;                         // before the application
//         THelloApp& app = ui.Start<THelloApp>("hello");
//         EXPECT_TRUE(ui.Key(kbF3));               // the key, then the loop until idle
//         EXPECT_EQ(app.greetings, 1);
//         EXPECT_EQ(ui.Pixel(250, 230), TTestSession::Rgb(LibraryColors[lcMidGrey]));  // the new window's face
//     }                                            // the application closed, the folder gone
//
// One session at a time, in one thread. The screen saver is kept away (its delay is the longest there is).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "core/event.h"
#include "graphics/colors.h"  // LibraryColors
#include "kit/kit.h"

namespace kavro {

class TTestSession {
public:
    // A new scratch system folder holding fonts.map, datas/ and fonts/ of systemFolder (by default of
    // $KAVROPATH; without either it starts empty and the library takes its built-in defaults). For the
    // session KAVROPATH names it, the trace goes into it, KAVRO_INPUT is unset and the display is headless;
    // they are restored at the end. Standard input is at its end from now on, so the start's "Press a
    // key..." goes on at once. A folder that cannot be made or copied ends the program with a message.
    explicit TTestSession(const char* systemFolder = nullptr);
    ~TTestSession();  // End
    TTestSession(const TTestSession&) = delete;
    TTestSession& operator=(const TTestSession&) = delete;

    // The scratch system folder; a kavro.cfg written there before Start is the set-up the run uses.
    const std::string& Folder() const { return folder_; }
    std::string TracePath() const { return folder_ + "/trace.txt"; }

    // Makes the application with these arguments (its constructor's Init starts the library), then runs the
    // loop until idle, so that the first picture is painted. The session owns it and deletes it at the end;
    // a second Start ends the first application before.
    template <class Program, class... Args>
    Program& Start(Args&&... args) {
        BeforeStart();
        Program* app = new Program(std::forward<Args>(args)...);
        AfterStart(app);
        return *app;
    }
    // The running application (Application), or null. An application made by the test itself, after the
    // session and deleted before its end, is driven the same way.
    TApp* App() const;

    // Input as the user gives it, each followed by RunUntilIdle, whose answer it returns (false also
    // without an application). Keys are the library's codes: 'a', kbEnter, kbF3, kbAltQ... The clock moves
    // on past the double-click gap before a press when the last one was too recent, so that two clicks are
    // never one double click.
    bool Key(uint16_t key, uint16_t shift = 0);
    // One key a character (UTF-8 in, code page 437 out; "\n" is Enter). False, typing nothing, when a
    // character is not in the code page.
    bool Type(const std::string& utf8);
    // A press and release of the left button, or of any button of the kit's table (MOUSE_..._BUTTON).
    bool Click(int x, int y, int button = MOUSE_LEFT_BUTTON);
    bool DoubleClick(int x, int y);
    bool RightClick(int x, int y);
    bool Move(int x, int y);
    // The pointer to (x, y), then notches of the wheel there: negative up, positive down; HWheel's wheel
    // goes across, negative left, positive right.
    bool Wheel(int x, int y, int steps);
    bool HWheel(int x, int y, int steps);
    // A press at (x1, y1), the move to (x2, y2) and the release there, queued whole for the drag's loop.
    bool Drag(int x1, int y1, int x2, int y2);
    // The live keyboard flags (ShiftState: kbLeftShift, kbCtrlShift, kbAltShift) from now on.
    void SetShift(uint16_t flags);

    // The desktop's clipboard, UTF-8 (empty: no text), empty when the session starts: what another program
    // puts there for the application to paste, and what the application's cut and copy put there.
    void SetDesktopClipboard(const std::string& utf8);
    std::string DesktopClipboard() const;

    // The same input queued without running the loop, for a modal run: a dialog opened by the first of
    // them takes the rest from the queue, then RunUntilIdle. Queued input comes all at the same instant,
    // so two queued presses make a double click; work a dialog by its keys and at most one click, or with
    // a script (shell tests). A modal run that waits for input nobody queued ends the program with status
    // 3 and "input script ended" after 100 empty polls, instead of waiting for ever.
    void QueueKey(uint16_t key, uint16_t shift = 0);
    bool QueueType(const std::string& utf8);
    void QueueClick(int x, int y);

    // Turns of the event loop until the input and the posted events are used up and an idle turn (which
    // repaints) has passed, or the application's run has ended. False when that takes more than maxTurns.
    bool RunUntilIdle(int maxTurns = 1000);
    // Lets the virtual clock run one hundredth at a time with a turn each (timers, delayed commands and the
    // clock event come as in a run), then RunUntilIdle.
    bool AdvanceClock(int32_t hundredths);
    int32_t Clock() const;  // hundredths since the start (ClockHundredths)

    // The application's run has ended (its quit was accepted): endState is nonzero.
    bool Ended() const;
    int32_t EndState() const;

    // The picture: what the screen shows as 0xRRGGBB, without the cursor (0 outside the screen).
    int Width() const;
    int Height() const;
    uint32_t Pixel(int x, int y) const;
    std::vector<uint32_t> Screen(bool withCursor = false) const;  // row by row from the top left
    // Pixels of that colour in the rectangle (corners included, cut to the screen).
    long CountPixels(uint32_t rgb, int x1, int y1, int x2, int y2) const;
    // How a colour value shows in the current mode, as 0xRRGGBB: Rgb(LibraryColors[lcWhite]) is white.
    static uint32_t Rgb(GrColor color);
    // The screen as shown, cursor included, as a PNG. False when it cannot be written.
    bool SaveShot(const std::string& path) const;

    // Deletes the application (which closes the library), restores the variables and removes the folder.
    // Once; the destructor calls it.
    void End();

private:
    void BeforeStart();
    void AfterStart(TApp* app);
    uint32_t Turn();  // one turn of the loop; the kind of event it fetched
    void PushPress(int x, int y, int button, bool spaced);
    void PushClick(int x, int y, int button, bool spaced);  // a press and its release
    bool PushWheel(int x, int y, int steps, bool horizontal);

    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::string folder_;
    std::vector<Saved> saved_;
    TApp* owned_ = nullptr;
    bool ended_ = false;
};

}  // namespace kavro
