// The colour editor worked by any sequence of keys, clicks, drags in the plane and the ramp, presses of the
// fields' lifts, values typed into its six fields and records of any bytes. After each step every field
// holds a number it accepts, the record is those six numbers' low bytes, RGB and HSV are in step
// (one description is what the other converts to), and the plane and the swatch show the fields' colour.
//
// Input: bytes 0-1 the dialog's place, then steps of two bytes, an operation and its argument; a record
// takes six more bytes, a typed value up to four.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/event.h"
#include "gadgets/editline.h"
#include "graphics/colors.h"
#include "kit/kit.h"
#include "tools/coloredit.h"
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

const uint16_t Keys[] = {kbTab,  kbShiftTab, kbUp,      kbDown,  kbLeft, kbRight, kbHome, kbEnd,
                         kbBackspace, kbDelete, kbCtrlV, kbCtrlX, kbInsert, kbPgUp, kbPgDn, '-',
                         '+',    ' ',        '0',       '9',     '5',    'x'};

TEditInteger *Field(TColorEdit *e, int i) {
    TEditInteger *fields[6] = {e->redEdit, e->greenEdit, e->blueEdit, e->hueEdit, e->satEdit, e->valueEdit};
    return fields[i % 6];
}

TPoint ScreenOf(TZone *zone) {
    TPoint at = zone->bounds.a;
    zone->MakeGlobal(zone->bounds.a, at);
    return at;
}

void CheckEditor(TColorEdit *e) {
    uint8_t value[6];
    for (int i = 0; i < 6; ++i) {
        TEditInteger *f = Field(e, i);
        Check(f->text != nullptr);
        // The field's text is a number it accepts (an emptied field reads as 0). The fields keep no range
        // of their own: typed digits past 255 stand as typed, and the record keeps the number's low byte.
        std::strcpy(f->candidate, f->text);
        Check(f->IsValidText() == 1);
        char *end = nullptr;
        const long n = f->text[0] ? std::strtol(f->text, &end, 10) : 0;
        Check(!f->text[0] || *end == 0 || ((f->text[0] == '+' || f->text[0] == '-') && !f->text[1]));
        Check(f->DataSize() == 1);
        f->GetData(&value[i]);
        Check(value[i] == uint8_t(n & 0xFF));
    }
    uint8_t record[ColorRecordSize + 4];
    std::memset(record, 0xA5, sizeof record);
    e->GetData(record);
    Check(std::memcmp(record, value, 6) == 0);
    for (int i = ColorRecordSize; i < ColorRecordSize + 4; ++i) Check(record[i] == 0xA5);
    uint8_t h, s, v, r, g, b;
    RgbToHsv(value[0], value[1], value[2], h, s, v);
    const bool hsvFromRgb = h == value[3] && s == value[4] && v == value[5];
    HsvToRgb(value[3], value[4], value[5], r, g, b);
    const bool rgbFromHsv = r == value[0] && g == value[1] && b == value[2];
    Check(hsvFromRgb || rgbFromHsv);
    e->hsView->GetHSV(h, s, v);
    Check(h == value[3] && s == value[4] && v == value[5]);
    Check(e->colorView->red == value[0] && e->colorView->green == value[1] && e->colorView->blue == value[2]);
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
    const int16_t x = int16_t(in.Byte() % 200), y = int16_t(in.Byte() % 120);
    TColorEdit *e = new TColorEdit(x, y);
    Desktop->Add(e);
    Check(ui.RunUntilIdle());
    CheckEditor(e);
    while (in.More()) {
        const uint8_t op = in.Byte();
        const uint8_t arg = in.Byte();
        const TPoint at = ScreenOf(e);
        const int px = at.x + arg * RectWidth(e->bounds) / 256;
        const int py = at.y + (op >> 3) * RectHeight(e->bounds) / 32;
        const TPoint plane = ScreenOf(e->hsView);
        switch (op & 7) {
        case 0: Check(ui.Key(Keys[arg % (sizeof Keys / sizeof Keys[0])], (arg & 0x80) ? kbLeftShift : 0)); break;
        case 1: Check(ui.Click(px, py)); break;
        case 2:
            // In the plane or the ramp and a little past them, pressed and dragged.
            Check(ui.Drag(plane.x + arg % 160 - 4, plane.y + (op >> 3) * 5 - 6, plane.x + (arg * 7) % 170 - 8,
                          plane.y + arg % 140 - 4));
            break;
        case 3: {
            // A field chosen by a click, then the value typed over what it held.
            TEditInteger *f = Field(e, arg);
            const TPoint fa = ScreenOf(f);
            Check(ui.Click(fa.x + 4, fa.y + 4));
            Check(ui.Key(kbEnd));
            for (int i = 0; i < 4; ++i) Check(ui.Key(kbBackspace));
            const int digits = 1 + (op >> 3) % 4;
            for (int i = 0; i < digits; ++i) Check(ui.Key(uint16_t('0' + in.Byte() % 10)));
            break;
        }
        case 4: {
            // The lift beside a field: its upper or lower button, held for a while.
            TEditInteger *f = Field(e, arg);
            const TPoint fa = ScreenOf(f);
            const int lx = fa.x + RectWidth(f->bounds) + 6;
            const int ly = fa.y + ((arg & 0x40) ? RectHeight(f->bounds) - 4 : 3);
            Check(ui.Click(lx, ly));
            break;
        }
        case 5: {
            // A record of any bytes, then the change of one field as its typing would post it.
            uint8_t record[ColorRecordSize];
            for (uint8_t &b : record) b = in.Byte();
            e->SetData(record);
            TEvent event;
            event.type = evCommand;
            event.command = cmEditChanged;
            event.object = Field(e, arg);
            Check(e->HandleEvent(event) == 1);
            Check(ui.RunUntilIdle());
            break;
        }
        case 6: Check(ui.AdvanceClock(arg)); break;
        default: Check(ui.Key(uint16_t(0x20 + arg % 0x5F))); break;
        }
        Check(ErrorCode == 0);
        CheckEditor(e);
    }
    delete e;
    Check(ui.RunUntilIdle());
    return 0;
}
