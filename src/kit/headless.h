// In-process control of the headless display device, for tests: feed input, move the virtual clock, look at the
// picture as it would be shown. The device is chosen with KAVRO_VIDEO=headless (or HeadlessForce) before the first
// graphics mode is set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace kavro {

// Makes the next GrSetMode open the headless device whatever KAVRO_VIDEO says.
void HeadlessForce();
// Nonzero when the headless device is the open one.
int HeadlessActive();

// Queues an event as if it came from the device (its time and, when shift is 0xFFFF, its shift are filled in).
void HeadlessPushEvent(const MouseEvent& ev);
void HeadlessPushMove(int x, int y);                   // motion to (x, y), within the mouse limits
void HeadlessPushButton(int button, int down);        // a button of KitInputKinds (MOUSE_..._BUTTON) at the pointer
void HeadlessPushClick(int x, int y);                  // move, left down, left up
void HeadlessPushKey(int key, uint16_t shift = 0);     // a kit key: character or 0x100 + scan code
// Notches of the wheel (horizontal: the one across) at the pointer: negative up or left, positive down or right.
void HeadlessPushWheel(int steps, int horizontal = 0);
// The live keyboard flags (ShiftState) from now on.
void HeadlessSetShift(uint16_t flags);
// Lets hundredths pass on the virtual clock.
void HeadlessAdvanceClock(int32_t hundredths);
int32_t HeadlessClock();
// The device's desktop clipboard, UTF-8 (empty: no text), kept for the whole process: what another program
// would have put there, and what the program put there itself (GrSetDesktopClipboard).
void HeadlessSetClipboard(const std::string& utf8);
std::string HeadlessClipboard();
// The virtual clock's bound in hundredths (about 115 days), so that the clock and the times the program adds
// to it stay inside 32 bits: a script whose waits add up to more is refused at the wait that passes it, and a
// run whose clock would pass it stops with status 2.
constexpr int32_t HeadlessClockLimit = 1000000000;

// The picture as shown, as 0xRRGGBB: the framebuffer through the palette, without (or with) the cursor overlay.
uint32_t HeadlessPixelRGB(int x, int y);  // 0 outside the screen
std::vector<uint32_t> HeadlessScreenRGB(bool withCursor);
// Writes the picture as shown, cursor included, as a PNG. Returns nonzero on success.
int HeadlessSavePNG(const char* path);
// Number of times the picture was presented (shown after a change).
long HeadlessPresentCount();
// Number of times the program moved the device's pointer (MouseWarp), where a window's would move the user's.
long HeadlessWarpCount();
// The picture as last presented (cursor included), empty before the first present of the mode. Unlike
// HeadlessScreenRGB it does not show what was drawn since.
const std::vector<uint32_t>& HeadlessShownRGB();
// Each present hands the device the boxes that may have changed since the one before. With the copy kept
// (asked for before the mode is set), the device keeps a picture of its own from those boxes alone, as the sdl
// device does in its window: it must always equal the picture presented. Pixels no box has covered yet hold
// 0xFF000000, which no picture has.
void HeadlessKeepBoxCopy(int on);
const std::vector<uint32_t>& HeadlessBoxCopyRGB();
// The number of pixels in the boxes the last present called changed (their overlaps counted twice).
long HeadlessChangedPixels();

// Stepping: the program runs on a thread of its own and the test on its, exactly one of them at a time. The
// program's side hands control back at a poll that finds no input and comes after its idle turn, wherever it
// polls (its main loop, a modal loop, a loop inside one), and waits there until the test steps it again. Only
// while no script is loaded; a poll from any other thread behaves as without stepping.
// Starts program on its thread and returns once it waits for input or has returned. Refused (false, with a
// message) while a program is being stepped.
bool HeadlessStepStart(std::function<void()> program);
// Lets the program run until it waits for input again. False (and nothing runs) once it has returned.
bool HeadlessStep();
// A program is being stepped and has not returned.
bool HeadlessStepping();
// Waits for the program's thread once it has returned; nothing without one.
void HeadlessStepJoin();

// Input scripts (KAVRO_INPUT). Parsing stops at the first line it cannot read.
struct HeadlessScriptError {
    int line = 0;          // 1-based; 0 when there is no error or the file itself cannot be read
    std::string message;   // what was wrong; empty when there is no error
};
// Loads a script from text in place of KAVRO_INPUT's file; returns false (and leaves the old script) on an error.
bool HeadlessLoadScript(const std::string& text, HeadlessScriptError* error);
// Forgets the loaded script: polls find no input and the run never ends by itself.
void HeadlessClearScript();
// Makes MouseDetect report no pointer (0) or a pointer (1), for runs without a mouse.
void HeadlessSetMouseDetected(int present);
// The status of a run stopped by a script's `check`: a repaint of the whole screen changed the picture.
constexpr int HeadlessCheckStatus = 4;
// The status of a run stopped by a script's `clipis`: the desktop's clipboard held another text. A status of
// its own, so that a scenario tells a wrong clipboard from a wrong picture (4), a bad script (2) or one that
// ran out (3) by the status alone.
constexpr int HeadlessClipStatus = 5;
// Polls left after the script ended before the run stops with status 3.
constexpr int HeadlessScriptGracePolls = 100;
// Without KAVRO_INPUT (or with it empty) a run plays an empty script, ending with status 3 after the grace
// polls, until the test interface is used: pushing input, loading or clearing a script, moving the clock,
// setting the flags or the mouse, or HeadlessForce. A test that polls before any of these should call one.
// A script's bounds: a longer line (its end not counted), or a line that takes the script past the size, is a
// bad line.
constexpr size_t HeadlessScriptLineLimit = 4096;
constexpr size_t HeadlessScriptSizeLimit = size_t{16} << 20;

}  // namespace kavro
