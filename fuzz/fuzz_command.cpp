// The message log of any bytes read back by the command window: the window opened on it at any size,
// scrolled by keys, the lift's arrows and track, drags of its thumb and the wheel of clicks in the view,
// and lines typed and entered. After each step the view shows only lines the log has, each inside its
// buffer, its scroll position stays inside its world, and entering a line leaves every earlier line
// reading back as it did, with the echo after them.
//
// Input: bytes 0-1 the log's length (little-endian, cut to what follows), the log's bytes, then four
// bytes of geometry (x, y, width, height of the window: 0 for the standard window along the bottom),
// then steps of two bytes, an operation and its argument.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/event.h"
#include "gadgets/lift.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "mechanism/msglog.h"
#include "tools/command.h"
#include "windows/desktop.h"
#include "whole.h"

using namespace kavro;

namespace {

struct Reader {
    const uint8_t *data;
    size_t size, at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
};

const uint16_t Keys[] = {kbUp,       kbDown,      kbPgUp,   kbPgDn,  kbHome, kbEnd,   kbCtrlLeft,
                         kbCtrlRight, kbLeft,      kbRight,  kbTab,   kbShiftTab, kbBackspace, kbDelete,
                         kbF1, kbInsert, kbEnter, 'a', ' ', '>'};

std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    char line[LogLineSize + 1];
    for (int32_t n = 0; n < LineCount; ++n) {
        line[LogLineSize] = 'G';
        ReadLine(n, line);
        Check(line[LogLineSize] == 'G');
        Check(std::memchr(line, 0, LogLineSize) != nullptr);
        lines.push_back(line);
    }
    return lines;
}

void CheckWindow(TCommandWindow *w) {
    TCommandViewer *v = w->viewer;
    Check(v && w->edit && w->lift);
    Check(v->lineCount >= 0 && v->lineCount <= v->MaxLines());
    Check(v->firstLogLine >= 0 && v->firstLogLine + v->lineCount <= LineCount);
    Check(v->scrollY >= 0 && v->scrollX >= 0);
    for (int16_t n = -1; n <= v->lineCount; ++n) {
        const char *line = v->GetLine(n);
        if (n < 0 || n >= v->lineCount) {
            Check(line == nullptr);
        } else {
            Check(line != nullptr && std::strlen(line) < size_t(LogLineSize));
        }
    }
    Check(std::strlen(w->edit->text) <= 80);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzwhole::Session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    TTestSession &ui = fuzzwhole::Session();
    Reader in{data, size};
    size_t length = in.Byte();
    length |= size_t(in.Byte()) << 8;
    if (length > size - 2) length = size - 2;
    fuzzwhole::WriteFile("SPY.LOG", data + 2, length);
    in.at += length;
    ErrorCode = 0;
    OpenLog(1);
    Check(ErrorCode == 0);

    const int gx = in.Byte(), gy = in.Byte(), gw = in.Byte(), gh = in.Byte();
    TCommandWindow *w = gw == 0 ? new TCommandWindow("Commands")
                                : new TCommandWindow(int16_t(gx), int16_t(gy + 24), int16_t(gw * 2 + 40),
                                                     int16_t(gh + 60), "Commands");
    Desktop->Add(w);
    w->edit->Select();
    Check(ui.RunUntilIdle());
    CheckWindow(w);

    while (in.More()) {
        const uint8_t op = in.Byte();
        const uint8_t arg = in.Byte();
        // Clicks stay inside the view and the input line: the title bar's boxes would take the window away.
        TPoint view = w->viewer->bounds.a;
        w->MakeGlobal(w->viewer->bounds.a, view);
        const int x = view.x + arg * RectWidth(w->viewer->bounds) / 256;
        const int y = view.y + (op >> 3) * (RectHeight(w->viewer->bounds) + 20) / 32;
        TPoint lift = w->lift->bounds.a;
        w->MakeGlobal(w->lift->bounds.a, lift);
        const int liftX = lift.x + RectWidth(w->lift->bounds) / 2;
        const int liftY = lift.y + arg * RectHeight(w->lift->bounds) / 256;
        switch (op & 7) {
        case 0: Check(ui.Key(Keys[arg % (sizeof Keys / sizeof Keys[0])], (arg & 0x80) ? kbLeftShift : 0)); break;
        case 1: Check(ui.Key(uint16_t(0x20 + arg % 0x5F))); break;
        case 2: Check(ui.Click(x, y)); break;
        case 3: Check(ui.Click(liftX, liftY)); break;
        case 4: Check(ui.Drag(liftX, lift.y + 20, liftX, liftY)); break;
        case 5: Check(ui.AdvanceClock(arg)); break;
        case 6: w->edit->Select(); Check(ui.RunUntilIdle()); break;
        default: {
            // A line entered: what the log held reads back as it did, and the echo comes after it.
            const std::vector<std::string> before = LogLines();
            std::string typed;
            for (int i = 0; i < arg % 100 && in.More(); ++i) typed.push_back(char(0x20 + in.Byte() % 0x5F));
            w->edit->Select();
            w->edit->ReplaceText(typed.c_str());
            const std::string echo = ">> " + std::string(w->edit->text);
            // Straight to the line, as Enter reaches it when the line has the focus (a menu pulled down by
            // an earlier click would take the key first).
            w->edit->HandleKey(kbEnter, 0);
            Check(ui.RunUntilIdle());
            const std::vector<std::string> after = LogLines();
            Check(after.size() >= before.size() + 1);
            for (size_t i = 0; i < before.size(); ++i) Check(after[i] == before[i]);
            Check(after[before.size()] == echo.substr(0, LogLineSize - 1));
            break;
        }
        }
        Check(ErrorCode == 0);
        CheckWindow(w);
    }
    delete w;
    Check(ui.RunUntilIdle());
    CloseLog();
    ErrorCode = 0;
    return 0;
}
