/// \file
/// Choices in a dialog: TGroupBox, a titled etched frame holding one 16-bit value that is its share of the
/// dialog's data record, and the item boxes inside it, small buttons with a 16-by-16 square and a label:
/// TCheckBox toggles bits of the group's value, TRadioBox sets the value to its own number. Also the boxes
/// module's start and close.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "gadgets/button.h"
#include "graphics/zone.h"

namespace kavro {

class TStream;
class TSysIcone;

/// An item box is always this high; its square is this size and is all that goes down and up.
constexpr int16_t ItemBoxSize = 16;
/// Where an item box's label starts; the label is cut to the box's width less this.
constexpr int16_t ItemBoxLabelX = 20;

/// A titled frame around check boxes or radio boxes that holds their one 16-bit value.
/// The value is the group's share of the dialog's record (2 bytes): the bits of its check boxes, or the
/// number of its chosen radio box. Add the boxes to the group, and the group to the dialog.
class TGroupBox : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TGroupBox);

    char* title;     ///< " title " as drawn (malloc block, owned), or null for none
    uint16_t value;  ///< a bit set for check boxes, or the number of the chosen radio box

    TGroupBox();  ///< the default form, which the class register and the loader build
    /// The title is copied with one space before and one after; null means no title.
    ///@{
    TGroupBox(int16_t x, int16_t y, int16_t width, int16_t height, const char* title);
    TGroupBox(const TRect& rect, const char* title);
    ///@}
    ~TGroupBox() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The zone's part, then the title (spaces included) as a counted text. The value is not stored.
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// The record: the value (2 bytes) at offset 0, then the children's records from offset 2.
    ///@{
    void SetData(const void* record) override;
    void GetData(void* record) override;
    int32_t DataSize() override;
    ///@}
    /// The etched groove, broken at the top by the title on its own mid-grey background.
    void Draw(const TRect& clip) override;
    /// Replaces the title (null for none) and redraws the top band it stands on.
    void SetTitle(const char* title);

    TGroupBox(const TGroupBox&) = delete;
    TGroupBox& operator=(const TGroupBox&) = delete;

private:
    void InitGroupBox(const char* title_);
    void MakeTitle(const char* title_);
};

/// A small box with a label, the common base of the check box and the radio box.
class TItemBox : public TButton {
public:
    KAVRO_CLASS_MEMBERS(TItemBox);

    char* label;  ///< cut to the width less 20, '&' kept (malloc block, owned), or null

    TItemBox();  ///< the default form, which the class register and the loader build
    /// 16 high, command 0; the hot key is the label's '&' letter, when the cut left one.
    TItemBox(int16_t x, int16_t y, int16_t width, uint16_t style, const char* label);
    /// Only the rectangle's top-left corner and width are used.
    TItemBox(const TRect& rect, uint16_t style, const char* label);
    ~TItemBox() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The button's part, then the label as a counted text.
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// The button's handling; a press that the box takes also gives it the focus.
    int16_t HandleEvent(TEvent& event) override;
    /// Tab and Shift-Tab are left to the group, and Enter to the dialog's default button; then the button's
    /// keys; then Space works the box and Up and Down move the selection among the group's boxes. Space, Up
    /// and Down act only while the box's group has the focus; the hot letter works from anywhere.
    int16_t HandleKey(uint16_t key, uint16_t shift) override;
    /// The square's frame, the label beside it, the mark, the focus outline.
    void Draw(const TRect& clip) override;

    /// The outline around the label that shows the focus.
    virtual void DrawFocus(int16_t offset);

    /// The group box the box lives in, or null when its parent is none (then the box shows no mark and a
    /// click changes nothing).
    TGroupBox* Group() const;
    /// Declares the square damaged.
    void InvalidateSquare();

    TItemBox(const TItemBox&) = delete;
    TItemBox& operator=(const TItemBox&) = delete;

private:
    void InitItemBox(int16_t width, const char* label_);
};

/// A check box: a label with a square that is ticked or not, one bit of its group's value.
class TCheckBox : public TItemBox {
public:
    KAVRO_CLASS_MEMBERS(TCheckBox);

    uint16_t mask;         ///< the bits of the group's value the box toggles
    TSysIcone* checkMark;  ///< owned, 9 by 10

    TCheckBox();  ///< the default form, which the class register and the loader build
    /// An item box that toggles the bits of mask in its group's value.
    TCheckBox(int16_t x, int16_t y, int16_t width, uint16_t style, uint16_t mask, const char* label);
    ~TCheckBox() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The item box's part, then the mask as a 16-bit number.
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// The check mark while any of the mask's bits is set in the group's value.
    void DrawFace(int16_t offset) override;
    /// Toggles the mask's bits in the group's value; posts nothing.
    void Click() override;

    TCheckBox(const TCheckBox&) = delete;
    TCheckBox& operator=(const TCheckBox&) = delete;
};

/// A radio box: one of a group's choices, of which one at a time is chosen.
class TRadioBox : public TItemBox {
public:
    KAVRO_CLASS_MEMBERS(TRadioBox);

    uint16_t choiceValue;     ///< the group value the box stands for
    TSysIcone* sunkenCircle;  ///< owned, 16 by 16, drawn while held down
    TSysIcone* raisedCircle;  ///< owned, 16 by 16
    TSysIcone* dot;           ///< owned, 9 by 9, the mark of the chosen box

    TRadioBox();  ///< the default form, which the class register and the loader build
    /// An item box that sets its group's value to choiceValue.
    TRadioBox(int16_t x, int16_t y, int16_t width, uint16_t style, uint16_t choiceValue, const char* label);
    ~TRadioBox() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The item box's part, then choiceValue as a 16-bit number.
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// The circle instead of the bevel: sunken (offset 1) while pressed, raised (0) otherwise.
    int16_t DrawFrame() override;
    /// The dot while the group's value is the box's number.
    void DrawFace(int16_t offset) override;
    /// Makes the box the chosen one of its group; posts nothing.
    void Click() override;

    TRadioBox(const TRadioBox&) = delete;
    TRadioBox& operator=(const TRadioBox&) = delete;

private:
    void CreatePictures();
};

/// \cond internal
/// The boxes module, started after graphics and closed after the gadgets module. Its classes' ids belong to
/// the gadgets module, which registers them; start and close have nothing of their own to do.
///@{
void BoxesStart();
void BoxesClose();
///@}
/// \endcond

}  // namespace kavro
