#include "gadgets/intlift.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/atom.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "graphics/bitmaps.h"

namespace kavro {

namespace {

const int8_t UpArrowPixels[4 * 5] = {
    2, 2, 0, 2, 2,
    2, 0, 0, 0, 2,
    1, 0, 0, 0, 1,
    0, 0, 0, 0, 0,
};

const int8_t DownArrowPixels[4 * 5] = {
    0, 0, 0, 0, 0,
    1, 0, 0, 0, 1,
    2, 0, 0, 0, 2,
    2, 2, 0, 2, 2,
};

// The arrow buttons click as they go down and repeat while held.
const uint16_t ArrowStyle = bsClickOnPress | bsRepeat;

}  // namespace

TScreenBitmap* CreateUpArrowIcon() { return new TSysIcone(5, 4, UpArrowPixels); }
TScreenBitmap* CreateDownArrowIcon() { return new TSysIcone(5, 4, DownArrowPixels); }

KAVRO_CLASS(TIntegerLift);

void TIntegerLift::InitLift() {
    editor = nullptr;
    upButton = downButton = nullptr;
    minValue = maxValue = 0;
    options |= ofUnfocusedKeys;
}

TIntegerLift::TIntegerLift() : TZone() { InitLift(); }

TIntegerLift::TIntegerLift(TEditInteger* editor_, int32_t minValue_, int32_t maxValue_) : TZone() {
    InitLift();
    editor = editor_;
    minValue = minValue_;
    maxValue = maxValue_;
    const int16_t x = editor ? int16_t(editor->bounds.b.x + 2) : 0;
    const int16_t y = editor ? editor->bounds.a.y : 0;
    Locate(x, y, IntLiftWidth, IntLiftHeight);
    upButton = new TStdButton(0, 0, 10, 9, cmStepUp, 0, ArrowStyle, nullptr, CreateUpArrowIcon());
    AddUnselectable(upButton);
    AddUnselectable(new TButton(0, 9, 10, 4, 0, 0, 0));  // the spacer between the arrows
    downButton = new TStdButton(0, 13, 10, 9, cmStepDown, 0, ArrowStyle, nullptr, CreateDownArrowIcon());
    AddUnselectable(downButton);
}

// Like the lift, its buttons never hold the selection: a selected arrow would step on a Space that reaches
// the lift, and a Tab would move the selection among the arrows.
void TIntegerLift::AddUnselectable(TButton* button) {
    button->options = uint16_t(button->options & ~ofSelectable);
    Add(button);
}

// The buttons go with the lift as its children; the editor is the caller's.
TIntegerLift::~TIntegerLift() {}

TAtom* TIntegerLift::Build() { return new TIntegerLift(); }

void TIntegerLift::Join(TEditInteger* editor_, int32_t minValue_, int32_t maxValue_) {
    editor = editor_;
    minValue = minValue_;
    maxValue = maxValue_;
    upButton = downButton = nullptr;
    for (TAtom* a = firstChild; a; a = a->next) {
        TStdButton* button = dynamic_cast<TStdButton*>(a);
        if (!button) continue;
        if (!upButton && button->command == cmStepUp) upButton = button;
        if (!downButton && button->command == cmStepDown) downButton = button;
    }
}

int16_t TIntegerLift::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    if (event.type == evCommand && event.command == cmStepUp) return StepUp();
    if (event.type == evCommand && event.command == cmStepDown) return StepDown();
    if (event.type == evWheel && event.byteArg == whVertical && GetState(sfMouseIn))
        return Apply(-int64_t(event.longArg));
    return 0;
}

int16_t TIntegerLift::StepUp() { return Step(upButton, 1); }

int16_t TIntegerLift::StepDown() { return Step(downButton, -1); }

int16_t TIntegerLift::Step(TStdButton* button, int32_t delta) {
    // A loaded lift has neither buttons nor editor: a command without a source must not match the
    // missing button and reach for the missing editor. Another lift's button is not ours either.
    if (!button || !editor || lastEvent.object != button) return 0;
    return Apply(delta);
}

int16_t TIntegerLift::Apply(int64_t delta) {
    if (!editor) return 0;
    // In 64 bits, then held in the limits and in the editor's kind: one past the largest value stays at it
    // instead of wrapping to the other end.
    int64_t v = ReadInteger(editor->text) + delta;
    if (minValue != maxValue) {
        if (delta > 0) v = std::min(v, int64_t(maxValue));
        if (delta < 0) v = std::max(v, int64_t(minValue));
    }
    v = editor->ClampToKind(v);
    char number[24];
    std::snprintf(number, sizeof number, "%" PRId64, v);
    // Straight into the text, judged by neither of the editor's hooks.
    editor->ReplaceText(number);
    editor->ResetView();
    editor->Changed();
    return 1;
}

}  // namespace kavro
