/// \file
/// The command window, the toolkit's console: a framed window with a one-line input at its bottom and,
/// above it, a view of the message log with a vertical lift. Enter writes the line into the log as an echo
/// (">> " and the text), hands it to the application as cmCommandLine and shows the end of the log, where
/// the echo and the application's answer now stand. The library gives the text no meaning.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "frames/stdwindow.h"
#include "gadgets/editline.h"
#include "gadgets/scroller.h"

namespace kavro {

class TLift;
class TCommandWindow;

/// Room of the command buffer: 80 characters and the terminator.
constexpr int CommandBufferSize = 81;
/// The last line entered, shared by every command window; cmCommandLine's object points here.
extern char CommandBuffer[CommandBufferSize];

/// The command window's view of the message log, with its lines shown in a text scroller.
class TCommandViewer : public TTextScroller {
public:
    KAVRO_CLASS_MEMBERS(TCommandViewer);

    /// Log line shown as the view's line 0. The view's line numbers are 16-bit: a log of more than
    /// MaxLines lines shows its last ones.
    int32_t firstLogLine;

    TCommandViewer();  ///< the default form, which the class register and the loader build
    /// No horizontal lift; 80 columns and the log's lines.
    ///@{
    TCommandViewer(int16_t x, int16_t y, int16_t width, int16_t height, TLift* vLift);
    TCommandViewer(const TRect& rect, TLift* vLift);
    ///@}
    ~TCommandViewer() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Line n of the view from the log (cut at 199 characters), none outside the log.
    const char* GetLine(int16_t n) override;

    /// Takes the log's line count again (as many of its last lines as fit).
    void FollowLog(int16_t refresh);
    /// Lines the view can hold at most.
    int32_t MaxLines() const;
};

/// The command window's input line: Enter hands the line typed to the window.
class TCommandEdit : public TEditLine {
public:
    KAVRO_CLASS_MEMBERS(TCommandEdit);

    TLink<TCommandWindow> window;  ///< the window whose Execute Enter runs; not owned; none once it is destroyed

    TCommandEdit();  ///< the default form, which the class register and the loader build
    /// 80 characters, steps of 10, framed (22 high); it keeps to its window's bottom and stretches with it.
    TCommandEdit(int16_t x, int16_t y, int16_t width);
    ~TCommandEdit() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The edit line's keys; Enter hands the line to the window and empties it. Enter travels on unless
    /// the window went while the command was handled.
    int16_t HandleKey(uint16_t key, uint16_t shift) override;

private:
    void InitCommandEdit();
};

/// The command window: a console along the bottom of the screen, a log view over an input line.
class TCommandWindow : public TStdWindow {
public:
    KAVRO_CLASS_MEMBERS(TCommandWindow);

    /// The window's parts, children destroyed with it; none in a default window, nor once one of them is
    /// destroyed.
    ///@{
    TLink<TCommandEdit> edit;
    TLink<TCommandViewer> viewer;
    TLink<TLift> lift;
    ///@}

    TCommandWindow();  ///< the default form, which the class register and the loader build
    /// Along the bottom of the screen with a 5-pixel margin, 200 high. The full constructors open the
    /// message log (empty) when the application has not, and it then stays open until the tools close.
    ///@{
    explicit TCommandWindow(const char* title);
    TCommandWindow(int16_t x, int16_t y, int16_t width, int16_t height, const char* title);
    ///@}
    ~TCommandWindow() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;

    /// The echo into the log, the line to the application, the view at the log's end. Returns 0 when the
    /// window was destroyed while the application handled the line (nothing of it may be touched then).
    int16_t Execute();

private:
    void Construct(int16_t x, int16_t y, int16_t width, int16_t height, const char* title);
};

/// Closes the message log if a command window opened it and it is still open; the log an application
/// opened is its own to close. The tools module calls it when it closes.
void CloseCommandLog();

}  // namespace kavro
