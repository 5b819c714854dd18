// The edit-line dialog of the gallery. Its data record is the three lines' records end to end, in child
// order: the text (TextLength + 1 bytes), the integer (4 bytes), the real (4 bytes), each little-endian,
// at offsets that are not aligned, so it is kept as bytes and read and written byte by byte.
#include "editlines.h"

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "core/trace.h"
#include "frames/dialog.h"
#include "frames/stdwindow.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "gadgets/gauge.h"
#include "gadgets/intlift.h"
#include "gadgets/statictext.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

const int16_t TextLength = 30;
const int32_t RecordSize = TextLength + 1 + 4 + 4;

struct TEditValues {
    char text[TextLength + 1];
    int32_t integer;
    float real;
};

TEditValues Values = {"Kavro", 42, 1.5f};

void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

uint32_t Get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void ToRecord(const TEditValues& v, uint8_t* record) {
    std::memset(record, 0, size_t(RecordSize));
    std::memcpy(record, v.text, std::strlen(v.text));
    Put32(record + TextLength + 1, uint32_t(v.integer));
    uint32_t bits;
    std::memcpy(&bits, &v.real, 4);
    Put32(record + TextLength + 5, bits);
}

void FromRecord(const uint8_t* record, TEditValues& v) {
    std::memcpy(v.text, record, size_t(TextLength));
    v.text[TextLength] = '\0';
    v.integer = int32_t(Get32(record + TextLength + 1));
    const uint32_t bits = Get32(record + TextLength + 5);
    std::memcpy(&v.real, &bits, 4);
}

class TEditLinesDialog : public TDialog {
public:
    TEditLinesDialog() : TDialog(140, 100, 360, 216, "Edit lines") {
        Add(new TStaticText(15, 36, 90, 20, "Text:"));
        textLine = new TEditLine(110, 34, 230, TextLength, 5, 1);
        Add(textLine);
        Add(new TStaticText(15, 66, 90, 20, "Integer:"));
        integerLine = new TEditInteger(110, 64, 100, ikSigned32, 1);
        Add(integerLine);
        Add(new TIntegerLift(integerLine, 0, 100));
        Add(new TStaticText(226, 66, 120, 20, "(0 to 100)"));
        Add(new TStaticText(15, 96, 90, 20, "Real:"));
        Add(new TEditReal(110, 94, 120, 1));
        Add(new TStaticText(15, 126, 90, 20, "Gauge:"));
        gauge = new TGauge(110, 124, 230, 22);
        Add(gauge);
        Add(new TOkButton(95, 172));
        Add(new TCancelButton(185, 172));
        textLine->Select();
    }

    void SetData(const void* record) override {
        TDialog::SetData(record);
        FollowInteger();
    }

    int16_t HandleEvent(TEvent& event) override {
        if (TDialog::HandleEvent(event)) return 1;
        if (event.type == evCommand && event.command == cmEditChanged && event.object == integerLine) {
            FollowInteger();
            return 1;
        }
        return 0;
    }

private:
    TEditLine* textLine = nullptr;        // children of the dialog
    TEditInteger* integerLine = nullptr;
    TGauge* gauge = nullptr;

    // The gauge shows the integer while it is a percentage; other values leave it as it is.
    void FollowInteger() {
        const int64_t v = integerLine->Value();
        if (v >= 0 && v <= 100) gauge->SetPercent(int16_t(v));
    }
};

// Shows what the last run of the dialog gave back after OK, one line each.
class TEditValuesWindow : public TStdWindow {
public:
    TEditValuesWindow() : TStdWindow(380, 4, 256, 92, "Edit line values", wfCloseBox) {}

    void Show(const TEditValues& v) {
        for (TAtom* a = firstChild; a;) {
            TAtom* following = a->next;
            if (dynamic_cast<TStaticText*>(a)) delete a;
            a = following;
        }
        char real[32], line[3][64];
        FormatReal(v.real, real, sizeof real);  // as the real line shows it
        std::snprintf(line[0], sizeof line[0], "Text: %s", v.text);
        std::snprintf(line[1], sizeof line[1], "Integer: %ld", long(v.integer));
        std::snprintf(line[2], sizeof line[2], "Real: %s", real);
        for (int i = 0; i < 3; ++i) {
            Add(new TStaticText(15, int16_t(28 + 20 * i), 226, 20, line[i]));
            // What the window shows, for the scripts that drive the gallery.
            Trace("gallery shows %s\n", line[i]);
        }
        InvalidateAll();
    }
};

TEditValuesWindow* ValuesWindow() {
    if (!Desktop) return nullptr;
    for (TAtom* a = Desktop->firstChild; a; a = a->next)
        if (TEditValuesWindow* w = dynamic_cast<TEditValuesWindow*>(a)) return w;
    TEditValuesWindow* window = new TEditValuesWindow();
    Desktop->Add(window);
    return window;
}

}  // namespace

void RunEditLinesDialog(TApp* app) {
    TEditLinesDialog* dialog = new TEditLinesDialog();
    if (dialog->DataSize() != RecordSize) {
        Trace("gallery: the edit-line dialog's record is %ld bytes, not %ld\n", long(dialog->DataSize()),
              long(RecordSize));
        delete dialog;
        return;
    }
    uint8_t record[RecordSize];
    ToRecord(Values, record);
    const int32_t result = app->ExecView(dialog, record);
    Trace("gallery edit lines ended %ld\n", long(result));
    if (result != cmOK) return;
    FromRecord(record, Values);
    if (TEditValuesWindow* window = ValuesWindow()) window->Show(Values);
}
