/// \file
/// The colour editor: a dialog in which the user picks one colour as red, green and blue or as hue,
/// saturation and value, each 0 to 255. Six numeric fields with integer lifts show both descriptions and
/// keep them in step; a hue/saturation plane with a value ramp picks with the mouse; a swatch shows the
/// colour. EditColorRGB and EditColorHSV run it modally.
#pragma once
#include <cstdint>

#include "core/event.h"
#include "core/geometry.h"
#include "frames/dialog.h"
#include "graphics/zone.h"
#include "kit/kit.h"

namespace kavro {

class TEditInteger;
class TScreenBitmap;
class TStream;

/// The palette entry the swatch borrows: with 16 colours, and with 256.
///@{
constexpr int16_t SwatchEntry16 = 5;
constexpr int16_t SwatchEntry256 = 190;
///@}
/// The dialog's record: red, green, blue, hue, saturation, value, a byte each.
constexpr int ColorRecordSize = 6;

/// The swatch of the colour editor: a bevelled zone filled with the colour being edited.
class TColorView : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TColorView);

    /// The colour shown.
    ///@{
    uint8_t red, green, blue;
    ///@}
    /// The colour value the swatch is filled with: 32 bits, as the kit's true-colour values need 24.
    GrColor swatchColour;

    TColorView();  ///< the default form, which the class register and the loader build
    /// A black swatch at (x, y) of its parent, width by height (or with rect as its bounds).
    ///@{
    TColorView(int16_t x, int16_t y, int16_t width, int16_t height);
    explicit TColorView(const TRect& rect);
    ///@}
    /// Gives the borrowed palette entry back (the default palette again), when the swatch borrowed one.
    ~TColorView() override;

    TAtom* Build() override;
    /// Sunken bevel, the swatch inside.
    void Draw(const TRect& clip) override;

    /// In the palette modes the swatch borrows one entry and sets it to the colour (everything drawn in
    /// that entry changes with it); in true colour it is repainted in the mapped colour.
    void SetRGB(uint8_t red, uint8_t green, uint8_t blue);
    /// Nonzero when the swatch holds a palette entry that it must give back.
    int16_t Borrowed() const;
};

/// The colour editor's picker: a hue and saturation plane and a value ramp to pick with the mouse.
class TColorHSView : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TColorHSView);

    /// The colour marked.
    ///@{
    uint8_t hue, saturation, value;
    ///@}
    TScreenBitmap* planeBitmap;      ///< owned: 128 by 128, hue to the right, saturation upwards; none by default
    TScreenBitmap* rampBitmap;       ///< owned: 20 by 128, the value ramp, white at the top

    /// No pictures (the form the class register and the loader use): it draws its bevel and marks only.
    TColorHSView();
    /// 152 by 132 at (x, y), with both pictures built.
    TColorHSView(int16_t x, int16_t y);
    ~TColorHSView() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// A left press, or a move with the left button held, picks in the plane or the ramp.
    int16_t HandleEvent(TEvent& event) override;
    /// The sunken bevel, the plane and the ramp, the cross at the hue and saturation, the mark at the value.
    void Draw(const TRect& clip) override;

    void SetHSV(uint8_t hue, uint8_t saturation, uint8_t value);  ///< marks that colour and repaints
    void GetHSV(uint8_t& hue, uint8_t& saturation, uint8_t& value) const;  ///< the colour marked

    TColorHSView(const TColorHSView&) = delete;
    TColorHSView& operator=(const TColorHSView&) = delete;

private:
    void InitHSView();
    void BuildPictures();
    /// Picks at the screen point: 1 when it was inside the plane or the ramp.
    int16_t Pick(const TPoint& where);
};

/// The colour editor: a dialog in which the user picks one colour, by red, green and blue or by hue, saturation and value.
class TColorEdit : public TDialog {
public:
    KAVRO_CLASS_MEMBERS(TColorEdit);

    /// The dialog's parts, its children; none in a default or loaded dialog, nor once one is destroyed.
    ///@{
    TLink<TEditInteger> redEdit;
    TLink<TEditInteger> greenEdit;
    TLink<TEditInteger> blueEdit;
    TLink<TEditInteger> hueEdit;
    TLink<TEditInteger> satEdit;
    TLink<TEditInteger> valueEdit;
    TLink<TColorHSView> hsView;
    TLink<TColorView> colorView;
    ///@}

    TColorEdit();  ///< the default form, which the class register and the loader build
    /// "Color Editor", 257 by 252 at (x, y).
    TColorEdit(int16_t x, int16_t y);
    ~TColorEdit() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The dialog's part, then each loaded number field is given its kind again (one byte).
    void Load(TStream& stream) override;
    /// The dialog's commands, then the fields' changes and the plane's picks, which bring the other
    /// description, the plane and the swatch into step.
    int16_t HandleEvent(TEvent& event) override;
    /// The six fields take the record; plane and swatch show its colour.
    void SetData(const void* record) override;

private:
    void InitColorEdit();
    TEditInteger* AddField(int16_t x, int16_t y, const char* label);
    bool IsOneOf(void* source, TEditInteger* a, TEditInteger* b, TEditInteger* c) const;
    void ReadRGB(uint8_t& r, uint8_t& g, uint8_t& b);
    void ReadHSV(uint8_t& h, uint8_t& s, uint8_t& v);
    void WriteRGB(uint8_t r, uint8_t g, uint8_t b);
    void WriteHSV(uint8_t h, uint8_t s, uint8_t v);
};

/// Runs the editor at (x, y) on the colour; on cmOK the edited colour comes back in the arguments.
/// Returns the command that ended the run.
///@{
int32_t EditColorRGB(int16_t x, int16_t y, uint8_t& red, uint8_t& green, uint8_t& blue);
int32_t EditColorHSV(int16_t x, int16_t y, uint8_t& hue, uint8_t& saturation, uint8_t& value);
///@}

}  // namespace kavro
