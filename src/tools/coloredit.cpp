/*
 * Keeps one colour in step between six number fields, a mouse picker and a swatch, and runs that
 * dialog modally for a caller. A change enters either as a field's cmEditChanged or as the
 * picker's cmHSPicked; the dialog reads the side that changed, converts it to the other
 * description, then updates the remaining fields and views. In the 16 and 256 colour modes the
 * swatch repaints itself by altering one palette entry, so the picker's pictures are drawn without
 * that entry and the default palette is reloaded when the swatch goes. SetData does no conversion,
 * so both halves of the record must already describe the same colour.
 */
#include "tools/coloredit.h"

#include <algorithm>
#include <memory>

#include "core/atom.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "gadgets/intlift.h"
#include "gadgets/statictext.h"
#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "graphics/drawstate.h"
#include "kit/kit.h"
#include "tools/tools.h"

namespace kavro {

KAVRO_CLASS(TColorView);
KAVRO_CLASS(TColorHSView);
KAVRO_CLASS(TColorEdit);

namespace {

// The entry the swatch borrows in the mode in force, or -1 in true colour.
int16_t SwatchEntry() {
    if (ColorMode == 0) return SwatchEntry16;
    if (ColorMode == 1) return SwatchEntry256;
    return -1;
}

// The pixel position is passed on because a dithering mapper may answer differently from one pixel
// to the next. With no mapper set, the position plays no part and the colour is allocated
// directly.
GrColor MappedColour(TColorMapper* mapper, int16_t x, int16_t y, uint8_t r, uint8_t g, uint8_t b) {
    if (mapper) return mapper->Map(x, y, r, g, b);
    return GrAllocColor(r, g, b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Swatch

TColorView::TColorView() : TZone(), red(0), green(0), blue(0), swatchColour(0) {}

TColorView::TColorView(int16_t x, int16_t y, int16_t width, int16_t height)
    : TZone(x, y, width, height), red(0), green(0), blue(0), swatchColour(0) {}

TColorView::TColorView(const TRect& rect) : TZone(rect), red(0), green(0), blue(0), swatchColour(0) {}

// A new swatch holds colour 0, which matches neither entry 5 nor entry 190, so nothing counts as
// borrowed until SetRGB has run in a palette mode. In true colour the entry is -1 and the answer
// is 0 whatever the swatch holds.
int16_t TColorView::Borrowed() const {
    const int16_t entry = SwatchEntry();
    return entry >= 0 && swatchColour == GrColor(entry);
}

TColorView::~TColorView() {
    // Only a swatch that set an entry gives it back: the register's prototype is freed after the graphics
    // mode is gone, and any other view would wipe the application's own palette changes.
    if (Borrowed()) LoadDefaultPalette();
}

TAtom* TColorView::Build() { return new TColorView(); }

void TColorView::SetRGB(uint8_t r, uint8_t g, uint8_t b) {
    red = r;
    green = g;
    blue = b;
    const int16_t entry = SwatchEntry();
    if (entry >= 0) {
        // Only the first call has to repaint the swatch in the borrowed entry. Later calls just
        // change the entry, and the pixels already drawn in it follow.
        if (swatchColour != GrColor(entry)) {
            swatchColour = GrColor(entry);
            InvalidateAll();
        }
        SetPaletteEntry(entry, r, g, b);
    } else {
        // One value fills the whole swatch, so the mapper is asked for a single fixed position and
        // the swatch shows no dither pattern.
        swatchColour = MappedColour(ColorMapper, 0, 0, r, g, b);
        InvalidateAll();
    }
}

void TColorView::Draw(const TRect&) {
    BevelAll(1);
    SetColourValue(swatchColour);
    // The 80 by 55 swatch is filled from (2, 2) to (77, 52), which keeps the fill off the bevel.
    FilledBox(2, 2, int16_t(RectWidth(bounds) - 3), int16_t(RectHeight(bounds) - 3));
}

// ---------------------------------------------------------------------------------------------------------------
// Hue/saturation plane and value ramp

void TColorHSView::InitHSView() {
    hue = saturation = value = 0;
    // Draw tests both pointers and the destructor deletes them, so they must be null in a view
    // that never builds its pictures.
    planeBitmap = nullptr;
    rampBitmap = nullptr;
}

TColorHSView::TColorHSView() : TZone() { InitHSView(); }

TColorHSView::TColorHSView(int16_t x, int16_t y) : TZone() {
    InitHSView();
    // The width is 2 + 128 + 20 + 2 and the height 2 + 128 + 2: plane and ramp side by side within
    // a two-pixel border. Draw and Pick use the same offsets as plain numbers, so a change here
    // has to be made there too.
    Locate(x, y, 152, 132);
    BuildPictures();
}

TColorHSView::~TColorHSView() {
    delete planeBitmap;
    planeBitmap = nullptr;
    delete rampBitmap;
    rampBitmap = nullptr;
}

TAtom* TColorHSView::Build() { return new TColorHSView(); }

void TColorHSView::BuildPictures() {
    // The pictures are dithered without the entry the swatch borrows: drawn in it, their pixels would take
    // the edited colour as the swatch does.
    std::unique_ptr<TColorMapper> own;
    TColorMapper* mapper = ColorMapper;
    const TDitherTable* dither = dynamic_cast<const TDitherTable*>(ColorMapper);
    if (dither && SwatchEntry() >= 0) {
        // The reduced table belongs to this call and is freed on return; the shared ColorMapper is
        // left as it was.
        own.reset(dither->Without(SwatchEntry()));
        mapper = own.get();
    }
    // TargetBitmap sends the drawing into the bitmap, so the state is saved first and put back
    // once both pictures are done.
    const TDrawState saved = SaveDrawState(nullptr);
    planeBitmap = new TScreenBitmap(128, 128);
    if (planeBitmap->context) {
        planeBitmap->TargetBitmap();
        for (int16_t i = 0; i < 128; ++i)
            for (int16_t j = 0; j < 128; ++j) {
                uint8_t r, g, b;
                // The plane is drawn at a fixed value of 128 and is not redrawn when the value
                // changes. Each pixel stands for a step of 2, so column 100 is hue 200.
                HsvToRgb(uint8_t(2 * j), uint8_t(2 * i), 128, r, g, b);
                // Row 127 - i puts saturation 0 at the bottom, the direction Draw and Pick count
                // in as well.
                GrPlot(j, 127 - i, MappedColour(mapper, j, i, r, g, b));
            }
    }
    rampBitmap = new TScreenBitmap(20, 128);
    if (rampBitmap->context) {
        rampBitmap->TargetBitmap();
        for (int16_t i = 0; i < 128; ++i)
            for (int16_t j = 0; j < 20; ++j) {
                uint8_t r, g, b;
                HsvToRgb(0, 0, uint8_t(2 * i), r, g, b);
                GrPlot(j, 127 - i, MappedColour(mapper, j, i, r, g, b));
            }
    }
    RestoreDrawState(nullptr, saved);
}

void TColorHSView::Draw(const TRect&) {
    BevelAll(1);
    // A default or loaded view has no pictures: the inside stays as the bevel left it.
    if (planeBitmap) planeBitmap->CopyToScreen(int16_t(origin.x + 2), int16_t(origin.y + 2));
    if (rampBitmap) rampBitmap->CopyToScreen(int16_t(origin.x + 130), int16_t(origin.y + 2));
    const int16_t x = int16_t(hue / 2 + 2);
    // Pick reverses this: saturation 200 is marked at y = 29, and a press at y = 29 gives 2 * (129
    // - 29) = 200. Odd numbers share a pixel with the even one below, so 255 is marked where a
    // press gives 254.
    const int16_t y = int16_t(127 - saturation / 2 + 2);
    SetColour(lcWhite);
    // Four points around the spot leave its centre free, so the colour picked stays visible.
    Plot(int16_t(x - 1), y);
    Plot(x, int16_t(y - 1));
    Plot(int16_t(x + 1), y);
    Plot(x, int16_t(y + 1));
    // The ramp is dark below the middle and light above it, so the mark changes colour at 128 to
    // stay readable.
    SetColour(value < 128 ? lcWhite : lcBlack);
    const int16_t vy = int16_t(127 - value / 2 + 2);
    Line(130, vy, 150, vy);
}

void TColorHSView::SetHSV(uint8_t h, uint8_t s, uint8_t v) {
    hue = h;
    saturation = s;
    value = v;
    InvalidateAll();
}

void TColorHSView::GetHSV(uint8_t& h, uint8_t& s, uint8_t& v) const {
    h = hue;
    s = saturation;
    v = value;
}

int16_t TColorHSView::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    if (event.type == evLeftDown || (event.type == evMouseMove && (event.buttons & 1))) return Pick(event.where);
    return 0;
}

int16_t TColorHSView::Pick(const TPoint& where) {
    TPoint local;
    MakeLocal(where, local);
    const int32_t px = local.x - bounds.a.x, py = local.y - bounds.a.y;
    if (px < 0 || py < 0 || px >= RectWidth(bounds) || py >= RectHeight(bounds)) return 0;
    // Presses on the bevel are refused. This also keeps the sums below within 0..254, so the
    // narrowing to a byte loses nothing.
    if (px < 2 || px > 150 || py < 2 || py > 129) return 0;
    // A press changes only the part it hits: the plane leaves the value alone, the ramp leaves hue
    // and saturation alone.
    if (px < 130) {
        hue = uint8_t(2 * (px - 2));
        saturation = uint8_t(2 * (129 - py));
    } else {
        value = uint8_t(2 * (129 - py));
    }
    InvalidateAll();
    PostCommand(cmHSPicked, this);
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Dialog

void TColorEdit::InitColorEdit() {
    redEdit = greenEdit = blueEdit = hueEdit = satEdit = valueEdit = nullptr;
    hsView = nullptr;
    colorView = nullptr;
}

TColorEdit::TColorEdit() : TDialog() { InitColorEdit(); }

TColorEdit::TColorEdit(int16_t x, int16_t y) : TDialog(x, y, 257, 252, "Color Editor") {
    InitColorEdit();
    Add(new TCancelButton(167, 219));
    Add(new TOkButton(167, 191));
    redEdit = AddField(10, 30, "Red");
    greenEdit = AddField(10, 56, "Green");
    blueEdit = AddField(10, 82, "Blue");
    hueEdit = AddField(141, 30, "Hue");
    satEdit = AddField(141, 56, "Sat.");
    valueEdit = AddField(141, 82, "Value");
    hsView = new TColorHSView(10, 110);
    Add(hsView);
    colorView = new TColorView(167, 110, 80, 55);
    Add(colorView);
}

TColorEdit::~TColorEdit() {}

TAtom* TColorEdit::Build() { return new TColorEdit(); }

// The fields' kind is not stored: without it each would be a 2-byte field, and the record twice its size.
void TColorEdit::Load(TStream& stream) {
    TDialog::Load(stream);
    for (TAtom* a = firstChild; a; a = a->next)
        if (TEditInteger* edit = AtomCast<TEditInteger>(a)) edit->SetKind(ikUnsigned8);
}

TEditInteger* TColorEdit::AddField(int16_t x, int16_t y, const char* label) {
    Add(new TStaticText(x, y, 40, 23, label));
    TEditInteger* edit = new TEditInteger(int16_t(x + 45), y, 50, ikUnsigned8, 1);
    Add(edit);
    Add(new TIntegerLift(edit, 0, 255));
    return edit;
}

// A loaded dialog has no links to its children, and a command may come with no source: none of them
// matches an absent field.
bool TColorEdit::IsOneOf(void* source, TEditInteger* a, TEditInteger* b, TEditInteger* c) const {
    if (!source) return false;
    return (a && source == a) || (b && source == b) || (c && source == c);
}

namespace {
void SetByte(TEditInteger* edit, uint8_t byte) {
    if (edit) edit->SetData(&byte);
}
// The field's number held in 0..255; a number typed past either end is shown as the end it was taken as,
// so that the field never shows one number while the colour uses another.
uint8_t ByteOf(TEditInteger* edit) {
    if (!edit) return 0;
    const int64_t typed = ReadInteger(edit->text);
    // Clamping comes before the narrowing: 300 becomes 255, where a bare cast would give 44, and
    // -4 becomes 0.
    const uint8_t byte = uint8_t(std::clamp<int64_t>(typed, 0, 255));
    if (typed != byte) SetByte(edit, byte);
    return byte;
}
}  // namespace

void TColorEdit::ReadRGB(uint8_t& r, uint8_t& g, uint8_t& b) {
    r = ByteOf(redEdit);
    g = ByteOf(greenEdit);
    b = ByteOf(blueEdit);
}

void TColorEdit::ReadHSV(uint8_t& h, uint8_t& s, uint8_t& v) {
    h = ByteOf(hueEdit);
    s = ByteOf(satEdit);
    v = ByteOf(valueEdit);
}

void TColorEdit::WriteRGB(uint8_t r, uint8_t g, uint8_t b) {
    SetByte(redEdit, r);
    SetByte(greenEdit, g);
    SetByte(blueEdit, b);
}

void TColorEdit::WriteHSV(uint8_t h, uint8_t s, uint8_t v) {
    SetByte(hueEdit, h);
    SetByte(satEdit, s);
    SetByte(valueEdit, v);
}

int16_t TColorEdit::HandleEvent(TEvent& event) {
    if (TDialog::HandleEvent(event)) return 1;
    if (event.type != evCommand) return 0;
    uint8_t r, g, b, h, s, v;
    if (event.command == cmEditChanged) {
        // The group the user is editing is read but not recomputed, so converting there and back
        // cannot alter the number being typed.
        if (IsOneOf(event.object, redEdit, greenEdit, blueEdit)) {
            ReadRGB(r, g, b);
            RgbToHsv(r, g, b, h, s, v);
            WriteHSV(h, s, v);
        } else if (IsOneOf(event.object, hueEdit, satEdit, valueEdit)) {
            ReadHSV(h, s, v);
            HsvToRgb(h, s, v, r, g, b);
            WriteRGB(r, g, b);
        } else {
            return 0;
        }
        // The plane gets the numbers from the fields, not a conversion back from RGB, so a hue
        // typed while the saturation is 0 is kept although the grey it yields carries no hue.
        if (hsView) hsView->SetHSV(h, s, v);
        if (colorView) colorView->SetRGB(r, g, b);
        return 1;
    }
    if (event.command == cmHSPicked) {
        if (!hsView || event.object != hsView) return 0;
        hsView->GetHSV(h, s, v);
        HsvToRgb(h, s, v, r, g, b);
        // Neither group of fields caused this change, so both are written. The picker already
        // holds the colour and needs no SetHSV.
        WriteRGB(r, g, b);
        WriteHSV(h, s, v);
        if (colorView) colorView->SetRGB(r, g, b);
        return 1;
    }
    return 0;
}

void TColorEdit::SetData(const void* record) {
    TDialog::SetData(record);
    uint8_t r, g, b, h, s, v;
    // The views are fed from the fields, after these took the record, so they show what the fields
    // hold.
    ReadRGB(r, g, b);
    ReadHSV(h, s, v);
    if (hsView) hsView->SetHSV(h, s, v);
    if (colorView) colorView->SetRGB(r, g, b);
}

int32_t EditColorRGB(int16_t x, int16_t y, uint8_t& red, uint8_t& green, uint8_t& blue) {
    uint8_t record[ColorRecordSize] = {red, green, blue, 0, 0, 0};
    // SetData converts nothing, so the HSV half is filled in here to match the RGB half.
    RgbToHsv(red, green, blue, record[3], record[4], record[5]);
    const int32_t result = RunToolDialog(new TColorEdit(x, y), record);
    // The record carries the result back. After any other command the caller's colour stays as it
    // was.
    if (result == cmOK) {
        red = record[0];
        green = record[1];
        blue = record[2];
    }
    return result;
}

int32_t EditColorHSV(int16_t x, int16_t y, uint8_t& hue, uint8_t& saturation, uint8_t& value) {
    uint8_t record[ColorRecordSize] = {0, 0, 0, hue, saturation, value};
    HsvToRgb(hue, saturation, value, record[0], record[1], record[2]);
    const int32_t result = RunToolDialog(new TColorEdit(x, y), record);
    if (result == cmOK) {
        // Hue, saturation and value come straight from their own bytes, without a detour through
        // RGB that could round them.
        hue = record[3];
        saturation = record[4];
        value = record[5];
    }
    return result;
}

}  // namespace kavro
