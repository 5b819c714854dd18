#include "windows/window.h"

#include "core/stream.h"
#include "graphics/colors.h"
#include "mechanism/screenzone.h"
#include "windows/desktop.h"

namespace kavro {

KAVRO_CLASS(TWindow);

void TWindow::InitWindow() {
    windowFlags = 0;
    minSize = TPoint(WindowMinWidth, WindowMinHeight);
    options = uint16_t(options | ofSelectable | gfGrowRight | gfGrowBottom);
}

TWindow::TWindow() { InitWindow(); }

TWindow::TWindow(int16_t x, int16_t y, int16_t width, int16_t height) : TZone(x, y, width, height) {
    InitWindow();
}

TWindow::TWindow(const TRect& rect) : TZone(rect) { InitWindow(); }

// The clean-up runs here so that the window's own Remove hands the selection on.
TWindow::~TWindow() {
    if (!done) CleanUp();
}

TAtom* TWindow::Build() { return new TWindow(); }

void TWindow::Remove() {
    Deselect();
    TZone::Remove();
    if (Desktop != nullptr && Desktop->firstChild != nullptr) {
        TAtom* top = kavro::LastSibling(Desktop->firstChild);
        if (TObject* object = AsObject(top)) object->Select();
        if (TZone* zone = dynamic_cast<TZone*>(top)) zone->InvalidateAll();
    }
}

void TWindow::Store(TStream& stream) {
    TZone::Store(stream);
    stream.Write(&windowFlags, 1);
}

void TWindow::Load(TStream& stream) {
    TZone::Load(stream);
    uint8_t flags = 0;
    stream.Read(&flags, 1);
    if (stream.lastCount == 1) windowFlags = flags;
}

void TWindow::Dispatch(TEvent& event) {
    int16_t activated = 0;
    if (event.type == evLeftDown) activated = Activate(event.where, event.buttons);
    OfferToChildren(event);
    // A press inside the window stops here, even when a gadget took it first.
    if (activated == 1) {
        event.type = 0;
        event.object = this;
        return;
    }
    if (event.type == 0) return;
    lastEvent = event;
    if (HandleEvent(event)) {
        event.type = 0;
        event.object = this;
    }
}

void TWindow::Draw(const TRect& clip) {
    SetColour(lcMidGrey);
    FilledBox(clip.a.x, clip.a.y, clip.b.x, clip.b.y);
}

void TWindow::UpdateRegions() {
    TZone::UpdateRegions();
    static std::vector<TRect> above;
    above.clear();
    const TRect whole = bounds - bounds.a;
    for (TAtom* zoneAbove = next; zoneAbove != nullptr; zoneAbove = zoneAbove->next) {
        TZone* zone = AsZone(zoneAbove);
        if (zone == nullptr) continue;
        TRect r;
        zone->GetBounds(r);
        r -= bounds.a;
        // The regions are disjoint and nothing in them merges, as the region code leaves them: a rectangle
        // that misses the whole window cuts nothing and leaves them as they are.
        if (!IsEmpty(Intersection(r, whole))) above.push_back(r);
    }
    if (childRegion != nullptr && ownRegion != nullptr) aboveSteps.Subtract(childRegion, ownRegion, above);
    else if (childRegion != nullptr) aboveSteps.Subtract(childRegion, nullptr, above);
    else if (ownRegion != nullptr) aboveSteps.Subtract(ownRegion, nullptr, above);
}

void TWindow::GetBounds(TRect& out) {
    out = TRect(int16_t(bounds.a.x + WindowRing), int16_t(bounds.a.y + WindowRing), int16_t(bounds.b.x - WindowRing),
                int16_t(bounds.b.y - WindowRing));
}

int16_t TWindow::Activate(const TPoint& where, uint16_t buttons) {
    (void)where;
    (void)buttons;
    if (!GetState(sfMouseIn)) return 0;
    if (!GetState(sfSelected)) BringToFront();
    return 1;
}

int16_t TWindow::CanClose() { return 1; }

void TWindow::BringToFront() {
    // Without a desktop the window would be left unlinked and unowned.
    if (Desktop == nullptr) return;
    TAtom::Remove();
    Desktop->Add(this);
}

}  // namespace kavro
