// The event loop driven by tests turn by turn, as the application's run drives it, with the shell as its
// own modal zone. Input goes into the kit's queue (HeadlessPush...) and reaches the tree through the
// shell. For tests of the shell layer and above.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "core/event.h"
#include "core/geometry.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/shell.h"

using namespace kavro;

// One turn of the shell's loop (the shell becomes its own modal zone if it has none, as in the application's
// run). Returns the event as it was fetched.
inline TEvent Turn(TShell* shell) { return shell->Turn(); }

// Turns until the input and the posted events are used up and an idle turn (which repaints) has passed.
// A loop that does not settle in maxTurns fails the test.
inline void Pump(TShell* shell, int maxTurns = 500) {
    for (int i = 0; i < maxTurns; ++i) {
        const TEvent event = Turn(shell);
        if (event.type == evNothing && shell->pendingCount == 0 && !MousePendingEvent()) return;
    }
    ADD_FAILURE() << "the event loop did not settle in " << maxTurns << " turns";
}

// Lets the virtual clock run one hundredth at a time with one turn each, then pumps what was posted
// meanwhile (the clock stands still for that).
inline void RunClock(TShell* shell, int32_t hundredths) {
    for (int32_t i = 0; i < hundredths; ++i) {
        HeadlessAdvanceClock(1);
        Turn(shell);
    }
    Pump(shell);
}

// A press at p, the pointer's move to q and the release there, all queued before the press is handled.
inline void QueueDrag(TPoint p, TPoint q) {
    HeadlessPushMove(p.x, p.y);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    HeadlessPushMove(q.x, q.y);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
}
