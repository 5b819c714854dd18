/// \file
/// Tests of an application in the test program's own process: the library started on the headless display in
/// a scratch system folder, the application's own object, input as the user gives it, the virtual clock and the
/// picture. Made for GoogleTest and usable from any framework: nothing here fails a test by itself, each call
/// says what it found.
///
///     TEST(Hello, F4AsksForAName) {
///         TTestSession ui;                         // before the application
///         THelloApp& app = ui.Start<THelloApp>("hello");
///         EXPECT_TRUE(ui.Key(kbF4));               // returns with the dialog up, waiting for input
///         EXPECT_EQ(ui.InModal(), 1);
///         EXPECT_TRUE(ui.Type("Ann\n"));           // typed into it, then Enter: its OK
///         EXPECT_EQ(ui.InModal(), 0);
///         EXPECT_STREQ(app.name, "worldAnn");
///     }                                            // the application closed, the folder gone
///
/// The application started here runs on a thread of its own, and only while the test waits: each input call
/// hands it control and returns once it waits for input again, in its main loop or in a modal loop (a dialog,
/// the colour editor, a question), however deep. Between two calls the test reads the picture and the
/// application's state as they stand. One session at a time, driven from one thread. The screen saver is kept
/// away (its delay is the longest there is). Console output (banners, "Press a key...") goes to the folder
/// (ConsoleText); with KAVRO_TEST_VERBOSE=1 it goes to standard output as in a run, and the trace after it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "core/event.h"
#include "graphics/colors.h"  // LibraryColors
#include "kit/kit.h"

namespace kavro {

/// A test of an application run in the test program's own process, driven as a user would drive it.
/// Start makes the application on a thread of its own; each input call (Key, Type, Click...) hands it control
/// and returns once it waits for input again, in its main loop or in a dialog. Between two calls the test reads
/// the picture and the application's state as they stand. The file's description has a whole example.
class TTestSession {
public:
    /// A new scratch system folder holding fonts.map, datas/ and fonts/ of systemFolder (by default of
    /// $KAVROPATH; without either it starts empty and the library takes its built-in defaults). For the
    /// session KAVROPATH names it, the trace goes into it, KAVRO_INPUT is unset and the display is headless;
    /// they are restored at the end. Standard input is at its end from now on, so the start's "Press a
    /// key..." goes on at once. A folder that cannot be made or copied ends the program with a message.
    explicit TTestSession(const char* systemFolder = nullptr);
    ~TTestSession();  ///< End
    TTestSession(const TTestSession&) = delete;
    TTestSession& operator=(const TTestSession&) = delete;

    /// The scratch system folder; a kavro.cfg written there before Start is the set-up the run uses.
    ///@{
    const std::string& Folder() const { return folder_; }
    std::string TracePath() const { return folder_ + "/trace.txt"; }  ///< the run's trace file, in that folder
    ///@}

    /// Makes the application with these arguments on its own thread (its constructor's Init starts the
    /// library), then runs its loop until it waits for input, so that the first picture is painted. The
    /// session owns it and deletes it at the end; a second Start ends the first application before.
    template <class Program, class... Args>
    Program& Start(Args&&... args) {
        BeforeStart();
        Program* app = nullptr;
        Launch([&]() -> TApp* {
            app = new Program(std::forward<Args>(args)...);
            return app;
        });
        return *app;
    }
    /// The running application (Application), or null. An application made by the test itself, after the
    /// session and deleted before its end, is driven turn by turn on the test's thread instead: a modal run
    /// of its takes its input from the queue (QueueKey).
    TApp* App() const;
    /// The number of modal runs (ExecView) waiting for input now, nested; 0 in the main loop.
    int InModal() const;

    /// Input as the user gives it, each followed by RunUntilIdle, whose answer it returns (false also
    /// without an application): each returns once the application waits for input again. Keys are the library's codes: 'a', kbEnter, kbF3, kbAltQ... The clock moves
    /// on past the double-click gap before a press when the last one was too recent, so that two clicks are
    /// never one double click.
    bool Key(uint16_t key, uint16_t shift = 0);
    /// One key a character (UTF-8 in, code page 437 out; "\n" is Enter). False, typing nothing, when a
    /// character is not in the code page.
    bool Type(const std::string& utf8);
    /// A press and release of the left button, or of any button of the kit's table (MOUSE_..._BUTTON).
    ///@{
    bool Click(int x, int y, int button = MOUSE_LEFT_BUTTON);
    bool DoubleClick(int x, int y);  ///< two clicks of the left button in quick succession
    bool RightClick(int x, int y);   ///< a press and release of the right button
    bool Move(int x, int y);         ///< the pointer to (x, y), no button changed
    ///@}
    /// The pointer to (x, y), then notches of the wheel there: negative up, positive down; HWheel's wheel
    /// goes across, negative left, positive right.
    ///@{
    bool Wheel(int x, int y, int steps);
    bool HWheel(int x, int y, int steps);
    ///@}
    /// A press at (x1, y1), the move to (x2, y2) and the release there, queued whole for the drag's loop.
    bool Drag(int x1, int y1, int x2, int y2);
    /// The live keyboard flags (ShiftState: kbLeftShift, kbCtrlShift, kbAltShift) from now on.
    void SetShift(uint16_t flags);

    /// The desktop's clipboard, UTF-8 (empty: no text), empty when the session starts: what another program
    /// puts there for the application to paste, and what the application's cut and copy put there.
    ///@{
    void SetDesktopClipboard(const std::string& utf8);
    std::string DesktopClipboard() const;
    ///@}

    /// The same input queued without running the loop: what comes at one instant, taken by whatever reads
    /// it next, then RunUntilIdle. Two queued presses make a double click. Needed only for an application
    /// the test made itself, whose modal runs go on inside the test's own call: queued before the call that
    /// opens the dialog, or the run, waiting for input nobody queued, ends the program with status 3 and
    /// "input script ended" after 100 empty polls.
    ///@{
    void QueueKey(uint16_t key, uint16_t shift = 0);
    bool QueueType(const std::string& utf8);
    void QueueClick(int x, int y);
    ///@}

    /// The application runs until the input and the posted events are used up, an idle turn (which repaints)
    /// has passed and it waits for input again, or its run has ended. For an application the test made, turns
    /// on this thread, false when that takes more than maxTurns.
    bool RunUntilIdle(int maxTurns = 1000);
    /// Lets the virtual clock run one hundredth at a time, the application running each (timers, delayed
    /// commands and the clock event come as in a run), then RunUntilIdle.
    ///@{
    bool AdvanceClock(int32_t hundredths);
    int32_t Clock() const;  ///< hundredths since the start (ClockHundredths)
    ///@}

    /// The application's run has ended (its quit was accepted): endState is nonzero.
    ///@{
    bool Ended() const;
    int32_t EndState() const;
    ///@}

    /// The picture: what the screen shows as 0xRRGGBB, without the cursor (0 outside the screen).
    ///@{
    int Width() const;                   ///< the screen's width in pixels
    int Height() const;                  ///< the screen's height in pixels
    uint32_t Pixel(int x, int y) const;  ///< the pixel at (x, y)
    std::vector<uint32_t> Screen(bool withCursor = false) const;  ///< row by row from the top left
    ///@}
    /// Pixels of that colour in the rectangle (corners included, cut to the screen).
    long CountPixels(uint32_t rgb, int x1, int y1, int x2, int y2) const;
    /// How a colour value shows in the current mode, as 0xRRGGBB: Rgb(LibraryColors[lcWhite]) is white.
    static uint32_t Rgb(GrColor color);
    /// The screen as shown, cursor included, as a PNG. False when it cannot be written.
    bool SaveShot(const std::string& path) const;
    /// Once failed() says so at the end of a call of this session's, or at its end, the screen as it stands
    /// is saved as `<name>.png` in the current folder, once. With GoogleTest, SaveShotOnFailure(ui) below
    /// gives the test's name and its failure.
    void SaveShotOnFailure(const std::string& name, std::function<bool()> failed);
    /// The console's text of the session so far (banners, "Press a key...", messages); empty when verbose.
    std::string ConsoleText() const;

    /// Ends what runs as the user would (each modal run as by Esc, then the main loop), deletes the
    /// application (which closes the library), restores the variables and removes the folder. Once; the
    /// destructor calls it.
    void End();

private:
    void BeforeStart();
    void Launch(std::function<TApp*()> make);
    bool Stepped() const;  ///< the application runs on its own thread
    void Finish();         ///< ends that thread's run, wherever it stands
    bool Drive();          ///< the queued input to the application, until it waits again
    void CheckFailure();
    uint32_t Turn();  ///< one turn of the loop; the kind of event it fetched
    void PushPress(int x, int y, int button, bool spaced);
    void PushClick(int x, int y, int button, bool spaced);  ///< a press and its release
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
    bool stepped_ = false;   ///< owned_ runs on the stepped thread
    bool stopping_ = false;  ///< its main loop ends at the end of the turn
    bool verbose_ = false;
    std::string shotName_;
    std::function<bool()> failed_;
};

#if defined(GOOGLETEST_INCLUDE_GTEST_GTEST_H_) || defined(GTEST_INCLUDE_GTEST_GTEST_H_)
/// The screen saved as <suite>.<test>.png when the running test has failed (include <gtest/gtest.h> first).
inline void SaveShotOnFailure(TTestSession& ui) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "session";
    ui.SaveShotOnFailure(name, [] { return ::testing::Test::HasFailure(); });
}
#endif

}  // namespace kavro
