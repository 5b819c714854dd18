// The colour editor: the two descriptions kept in step, picking in the plane and the ramp, the swatch's
// borrowed palette entry, the modal runs' OK and Cancel, and the default parts.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gadgets/editline.h"
#include "graphics/colors.h"
#include "support/gadgets.h"
#include "support/streams.h"
#include "tools/coloredit.h"
#include "tools/tools.h"

using namespace kavro;

namespace {

// Asks the palette what an entry holds now and packs it as 0xRRGGBB, the form Pixel and the
// literals in these tests use. It reads the entry and not the screen, so a borrowed swatch entry
// can be checked without painting.
uint32_t EntryRGB(int entry) {
    int r = 0, g = 0, b = 0;
    GrQueryColor(GrColor(entry), &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Each test gets a fresh shell and desktop, and opens the editor itself where it needs one. The
// editor belongs to the desktop once added, so a test that wants a second one deletes the first
// and clears the pointer.
class ColorEditTest : public WindowScreen {
protected:
    TColorEdit* editor = nullptr;
    void SetUp() override {
        StartGadgets();
        WindowScreen::SetUp();
        ToolsApplication = nullptr;
    }
    void TearDown() override {
        // The tree goes first, so an open editor is destroyed before the palette is reloaded. The
        // reload then keeps colours set by this test out of the next one.
        WindowScreen::TearDown();
        LoadDefaultPalette();
    }
    TColorEdit* Open(int16_t x = 100, int16_t y = 80) {
        editor = new TColorEdit(x, y);
        desktop->Add(editor);
        // Paints the new editor and uses up the posted events, so that pixels and palette entries
        // can be read straight after Open.
        Settle();
        return editor;
    }
    static uint8_t Byte(TEditInteger* e) {
        uint8_t b = 0;
        e->GetData(&b);
        return b;
    }
    // Stands in for typing: puts the value into the field, then hands the editor the command a
    // changed field sends, with the field as its object. It calls HandleEvent directly, so nothing
    // is painted yet when it returns; 1 means the editor took the command.
    void Changed(TEditInteger* e, uint8_t value) {
        e->SetData(&value);
        TEvent event;
        event.type = evCommand;
        event.command = cmEditChanged;
        event.object = e;
        EXPECT_EQ(editor->HandleEvent(event), 1);
    }
    // A click at a point local to the plane.
    void ClickPlane(int x, int y) {
        // Press and release are queued together before the loop runs. The clock then moves on,
        // which puts time between this press and the next so that two clicks in a row are not
        // taken for a double click.
        const TPoint o = ScreenOf(editor->hsView);
        HeadlessPushMove(o.x + x, o.y + y);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        HeadlessAdvanceClock(50);
        Settle();
    }
};

TEST_F(ColorEditTest, RgbAndHsvStayInStepBothWays) {
    struct Case {
        const char* name;
        uint8_t r, g, b;
    };
    const Case rgbCases[] = {{"red", 255, 0, 0},       {"green", 0, 255, 0}, {"blue", 0, 0, 255},
                             {"black", 0, 0, 0},       {"grey", 128, 128, 128}, {"white", 255, 255, 255},
                             {"olive", 120, 130, 20}};
    Open();
    for (const Case& c : rgbCases) {
        // Green and blue are set without a command; the one sent for red makes the editor take all
        // three fields. The expected values come from RgbToHsv itself, so this checks that the
        // editor agrees with the conversion, not the conversion.
        editor->greenEdit->SetData(&c.g);
        editor->blueEdit->SetData(&c.b);
        Changed(editor->redEdit, c.r);
        uint8_t h, s, v;
        RgbToHsv(c.r, c.g, c.b, h, s, v);
        EXPECT_EQ(Byte(editor->hueEdit), h) << c.name;
        EXPECT_EQ(Byte(editor->satEdit), s) << c.name;
        EXPECT_EQ(Byte(editor->valueEdit), v) << c.name;
        EXPECT_EQ(editor->hsView->hue, h) << c.name;
        EXPECT_EQ(editor->hsView->value, v) << c.name;
        EXPECT_EQ(editor->colorView->red, c.r) << c.name;
        // The screen is in 16 colours here, so the swatch's colour sits in the palette entry it
        // borrows: olive (120, 130, 20) must read back as 0x788214.
        EXPECT_EQ(EntryRGB(SwatchEntry16), uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b) << c.name;
    }
    // From the other side: a hue near the end of the turn, and greys without saturation.
    const Case hsvCases[] = {{"hue 359 degrees", 254, 255, 255}, {"hue 0", 0, 200, 200}, {"grey", 90, 0, 77}};
    // The members of Case change meaning here: r carries the hue, g the saturation and b the
    // value. The grey with hue 90 and saturation 0 matters most, since its RGB holds no hue and
    // converting back could not give the 90 again.
    for (const Case& c : hsvCases) {
        editor->hueEdit->SetData(&c.r);
        editor->satEdit->SetData(&c.g);
        Changed(editor->valueEdit, c.b);
        uint8_t r, g, b;
        HsvToRgb(c.r, c.g, c.b, r, g, b);
        EXPECT_EQ(Byte(editor->redEdit), r) << c.name;
        EXPECT_EQ(Byte(editor->greenEdit), g) << c.name;
        EXPECT_EQ(Byte(editor->blueEdit), b) << c.name;
        EXPECT_EQ(Byte(editor->hueEdit), c.r) << c.name;  // the typed side is left as typed
        EXPECT_EQ(editor->colorView->blue, b) << c.name;
    }
}

TEST_F(ColorEditTest, Typing255IntoRedMovesTheMarkToTheTopLeft) {
    Open();
    editor->redEdit->Select();
    // Emptied first, so that the digits typed next make up the whole text and are not added to
    // what the field showed.
    editor->redEdit->ReplaceText("");
    editor->redEdit->ResetView();
    for (char c : std::string("255")) HeadlessPushKey(uint8_t(c), 0);
    Settle();
    EXPECT_EQ(Byte(editor->redEdit), 255);
    EXPECT_EQ(Byte(editor->hueEdit), 0);
    EXPECT_EQ(Byte(editor->satEdit), 255);
    EXPECT_EQ(Byte(editor->valueEdit), 255);
    // The mark's four pixels around (2, 2) of the plane.
    const TPoint o = ScreenOf(editor->hsView);
    // Of the four pixels around (2, 2), the ones to the right and below lie inside the plane; the
    // other two fall on its two-pixel bevel. Hue 0 is the left column and full saturation the top
    // row.
    EXPECT_EQ(Pixel(o.x + 3, o.y + 2), RgbWhite);
    EXPECT_EQ(Pixel(o.x + 2, o.y + 3), RgbWhite);
}

TEST_F(ColorEditTest, ANumberTypedPastTheRangeIsShownAndUsedAsTheEndItIsTakenAs) {
    struct Case {
        int field;  // 0 red ... 5 value
        const char* typed;
        const char* shown;
    };
    // Typed text that is in range, or not yet a number, stays as typed ("+12", "-"); a number past
    // an end is replaced by that end. 300 must become 255, not the 44 that its low byte would
    // give.
    const Case cases[] = {
        {0, "300", "255"},  {0, "-1", "0"},  {0, "256", "255"}, {0, "255", "255"}, {0, "-", "-"},
        {3, "96999", "255"}, {3, "-5", "0"}, {4, "999", "255"}, {5, "70000", "255"}, {2, "+12", "+12"},
    };
    Open();
    // In the order of the record's bytes, so one index picks both the field and the byte it fills.
    TEditInteger* const fields[] = {editor->redEdit, editor->greenEdit, editor->blueEdit,
                                    editor->hueEdit, editor->satEdit,   editor->valueEdit};
    for (const Case& c : cases) {
        // Every case starts from an all-zero record, so the result depends on the typed field
        // alone.
        const uint8_t zero[ColorRecordSize] = {};
        editor->SetData(zero);
        TEditInteger* field = fields[c.field];
        field->Select();
        field->ReplaceText("");
        field->ResetView();
        for (char ch : std::string(c.typed)) HeadlessPushKey(uint8_t(ch), 0);
        Settle();
        EXPECT_STREQ(field->text, c.shown) << c.typed;
        // What OK takes is what the field shows, and the other description follows it.
        uint8_t record[ColorRecordSize] = {};
        editor->GetData(record);
        // atoi gives 0 for a lone "-" and 12 for "+12", which is what the record must hold for
        // those texts.
        const int shown = std::atoi(c.shown);
        EXPECT_EQ(record[c.field], shown) << c.typed;
        uint8_t other[3];
        // Fields 0 to 2 are the RGB half and 3 to 5 the HSV half; the half not typed into must
        // equal the conversion of the other. With value 0 any hue still gives black, so for a
        // typed hue the plane's own hue is checked as well.
        if (c.field < 3) {
            RgbToHsv(record[0], record[1], record[2], other[0], other[1], other[2]);
            EXPECT_EQ(std::memcmp(other, record + 3, 3), 0) << c.typed;
            EXPECT_EQ(editor->colorView->red, record[0]) << c.typed;
        } else {
            HsvToRgb(record[3], record[4], record[5], other[0], other[1], other[2]);
            EXPECT_EQ(std::memcmp(other, record, 3), 0) << c.typed;
            EXPECT_EQ(editor->hsView->hue, record[3]) << c.typed;
        }
    }
}

TEST_F(ColorEditTest, ALoadedEditorsRecordIsSixBytes) {
    InitTools();  // the register knows the editor's classes
    const std::string path = StreamPath();
    {
        TColorEdit stored(100, 80);
        StoreInto(path, stored);
    }
    TStream in(path.c_str(), smRead);
    TAtom* loaded = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    TColorEdit* dialog = AtomCast<TColorEdit>(loaded);
    ASSERT_NE(dialog, nullptr);
    // The size depends on the links to the fields: an editor without them reports 0, so six bytes
    // here show that loading restored them.
    EXPECT_EQ(dialog->DataSize(), ColorRecordSize);
    const uint8_t record[ColorRecordSize] = {200, 100, 50, 20, 191, 200};
    dialog->SetData(record);
    // One byte longer than the record and filled with 0xEE, which the record does not contain, so
    // that a write past the sixth byte shows.
    uint8_t back[ColorRecordSize + 1];
    std::memset(back, 0xEE, sizeof back);
    dialog->GetData(back);
    EXPECT_EQ(std::memcmp(record, back, ColorRecordSize), 0);
    EXPECT_EQ(back[ColorRecordSize], 0xEE) << "wrote past the record";
    // The loaded editor was never added to the desktop, so the test destroys it itself.
    delete loaded;
}

TEST_F(ColorEditTest, PicksInThePlaneAndTheRampAndIgnoresTheBevel) {
    Open();
    // The plane starts 2 pixels in and each pixel counts for 2: hue (66 - 2) * 2 = 128, and
    // saturation, which grows upwards, (127 - (65 - 2)) * 2 = 128.
    ClickPlane(66, 65);
    EXPECT_EQ(editor->hsView->hue, 128);
    EXPECT_EQ(editor->hsView->saturation, 128);
    EXPECT_EQ(Byte(editor->hueEdit), 128);
    EXPECT_EQ(Byte(editor->satEdit), 128);
    uint8_t r, g, b;
    // A pick in the plane sets hue and saturation and keeps the value, so the expected RGB uses
    // the value field as it stands.
    HsvToRgb(128, 128, Byte(editor->valueEdit), r, g, b);
    EXPECT_EQ(Byte(editor->redEdit), r);
    EXPECT_EQ(editor->colorView->green, g);
    // Column 140 is in the ramp. Its top row gives 127 * 2 = 254, so a click cannot reach 255; its
    // bottom row, 129, gives 0.
    ClickPlane(140, 2);
    EXPECT_EQ(editor->hsView->value, 254);
    EXPECT_EQ(Byte(editor->valueEdit), 254);
    ClickPlane(140, 129);
    EXPECT_EQ(editor->hsView->value, 0);
    ClickPlane(140, 130);  // the bevel below the ramp
    EXPECT_EQ(editor->hsView->value, 0);
    EXPECT_EQ(editor->hsView->hue, 128);
}

TEST_F(ColorEditTest, TheValueMarkIsWhiteOnTheDarkHalfAndBlackOnTheLight) {
    Open();
    const TPoint o = ScreenOf(editor->hsView);
    editor->hsView->SetHSV(0, 0, 100);
    Settle();
    // The mark's row is 127 less half the value, plus the 2 pixels of bevel: 79 for value 100 and
    // 29 for value 200.
    EXPECT_EQ(Pixel(o.x + 140, o.y + 127 - 50 + 2), RgbWhite);
    editor->hsView->SetHSV(0, 0, 200);
    Settle();
    EXPECT_EQ(Pixel(o.x + 140, o.y + 127 - 100 + 2), RgbBlack);
}

TEST_F(ColorEditTest, OkCopiesTheColourBackCancelLeavesItAndTheEntryIsGivenBack) {
    const uint32_t entryBefore = EntryRGB(SwatchEntry16);
    uint8_t r = 10, g = 20, b = 30;
    // Cancel after a pick.
    HeadlessPushMove(100 + 10 + 66, 80 + 110 + 65);
    // All input is queued beforehand, because EditColorRGB runs its own modal loop and returns
    // when the dialog closes. The move aims at (66, 65) of the plane, which lies at (10, 110) in a
    // dialog opened at (100, 80).
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    HeadlessPushKey(kbEsc, 0);
    EXPECT_EQ(EditColorRGB(100, 80, r, g, b), cmCancel);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(EntryRGB(SwatchEntry16), entryBefore);
    EXPECT_EQ(FirstChildOf<TColorEdit>(desktop), nullptr);
    // OK after the same pick: hue 128, saturation 128 at the value of (10, 20, 30).
    Pump();
    // Keeps this press far in time from the one in the cancelled run, so that the two do not make
    // a double click.
    HeadlessAdvanceClock(100);
    HeadlessPushMove(100 + 10 + 66, 80 + 110 + 65);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    HeadlessPushKey(kbEnter, 0);
    EXPECT_EQ(EditColorRGB(100, 80, r, g, b), cmOK);
    uint8_t h0, s0, v0, er, eg, eb;
    // The pick leaves the value alone, so v0 is that of the starting colour: the largest of 10, 20
    // and 30, which is 30.
    RgbToHsv(10, 20, 30, h0, s0, v0);
    HsvToRgb(128, 128, v0, er, eg, eb);
    EXPECT_EQ(r, er);
    EXPECT_EQ(g, eg);
    EXPECT_EQ(b, eb);
    EXPECT_EQ(EntryRGB(SwatchEntry16), entryBefore);
    // The HSV form gives back its own description.
    Pump();
    uint8_t h = 77, s = 88, v = 99;
    // Enter with no change before it: the three numbers must come back exactly, not rounded by a
    // trip through RGB.
    HeadlessPushKey(kbEnter, 0);
    EXPECT_EQ(EditColorHSV(100, 80, h, s, v), cmOK);
    EXPECT_EQ(h, 77);
    EXPECT_EQ(s, 88);
    EXPECT_EQ(v, 99);
}

// The editor in each colour mode of the screen; the mode of the other tests comes back afterwards.
class ColorEditModeTest : public ColorEditTest {
protected:
    // Colours are closed before the mode changes and set up again after it, so that they belong to
    // the new mode. A failed ASSERT_TRUE leaves this function but not its caller.
    static void UseColours(long colours) {
        CloseColors();
        ASSERT_TRUE(GrSetMode(GrModeGraphics, 640, 480, colours));
        InitColors();
    }
    void TearDown() override {
        // The windows are destroyed while the mode they were opened in is still set; the return to
        // 16 colours comes after that.
        ColorEditTest::TearDown();
        if (GrNumColors() != 16) UseColours(16);
    }
};

TEST_F(ColorEditModeTest, TheSwatchShowsTheColourAndGivesItsPaletteEntryBackInEveryMode) {
    struct Mode {
        const char* name;
        long colours;
        int entry;  // the entry the swatch borrows; none in true colour
    };
    const Mode modes[] = {{"16 colours", 16, SwatchEntry16},
                          {"256 colours", 256, SwatchEntry256},
                          {"true colour", 1L << 24, -1}};
    for (const Mode& m : modes) {
        UseColours(m.colours);
        const uint32_t entryBefore = m.entry >= 0 ? EntryRGB(m.entry) : 0;
        Open();
        uint8_t record[ColorRecordSize] = {200, 40, 90, 0, 0, 0};
        // Fills the HSV half from the RGB half, so that the record given to the editor agrees with
        // itself.
        RgbToHsv(record[0], record[1], record[2], record[3], record[4], record[5]);
        editor->SetData(record);
        Settle();
        const TPoint swatch = ScreenOf(editor->colorView) + TPoint(40, 27);
        // The record's 200, 40 and 90 are 0xC8, 0x28 and 0x5A; after red becomes 10 the pixel must
        // be 0x0A285A.
        EXPECT_EQ(Pixel(swatch.x, swatch.y), 0xC8285Au) << m.name;
        if (m.entry >= 0) {
            EXPECT_EQ(editor->colorView->swatchColour, GrColor(m.entry)) << m.name;
            EXPECT_EQ(EntryRGB(m.entry), 0xC8285Au) << m.name;
        }
        // A palette swatch changes with its entry at once; a true-colour one when it is painted again.
        Changed(editor->redEdit, 10);
        if (m.entry >= 0) {
            EXPECT_EQ(Pixel(swatch.x, swatch.y), 0x0A285Au) << m.name;
        }
        Settle();
        EXPECT_EQ(Pixel(swatch.x, swatch.y), 0x0A285Au) << m.name;
        // Destroying the editor has to give the entry back, which is checked below, and makes room
        // for the modal run at the same place.
        delete editor;
        editor = nullptr;
        Settle();
        if (m.entry >= 0) {
            EXPECT_EQ(EntryRGB(m.entry), entryBefore) << m.name;
        }

        // Cancelled after a pick: the colour stays and the entry is given back.
        uint8_t r = 10, g = 20, b = 30;
        Pump();
        HeadlessAdvanceClock(100);
        HeadlessPushMove(100 + 10 + 66, 80 + 110 + 65);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        HeadlessPushKey(kbEsc, 0);
        EXPECT_EQ(EditColorRGB(100, 80, r, g, b), cmCancel) << m.name;
        EXPECT_EQ(r, 10) << m.name;
        EXPECT_EQ(g, 20) << m.name;
        EXPECT_EQ(b, 30) << m.name;
        if (m.entry >= 0) {
            EXPECT_EQ(EntryRGB(m.entry), entryBefore) << m.name;
        }
    }
}

TEST_F(ColorEditModeTest, ThePlaneAndTheRampKeepTheirColoursWhileTheSwatchsEntryChanges) {
    // True colour is left out because the swatch borrows no entry there.
    const struct {
        const char* name;
        long colours;
    } modes[] = {{"16 colours", 16}, {"256 colours", 256}};
    for (const auto& m : modes) {
        UseColours(m.colours);
        Open();
        const TPoint o = ScreenOf(editor->hsView);
        // Takes the shown colours inside the bevel, 148 columns by 128 rows, covering the plane
        // and the ramp. In a palette mode a pixel drawn with the swatch's entry would change here
        // without any repaint.
        auto shot = [&] {
            std::vector<uint32_t> pixels;
            for (int y = 2; y < 130; ++y)
                for (int x = 2; x < 150; ++x) pixels.push_back(Pixel(o.x + x, o.y + y));
            return pixels;
        };
        editor->hsView->SetHSV(0, 0, 0);  // the marks at the plane's bottom left and the ramp's foot
        Settle();
        const std::vector<uint32_t> before = shot();
        // Two colours far from each other and from every fixed entry: the entry changes, nothing is drawn.
        size_t changed = 0;
        // Gives (255, 0, 0) and then (1, 0, 254). SetRGB is called on the view directly and the
        // loop does not run, so a difference can come from the palette alone.
        for (uint8_t r : {uint8_t(255), uint8_t(1)}) {
            editor->colorView->SetRGB(r, 0, uint8_t(255 - r));
            const std::vector<uint32_t> after = shot();
            for (size_t i = 0; i < before.size(); ++i) changed += after[i] != before[i];
        }
        EXPECT_EQ(changed, 0u) << m.name;
        delete editor;
        editor = nullptr;
        Settle();
    }
}

TEST_F(ColorEditTest, AViewThatBorrowedNothingLeavesTheApplicationsPaletteAlone) {
    // Puts a colour of the program's own into the entry. Views that were never given a colour must
    // not write the default back over it when they are destroyed.
    SetPaletteEntry(SwatchEntry16, 1, 2, 3);
    delete new TColorView();
    delete new TColorView(0, 0, 10, 10);
    EXPECT_EQ(EntryRGB(SwatchEntry16), 0x010203u);
}

TEST_F(ColorEditTest, DefaultPartsDrawAndIgnoreEventsWithoutTheirLinks) {
    TWindow* w = new TWindow(300, 200, 250, 200);
    desktop->Add(w);
    TColorHSView* plane = new TColorHSView();
    plane->Locate(10, 10, 152, 132);
    w->Add(plane);
    EXPECT_EQ(plane->planeBitmap, nullptr);
    plane->InvalidateAll();
    Settle();  // draws the bevel and the marks, copies nothing
    TColorEdit* blank = new TColorEdit();
    TEvent event;
    event.type = evCommand;
    event.command = cmEditChanged;
    // The blank editor's field links are null too, so a null object must not be taken for one of
    // its fields; 0 means the command was not handled.
    event.object = nullptr;
    EXPECT_EQ(blank->HandleEvent(event), 0);
    event.command = cmHSPicked;
    EXPECT_EQ(blank->HandleEvent(event), 0);
    uint8_t record[ColorRecordSize] = {1, 2, 3, 4, 5, 6};
    // With no fields to fill, the call must simply do nothing; the editor's record is empty, as
    // its size of 0 shows.
    blank->SetData(record);
    EXPECT_EQ(blank->DataSize(), 0);
    delete blank;
}

TEST_F(ColorEditTest, TheDialogsRecordIsSixBytesInItsOrder) {
    Open();
    EXPECT_EQ(editor->DataSize(), ColorRecordSize);
    // Red, green, blue, hue, saturation, value. All six must come back as given, with neither half
    // worked out again from the other.
    const uint8_t record[ColorRecordSize] = {200, 100, 50, 20, 191, 200};
    editor->SetData(record);
    uint8_t back[ColorRecordSize] = {};
    editor->GetData(back);
    EXPECT_EQ(std::memcmp(record, back, ColorRecordSize), 0);
    EXPECT_EQ(editor->hsView->saturation, 191);
    EXPECT_EQ(editor->colorView->red, 200);
    // Both corners belong to the rectangle, so the dialog is 257 wide and 252 high.
    EXPECT_EQ(editor->bounds, TRect(100, 80, 356, 331));
}

// A field or view the program destroys leaves the editor no pointer to it; the others stay in step.
TEST_F(ColorEditTest, AFieldOrViewDestroyedLeavesNoPointerToIt) {
    TColorEdit* e = Open();
    // Pointers to members, so that one loop can delete what each link points to and then read the
    // same link again.
    TLink<TEditInteger> TColorEdit::*const fields[] = {&TColorEdit::redEdit, &TColorEdit::greenEdit,
                                                      &TColorEdit::blueEdit, &TColorEdit::hueEdit,
                                                      &TColorEdit::satEdit, &TColorEdit::valueEdit};
    for (auto field : fields) {
        if (field == &TColorEdit::greenEdit) continue;  // kept, to type into
        delete static_cast<TEditInteger*>(e->*field);
        EXPECT_EQ(static_cast<TEditInteger*>(e->*field), nullptr);
    }
    delete static_cast<TColorHSView*>(e->hsView);
    EXPECT_EQ(static_cast<TColorHSView*>(e->hsView), nullptr);
    delete static_cast<TColorView*>(e->colorView);
    EXPECT_EQ(static_cast<TColorView*>(e->colorView), nullptr);
    e->greenEdit->ReplaceText("200");
    // Posted this time, so the command reaches the editor through the loop, and its handler must
    // cope with the five missing fields and both missing views.
    e->greenEdit->PostCommand(cmEditChanged, static_cast<TEditInteger*>(e->greenEdit));
    Settle();
    EXPECT_EQ(Byte(e->greenEdit), 200);
}

}  // namespace
