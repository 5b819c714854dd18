// An edit line of each kind, of any length, width and scroll step, worked by any sequence of keys, mouse
// presses, drags and double clicks, records of any bytes, pasted texts of any bytes, the insert-mode
// switch, focus changes, a window that comes over it and goes, and growing. After each step the line's
// text, caret, view and selection stay inside the text, its record stays inside its size, the drawing state
// is as it was, and what editing drew outside the paint pass is exactly what a full repaint shows.
//
// Input: byte 0 the kind (bits 0-1: text, real, integer; bits 2-4: the integer kind, 6 and 7 unknown ones;
// bit 5 framed; bit 6 overwrite mode; bit 7 the point as decimal separator), byte 1 the length (a text
// line's from -100 to 410; an odd byte gives a number line half of it), byte 2 the width (-10 to 500),
// byte 3 the scroll step (a signed byte), then steps of two bytes, an operation and its argument; some
// steps take more bytes as their data.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common.h"
#include "core/atom.h"
#include "core/basic.h"
#include "core/utils.h"
#include "gadgets/editline.h"
#include "gadgets/gadgets.h"
#include "graphics/graphics.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "mechanism/mechanism.h"
#include "shell/shell.h"
#include "windows/desktop.h"
#include "windows/window.h"

#ifndef KAVRO_FUZZ_SYSTEM
#error "KAVRO_FUZZ_SYSTEM names the built system folder"
#endif

using namespace kavro;

namespace {

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    namespace fs = std::filesystem;
    const std::string folder = fuzzsupport::Folder();
    fs::copy_file(std::string(KAVRO_FUZZ_SYSTEM) + "/fonts.map", folder + "/fonts.map",
                  fs::copy_options::overwrite_existing);
    fs::create_directories(folder + "/datas");
    fs::copy(std::string(KAVRO_FUZZ_SYSTEM) + "/datas", folder + "/datas",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    setenv("KAVROPATH", folder.c_str(), 1);
    setenv("KAVRO_VIDEO", "headless", 1);
    HeadlessForce();
    InitBasic("fuzz");
    InitMechanism();
    InitGraphics();
    GadgetsStart();
}

// Turns until the input and the posted events are used up and an idle turn has repainted.
void Pump(TShell* shell) {
    for (int i = 0; i < 2000; ++i) {
        TEvent event;
        shell->GetEvent(event);
        const uint32_t type = event.type;
        shell->Dispatch(event);
        if (type == evNothing && shell->pendingCount == 0 && !MousePendingEvent()) return;
    }
    std::abort();  // the loop never settles
}

const uint16_t Keys[] = {kbHome,      kbEnd,    kbLeft,   kbRight, kbBackspace, kbDelete, kbCtrlLeft,
                         kbCtrlRight, kbCtrlC,  kbCtrlV,  kbCtrlX, kbTab,       kbEnter,  kbEsc,
                         kbUp,        kbDown,   kbShiftTab, 'a',   '0',         '-',      '+',
                         ',',         '.',      'e',      'E',     ' ',         0x7F};

int KitKey(uint16_t key) { return key < 0x100 ? key : 0x100 + (key >> 8); }

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// A broken promise ends the run, naming the line of the check.
#define Check(ok) CheckAt(ok, __LINE__)
void CheckAt(bool ok, int line) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_editline: check at line %d failed\n", line);
    std::abort();
}

void CheckLine(TEditLine* line, bool judged) {
    Check(line->maxLength >= 0 && line->maxLength <= EditMaxLength);
    Check(line->scrollStep >= 1);
    Check(line->text && line->candidate && line->scratch);
    const int length = int(std::strlen(line->text));
    Check(length <= line->maxLength);
    Check(line->cursor >= 0 && line->cursor <= length);
    Check(line->firstVisible >= 0 && line->firstVisible <= line->cursor);
    Check(line->anchor >= 0 && line->anchor <= length);
    if (line->selStart < 0)
        Check(line->selStart == -1 && line->selEnd == -1);
    else
        Check(line->selStart <= line->selEnd && line->selEnd <= length);
    Check(line->drawDepth == 0);
    // Texts that came in through the keys, the clipboard and records are ones the line accepts.
    if (judged) {
        std::strcpy(line->candidate, line->text);
        Check(line->IsValidText() == 1);
    }
    // The record fills exactly its size.
    const int32_t size = line->DataSize();
    std::vector<uint8_t> record(size_t(size) + 8, 0xA5);
    line->GetData(record.data());
    for (size_t i = size_t(size); i < record.size(); ++i) Check(record[i] == 0xA5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    StartOnce();
    Reader in{data, size};
    const uint8_t kind = in.Byte();
    const uint8_t length = in.Byte();
    const uint8_t width = in.Byte();
    const int8_t step = int8_t(in.Byte());
    InsertMode = (kind & 0x40) ? 0 : 1;
    DecimalSeparator = (kind & 0x80) ? '.' : ',';

    MouseUnInit();
    MouseInit();
    MouseSetLimits(0, 0, GrMaxX(), GrMaxY());
    MouseWarp(1, 1);
    // One shell and desktop for every input; each input brings its own windows and takes them away.
    static TShell* shell = nullptr;
    static TDesktop* desktop = nullptr;
    if (!shell) {
        shell = new TShell();
        shell->modalZone = shell;
        shell->SetScreenSaverDelay(30000);
        desktop = new TDesktop();
        shell->Add(desktop);
    }
    TWindow* window = new TWindow(100, 80, 300, 200);
    desktop->Add(window);
    TZone* other = new TZone(250, 170, 20, 20);
    other->options |= ofSelectable;
    window->Add(other);

    const int16_t framed = (kind & 0x20) ? 1 : 0;
    const int16_t w = int16_t(width) * 2 - 10;  // from -10 to 500: zero and negative widths too
    TEditLine* line = nullptr;
    switch (kind & 3) {
    case 1: line = new TEditReal(10, 30, w, framed); break;
    case 2: line = new TEditInteger(10, 30, w, uint16_t((kind >> 2) & 7), framed); break;
    default: line = new TEditLine(10, 30, w, int16_t(int16_t(length) * 2 - 100), step, framed); break;
    }
    const bool number = (kind & 3) == 1 || (kind & 3) == 2;
    if (number && (length & 1)) line->SetMaxLength(int16_t(length >> 1));
    line->options |= gfGrowRight;
    window->Add(line);
    window->InvalidateAll();
    Pump(shell);
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    TWindow* cover = nullptr;
    bool judged = true;
    const int lineX = 110, lineY = 110;

    while (in.More()) {
        const uint8_t op = in.Byte();
        const uint8_t arg = in.Byte();
        const int x = lineX - 20 + arg * 2;
        switch (op % 16) {
        case 0: HeadlessPushKey(KitKey(Keys[arg % (sizeof Keys / sizeof Keys[0])]), (arg & 0x80) ? kbLeftShift : 0); break;
        case 1: HeadlessPushKey(arg, (op & 0x10) ? kbLeftShift : 0); break;
        case 2: HeadlessPushMove(x, lineY + (op >> 4) - 4); break;
        case 3:
            HeadlessPushMove(x, lineY);
            HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
            break;
        case 4: HeadlessPushButton(MOUSE_LEFT_BUTTON, 0); break;
        case 5:
            HeadlessPushMove(x, lineY);
            for (int i = 0; i < 2; ++i) {
                HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
                HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
            }
            break;
        case 6: {
            std::vector<uint8_t> record(size_t(line->DataSize()));
            for (uint8_t& b : record) b = in.Byte();
            line->SetData(record.data());
            break;
        }
        case 7: {
            std::string text;
            for (int i = 0; i < arg % 64 && in.More(); ++i) text.push_back(char(in.Byte()));
            SetClipboard(new TClipText(text.c_str()));
            break;
        }
        case 8: HeadlessPushKey(KitKey(kbInsert)); break;
        case 9: other->Select(); break;
        case 10: line->Select(); break;
        case 11: HeadlessAdvanceClock(arg); break;
        case 12:
            if (cover) {
                delete cover;
                cover = nullptr;
            } else {
                cover = new TWindow(lineX + arg, 90, 100, 60);
                desktop->Add(cover);
                // The line's window takes the selection back without coming up: the line stays focused
                // under the cover.
                if (op & 0x10) window->Select();
            }
            break;
        case 13:
            // Grown as a frame grows its children, then repainted as the frame has it.
            line->Grow(int16_t(int8_t(arg)), 0);
            window->InvalidateAll();
            break;
        case 14: {
            std::string text;
            for (int i = 0; i < arg % 140 && in.More(); ++i) text.push_back(char(in.Byte()));
            line->ReplaceText(text.c_str());
            if (op & 0x10) line->ResetView();
            judged = false;
            break;
        }
        default: HeadlessPushKey(0x20 + arg % 0x60); break;
        }
        Pump(shell);
        CheckLine(line, judged && number);
        int cx1, cy1, cx2, cy2;
        GrGetClipBox(&cx1, &cy1, &cx2, &cy2);
        Check(cx1 == 0 && cy1 == 0 && cx2 == GrMaxX() && cy2 == GrMaxY());
        // What was drawn outside the paint pass is what the paint pass draws, over the line's rectangle
        // (the only place editing draws on) with whatever covers it.
        TPoint at = line->bounds.a;
        line->MakeGlobal(line->bounds.a, at);
        const int x1 = std::max(0, int(at.x)), x2 = std::min(GrMaxX(), at.x + RectWidth(line->bounds) - 1);
        const int y1 = std::max(0, int(at.y)), y2 = std::min(GrMaxY(), at.y + RectHeight(line->bounds) - 1);
        std::vector<uint32_t> shown;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) shown.push_back(HeadlessPixelRGB(x, y));
        line->InvalidateAll();
        desktop->Update();
        size_t i = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) Check(HeadlessPixelRGB(x, y) == shown[i++]);
    }
    delete cover;
    delete window;  // the line with it
    Pump(shell);
    InsertMode = 1;
    DecimalSeparator = ',';
    return 0;
}
