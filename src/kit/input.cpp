// The kit's one input queue: mouse and keyboard events from the display device, in order.
#include <algorithm>
#include <limits>

#include "kit/kit_internal.h"

namespace kavro {

namespace {
constexpr size_t kQueueLimit = 4096;  // beyond this, new events are dropped (nobody is reading)
constexpr int kShortWaitMs = 10;      // a poll's wait when nothing says how long
constexpr int kPollsWithoutWait = 3;  // empty polls in a row that work due now spares the wait

void Enqueue(KitState& k, MouseEvent ev) {
    if (!k.queueing || k.queue.size() >= kQueueLimit) return;
    // Stamped on entry, replacing whatever time the caller had set.
    ev.time = GrClock();
    k.queue.push_back(ev);
}

// An event of the given kind at the pointer, with the buttons held now.
MouseEvent AtPointer(const KitState& k, int flags, uint16_t shift) {
    MouseEvent ev;
    ev.flags = flags;
    ev.x = k.px;
    ev.y = k.py;
    ev.buttons = k.buttons;
    ev.shift = shift;
    return ev;
}
}  // namespace

void KitQueueEvent(const MouseEvent& ev) { Enqueue(Kit(), ev); }

void KitQueueMotion(int x, int y, bool coalesce) {
    KitState& k = Kit();
    // The move comes first so that the pointer follows the mouse even with mouse events off; an
    // unmoved pointer queues nothing.
    if (!KitMovePointer(x, y) || !k.mouseEvents) return;
    // Only the newest entry may be merged: changing a motion that precedes a press would reorder
    // the path around the click. The merged event keeps its first time and shift flags.
    if (coalesce && !k.queue.empty() && k.queue.back().flags == MOUSE_MOTION) {
        k.queue.back().x = k.px;
        k.queue.back().y = k.py;
        return;
    }
    Enqueue(k, AtPointer(k, MOUSE_MOTION, MouseShiftState()));
}

void KitQueueButton(int button, bool down) {
    KitState& k = Kit();
    const KitInputKind* kind = KitButtonKind(button, down);
    if (!kind) return;
    if (down) k.buttons |= button;
    else k.buttons &= ~button;
    if (!k.mouseEvents) return;
    Enqueue(k, AtPointer(k, kind->flag, MouseShiftState()));
}

void KitQueueKey(int key, uint16_t shift, bool repeat) {
    KitState& k = Kit();
    // The lower bound also turns away KitKeyText and KitKeyNone, which are negative.
    if (!k.keyboardEvents || key < 0 || key > 0x1FF) return;
    if (repeat && std::any_of(k.queue.begin(), k.queue.end(), [&](const MouseEvent& e) {
            return e.flags == MOUSE_KEY && e.key == key && e.shift == shift;
        }))
        return;
    MouseEvent ev = AtPointer(k, MOUSE_KEY, shift);
    ev.key = key;
    Enqueue(k, ev);
}

void KitQueueWheel(int flag, int steps, bool coalesce) {
    KitState& k = Kit();
    if ((flag != MOUSE_WHEEL && flag != MOUSE_HWHEEL) || steps == 0 || !k.mouseEvents) return;
    if (coalesce && !k.queue.empty()) {
        MouseEvent& last = k.queue.back();
        if (last.flags == flag && last.x == k.px && last.y == k.py && (last.steps > 0) == (steps > 0)) {
            last.steps = std::clamp(last.steps + steps, -KitWheelLimit, KitWheelLimit);
            return;
        }
    }
    MouseEvent ev = AtPointer(k, flag, MouseShiftState());
    ev.steps = std::clamp(steps, -KitWheelLimit, KitWheelLimit);
    Enqueue(k, ev);
}

void KitCloseRequested() {
    KitState& k = Kit();
    if (k.closeHook) {
        k.closeRequested = true;
        return;
    }
    KitQueueKey(KEY_SCAN + 0x10, MouseShiftState() | kbAltShift);  // Alt+Q
}

void KitAnswerClose() {
    KitState& k = Kit();
    if (!k.closeRequested) return;
    k.closeRequested = false;
    if (k.closeHook) k.closeHook();
    else KitQueueKey(KEY_SCAN + 0x10, MouseShiftState() | kbAltShift);  // the hook went meanwhile
}

void KitResetInput() {
    KitState& k = Kit();
    k.queue.clear();
    k.buttons = 0;
    k.closeRequested = false;
    k.pollsWithoutWait = 0;
}

int MouseDetect() {
    KitState& k = Kit();
    return (k.device && k.mouseDetected) ? 1 : 0;
}

void MouseEventMode(int /*mode*/) {}  // one mode only: events are queued and read with MouseGetEvent

void MouseEventEnable(int keyboard, int mouse) {
    KitState& k = Kit();
    k.keyboardEvents = keyboard != 0;
    k.mouseEvents = mouse != 0;
}

void MouseInit() { Kit().queueing = true; }

void MouseUnInit() {
    KitState& k = Kit();
    k.queueing = false;
    k.queue.clear();
}

int MousePendingEvent() { return Kit().queue.empty() ? 0 : 1; }

uint16_t MouseShiftState() {
    KitState& k = Kit();
    return k.device ? k.device->ShiftFlags() : 0;
}

void GrSetIdleHook(GrIdleHook hook) { Kit().idleHook = hook; }

int GrIdleWaitMs() {
    const GrIdleHook hook = Kit().idleHook;
    const int32_t hundredths = hook ? hook() : -1;
    if (hundredths < 0) return kShortWaitMs;
    return int(std::min(hundredths, int32_t(std::numeric_limits<int>::max() / 10))) * 10;
}

int MouseGetEvent(int mask, MouseEvent* ev) {
    KitState& k = Kit();
    bool polled = false;
    for (;;) {
        while (!k.queue.empty()) {
            const MouseEvent e = k.queue.front();
            k.queue.pop_front();
            if (e.flags & mask & MOUSE_EVENTS) {
                if (ev) *ev = e;
                k.pollsWithoutWait = 0;
                if (k.device) k.device->EventHandedOut();
                return 1;
            }
        }
        if (!k.device || (polled && ((mask & MOUSE_POLL) || k.device->MayGiveUp()))) break;
        // The first poll after an event was handed out is the program's idle turn. With work due now (damage
        // to paint) it does not wait, and the picture is shown once that work is done, before a poll that
        // waits: a picture half made (the black screen before the first paint) is never shown. That holds for
        // a few empty turns in a row: a loop that keeps finding work due and does not do it (a drag's own,
        // while the damage waits for the main loop) must not spin, and gets the short wait, the picture shown.
        int waitMs = (mask & MOUSE_POLL) ? GrIdleWaitMs() : kShortWaitMs;
        if (waitMs != 0) k.pollsWithoutWait = 0;
        else if (k.pollsWithoutWait < kPollsWithoutWait) ++k.pollsWithoutWait;
        else waitMs = kShortWaitMs;
        if (waitMs > 0) KitPresentIfChanged();
        k.device->Poll(waitMs);
        // What came with the poll is shown before the program takes it (the pointer moved, say).
        if (waitMs > 0 || !k.queue.empty()) KitPresentIfChanged();
        KitAnswerClose();
        if (!k.device) break;  // the close hook ended the graphics
        polled = true;
        if (k.queue.empty() && ((mask & MOUSE_POLL) || k.device->MayGiveUp())) break;
    }
    return 0;
}

}  // namespace kavro
