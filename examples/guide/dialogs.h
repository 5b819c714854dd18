// Dialogs and their records, and every gadget: F3 runs the Contact dialog (two groups of boxes, a text
// line, a real line and an integer line with its lift) over a record of plain fields; F4 opens a window
// that shows each gadget of the toolkit once.
#pragma once
#include <kavro/kavro.h>

#include <cstdint>
#include <cstdio>

const int16_t cmContact = 6301;
const int16_t cmGadgets = 6302;

const uint16_t tagFriend = 0x01, tagWork = 0x02, tagFamily = 0x04;  // bits of the check boxes' group
enum : uint16_t { byPhone, byMail, byLetter };                       // numbers of the radio boxes

// The Contact dialog's record: its data gadgets' parts in the order they are added, with nothing between
// them. Each field starts where its alignment wants it, so the compiler pads nothing: sizeof is 40, the
// dialog's DataSize.
struct TContact {
    uint16_t tags;     // TGroupBox of check boxes: 2 bytes
    uint16_t reach;    // TGroupBox of radio boxes: 2 bytes
    char name[28];     // TEditLine of 27 characters: 28 bytes
    float rating;      // TEditReal: 4 bytes
    int32_t age;       // TEditInteger of kind ikSigned32: 4 bytes (its TIntegerLift adds nothing)
};
static_assert(sizeof(TContact) == 40, "the record has no padding");

class TContactDialog : public TDialog {
public:
    TContactDialog() : TDialog(120, 70, 400, 270, "Contact") {
        TGroupBox* tags = new TGroupBox(15, 32, 180, 96, "Tags");
        tags->Add(new TCheckBox(12, 22, 150, bsAnyCase, tagFriend, "&Friend"));
        tags->Add(new TCheckBox(12, 44, 150, bsAnyCase, tagWork, "&Work"));
        tags->Add(new TCheckBox(12, 66, 150, bsAnyCase, tagFamily, "F&amily"));
        Add(tags);
        TGroupBox* reach = new TGroupBox(205, 32, 180, 96, "Reach by");
        reach->Add(new TRadioBox(12, 22, 150, bsAnyCase, byPhone, "&Phone"));
        reach->Add(new TRadioBox(12, 44, 150, bsAnyCase, byMail, "&Mail"));
        reach->Add(new TRadioBox(12, 66, 150, bsAnyCase, byLetter, "&Letter"));
        Add(reach);
        Add(new TStaticText(15, 142, 70, 20, "Name:"));
        name = new TEditLine(90, 140, 295, 27, 5, 1);
        Add(name);
        Add(new TStaticText(15, 172, 70, 20, "Rating:"));
        Add(new TEditReal(90, 170, 100, 1));
        Add(new TStaticText(205, 172, 50, 20, "Age:"));
        TEditInteger* age = new TEditInteger(260, 170, 60, ikSigned32, 1);
        Add(age);
        Add(new TIntegerLift(age, 0, 150));
        Add(new TOkButton(110, 222));
        Add(new TCancelButton(210, 222));
        name->Select();  // the focus starts in the name line
    }

private:
    TEditLine* name;  // a child of the dialog
};

// A text of numbered lines for the text scroller.
class TNumberedText : public TTextScroller {
public:
    TNumberedText(const TRect& rect, TLift* hLift, TLift* vLift) : TTextScroller(rect, hLift, vLift) {
        SetSize(40, 100, 1);  // 40 columns, 100 lines
    }
    const char* GetLine(int16_t n) override {
        if (n < 0 || n >= 100) return nullptr;
        std::snprintf(line, sizeof line, "Line %d of the text", n + 1);
        return line;
    }

private:
    char line[48];
};

// One of each gadget, with no record: what each looks like.
class TGadgetsWindow : public TStdWindow {
public:
    TGadgetsWindow() : TStdWindow(10, 30, 420, 440, "Gadgets", wfCloseBox) {
        Add(new TStaticText(15, 34, 200, 20, "A static text"));
        Add(new TStdButton(15, 62, 90, 23, cmContact, kbAltC, 0, "&Contact", nullptr));
        Add(new TOkButton(115, 62));
        TGroupBox* checks = new TGroupBox(15, 96, 190, 74, "Check boxes");
        checks->Add(new TCheckBox(12, 22, 160, bsAnyCase, 0x01, "&One"));
        checks->Add(new TCheckBox(12, 44, 160, bsAnyCase, 0x02, "&Two"));
        Add(checks);
        TGroupBox* radios = new TGroupBox(215, 96, 190, 74, "Radio boxes");
        radios->Add(new TRadioBox(12, 22, 160, bsAnyCase, 0, "&Left"));
        radios->Add(new TRadioBox(12, 44, 160, bsAnyCase, 1, "&Right"));
        Add(radios);
        const uint16_t values[] = {0x01, 1};
        checks->SetData(&values[0]);
        radios->SetData(&values[1]);
        TEditLine* line = new TEditLine(15, 184, 190, 30, 5, 1);
        Add(line);
        char text[31] = "An edit line";
        line->SetData(text);
        TEditInteger* number = new TEditInteger(215, 184, 70, ikSigned16, 1);
        Add(number);
        Add(new TIntegerLift(number, 0, 99));
        const int16_t seven = 7;
        number->SetData(&seven);
        TEditReal* real = new TEditReal(315, 184, 90, 1);
        Add(real);
        const float half = 0.5f;
        real->SetData(&half);
        TGauge* gauge = new TGauge(15, 226, 390, 22);
        gauge->SetPercent(60);
        Add(gauge);
        TLift* across = new TLift(15, 262, 390, 14, 1);
        across->SetRange(0, 99, 0);
        across->SetWindow(20, 39, 0);
        Add(across);
        // A text scroller with its lifts, in a zone of their own. Each narrows the zone's client rectangle as
        // it is added: the inner frame by its bevel, each lift by its strip; the text takes what is left.
        TZone* area = new TZone(15, 290, 390, 136);
        Add(area);
        area->Add(new TWindowIFrame(area->client));
        TLift* hLift = new TLift(area->client, 1);
        area->Add(hLift);
        TLift* vLift = new TLift(area->client, 0);
        area->Add(vLift);
        area->Add(new TNumberedText(area->client, hLift, vLift));
    }
};

class TDialogsApp : public TApp {
public:
    TContact contact = {tagFriend, byMail, "Ann Smith", 4.5f, 34};
    int32_t lastResult = 0;

    explicit TDialogsApp(const char* programName) : TApp() {
        ShortVersion = "Dialogs";
        Init(programName);
    }
    void CreateMenu(TMenu* menu) override {
        menu->Add(new TMenuChoice("&Contact...", kbF3, cmContact, 0, 0));
        menu->Add(new TMenuChoice("&Gadgets", kbF4, cmGadgets, 0, 0));
        menu->Add(new TMenuChoice("&Quit", kbAltQ, int16_t(cmQuit), 0, 0));
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evCommand) return 0;
        if (event.command == cmContact) {
            // The record goes in before the run and comes back only on OK.
            lastResult = ExecView(new TContactDialog(), contact);
            return 1;
        }
        if (event.command == cmGadgets) {
            Desktop->Add(new TGadgetsWindow());
            return 1;
        }
        return 0;
    }
};
