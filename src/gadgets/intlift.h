/// \file
/// The integer lift: a narrow column of two arrow buttons just right of an integer edit line that steps the
/// line's number by one, up or down, each step clamped to a range. The buttons act as they go down and
/// repeat while held. The lift does not own its line: the two are siblings, each added by the caller.
#pragma once
#include <cstdint>

#include "core/atom.h"
#include "core/event.h"
#include "graphics/zone.h"

namespace kavro {

class TButton;
class TEditInteger;
class TStdButton;

/// The lift's size: as tall as a framed edit line.
///@{
constexpr int16_t IntLiftWidth = 10;
constexpr int16_t IntLiftHeight = 22;
///@}

/// Two small arrow buttons beside an integer edit line that step its number up and down.
class TIntegerLift : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TIntegerLift);

    TLink<TEditInteger> editor;  ///< not owned; none once the line is destroyed
    TLink<TStdButton> upButton;    ///< a child: the source a cmStepUp must come from; none once it is destroyed
    TLink<TStdButton> downButton;  ///< a child: the source a cmStepDown must come from
    int32_t minValue;         ///< with maxValue: the limits; equal limits mean none
    int32_t maxValue;         ///< with minValue: the limits

    /// No editor, no buttons, no limits (the class register and the loader use this form).
    TIntegerLift();
    /// Stands one pixel right of the editor, top-aligned with it, in the editor's parent's coordinates, with
    /// its up button, a spacer and its down button.
    TIntegerLift(TEditInteger* editor, int32_t minValue, int32_t maxValue);
    ~TIntegerLift() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The zone's handling, then cmStepUp and cmStepDown from the lift's own buttons, and the wheel over the
    /// lift: one step a notch, up for a notch up.
    int16_t HandleEvent(TEvent& event) override;

    /// Each steps the editor's number when the command being handled came from the lift's own button and
    /// there is an editor; 1 when it stepped.
    ///@{
    int16_t StepUp();
    int16_t StepDown();
    ///@}

    /// Joins a lift to an editor and limits again (a loaded lift has neither, nor links to its buttons): the
    /// first child button posting cmStepUp and the first posting cmStepDown become its buttons.
    void Join(TEditInteger* editor, int32_t minValue, int32_t maxValue);

    TIntegerLift(const TIntegerLift&) = delete;
    TIntegerLift& operator=(const TIntegerLift&) = delete;

private:
    void InitLift();
    void AddUnselectable(TButton* button);
    int16_t Step(TStdButton* button, int32_t delta);
    /// Moves the editor's number by delta, clamped at the end it moves towards; 0 without an editor.
    int16_t Apply(int64_t delta);
};

class TScreenBitmap;
/// The two arrow pictures, 5 by 4, as fresh TSysIcone objects (the caller owns them).
///@{
TScreenBitmap* CreateUpArrowIcon();
TScreenBitmap* CreateDownArrowIcon();
///@}

}  // namespace kavro
