#include "tools/command.h"

#include <cstring>

#include "core/atom.h"
#include "core/event.h"
#include "frames/iframe.h"
#include "gadgets/lift.h"
#include "graphics/colors.h"
#include "kit/kit.h"
#include "mechanism/msglog.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace kavro {

KAVRO_CLASS(TCommandViewer);
KAVRO_CLASS(TCommandEdit);
KAVRO_CLASS(TCommandWindow);

char CommandBuffer[CommandBufferSize] = {};

namespace {

// The log line last read for a viewer, shared by all of them.
char ViewerLine[LogLineSize];

// The windows whose Execute is running, innermost first: a window destroyed meanwhile clears its entry,
// so that Execute knows not to go on.
struct TRunningExecute {
    TCommandWindow* window;
    TRunningExecute* outer;
};
TRunningExecute* RunningExecutes = nullptr;

// A command window opened the message log, since the application had not.
bool LogOpenedHere = false;

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Viewer

TCommandViewer::TCommandViewer() : TTextScroller(), firstLogLine(0) {}

TCommandViewer::TCommandViewer(int16_t x, int16_t y, int16_t width, int16_t height, TLift* vLift)
    : TTextScroller(x, y, width, height, nullptr, vLift), firstLogLine(0) {
    FollowLog(1);
}

TCommandViewer::TCommandViewer(const TRect& rect, TLift* vLift)
    : TCommandViewer(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), vLift) {}

TCommandViewer::~TCommandViewer() {}

TAtom* TCommandViewer::Build() { return new TCommandViewer(); }

// The view's line numbers are 16-bit; a world taller than the lifts' 16 bits of pixels scrolls by lines,
// so every one of them can be reached.
int32_t TCommandViewer::MaxLines() const { return INT16_MAX; }

void TCommandViewer::FollowLog(int16_t refresh) {
    const int32_t total = LogPath ? LineCount : 0;
    const int32_t shown = total < MaxLines() ? total : MaxLines();
    firstLogLine = total - shown;
    SetSize(80, int16_t(shown), refresh);
}

const char* TCommandViewer::GetLine(int16_t n) {
    if (n < 0 || n >= lineCount || !LogPath) return nullptr;
    const int32_t line = firstLogLine + n;
    if (line >= LineCount) return nullptr;
    ReadLine(line, ViewerLine);
    return ViewerLine;
}

// ---------------------------------------------------------------------------------------------------------------
// Input line

void TCommandEdit::InitCommandEdit() {
    window = nullptr;
    options = uint16_t(options | gfGrowTop | gfGrowRight | gfGrowBottom);
    fieldColour = lcBlack;
    textColour = lcLightGrey;
}

TCommandEdit::TCommandEdit() : TEditLine() { InitCommandEdit(); }

TCommandEdit::TCommandEdit(int16_t x, int16_t y, int16_t width) : TEditLine(x, y, width, 80, 10, 1) {
    InitCommandEdit();
}

TCommandEdit::~TCommandEdit() {}

TAtom* TCommandEdit::Build() { return new TCommandEdit(); }

int16_t TCommandEdit::HandleKey(uint16_t key, uint16_t shift) {
    if (TEditLine::HandleKey(key, shift)) return 1;
    if (key != kbEnter) return 0;
    std::strncpy(CommandBuffer, text ? text : "", CommandBufferSize - 1);
    CommandBuffer[CommandBufferSize - 1] = 0;
    // ReplaceText drops the selection too: a kept one would name characters the empty line no longer has.
    ReplaceText(nullptr);
    firstVisible = 0;
    cursor = 0;
    InvalidateAll();
    // The window (and this line with it) may be gone once the application has handled the line: then
    // Enter is consumed, so that the dispatch that brought it here stops without touching them.
    if (window && !window->Execute()) return 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Window

TCommandWindow::TCommandWindow() : TStdWindow(), edit(nullptr), viewer(nullptr), lift(nullptr) {}

TCommandWindow::TCommandWindow(const char* title)
    : TStdWindow(5, int16_t(GrMaxY() - 204), int16_t(GrMaxX() - 9), 200, title, wfCorners),
      edit(nullptr), viewer(nullptr), lift(nullptr) {
    Construct(5, int16_t(GrMaxY() - 204), int16_t(GrMaxX() - 9), 200, title);
}

TCommandWindow::TCommandWindow(int16_t x, int16_t y, int16_t width, int16_t height, const char* title)
    : TStdWindow(x, y, width, height, title, wfCorners), edit(nullptr), viewer(nullptr), lift(nullptr) {
    Construct(x, y, width, height, title);
}

void TCommandWindow::Construct(int16_t, int16_t, int16_t, int16_t, const char*) {
    // The window shows and appends to the log: without it, nothing typed would appear.
    if (!LogPath) {
        OpenLog(0);
        LogOpenedHere = LogPath != nullptr;
    }
    edit = new TCommandEdit(client.a.x, int16_t(client.b.y - 21), int16_t(RectWidth(client)));
    Add(edit);
    edit->window = this;
    client.b.y = int16_t(client.b.y - 22);
    Add(new TWindowIFrame(client));
    lift = new TLift(client, 0);
    Add(lift);
    viewer = new TCommandViewer(client, lift);
    Add(viewer);
}

TCommandWindow::~TCommandWindow() {
    for (TRunningExecute* run = RunningExecutes; run; run = run->outer)
        if (run->window == this) run->window = nullptr;
}

TAtom* TCommandWindow::Build() { return new TCommandWindow(); }

int16_t TCommandWindow::Execute() {
    AppendLine(">> %s", CommandBuffer);
    TEvent event;
    event.type = evCommand;
    event.command = cmCommandLine;
    event.object = CommandBuffer;
    TObject* application = ToolsApplication ? ToolsApplication : ShellAbove(this);
    TRunningExecute run{this, RunningExecutes};
    RunningExecutes = &run;
    if (application) application->Dispatch(event);
    RunningExecutes = run.outer;
    if (!run.window) return 0;
    if (viewer) {
        viewer->FollowLog(0);
        const int32_t past = int32_t(viewer->lineCount) + 1;
        viewer->ShowCell(0, int16_t(past < INT16_MAX ? past : INT16_MAX), 1);
        viewer->InvalidateAll();
    }
    return 1;
}

void CloseCommandLog() {
    if (LogOpenedHere && LogPath) CloseLog();
    LogOpenedHere = false;
}

}  // namespace kavro
