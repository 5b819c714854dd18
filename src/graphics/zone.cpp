// The zone: geometry, regions, painting from damaged rectangles, mouse tracking, cursor shapes and the
// drawing primitives every visible object uses.
#include "graphics/zone.h"

#include "core/atom.h"
#include "core/stream.h"
#include "graphics/colors.h"
#include "graphics/drawstate.h"
#include "graphics/fonts.h"
#include "graphics/graphics.h"
#include "mechanism/screenzone.h"

namespace kavro {

// Turns a tree of nested rectangles into clipped painting on the screen. Adding, removing, loading
// or growing zones rebuilds two regions: one for the zone's own face, one for its children. Damage
// climbs from child to parent through Invalidate, being shifted into each parent's coordinates,
// while Paint comes back down and runs Draw once for each damaged piece. The primitives add
// origin, which BeginDraw must have set first. Mouse tracking and cursor shapes share three
// globals, so they describe the whole screen and not one zone.
KAVRO_CLASS(TZone);

uint8_t CurrentCursorShape = csArrow;
uint8_t PreviousCursorShape = csArrow;
TZone* MouseOverZone = nullptr;

// ---------------------------------------------------------------------------------------------------------------
// Construction and the tree

void TZone::DefaultInit() {
    bounds = TRect(0, 0, 100, 100);
    origin = TPoint(0, 0);
    colour = 0;
    writeMode = GrWRITE;
    drawDepth = 0;
    cursorShape = csArrow;
    client = TRect(0, 0, 100, 100);
    ownRegion = nullptr;
    childRegion = nullptr;
    SetState(sfVisible);
}

TZone::TZone() { DefaultInit(); }

TZone::TZone(int16_t x, int16_t y, int16_t width, int16_t height) {
    DefaultInit();
    Locate(x, y, width, height);
}

TZone::TZone(const TRect& rect) {
    DefaultInit();
    Locate(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)));
}

TZone::~TZone() {
    // MouseEnter reads through this global, so it must not outlive the zone it points to.
    if (MouseOverZone == this) MouseOverZone = nullptr;
    if (!done) CleanUp();
    // The regions go after CleanUp: if that reaches UpdateRegions, whatever it allocates is still
    // freed here.
    delete childRegion;
    childRegion = nullptr;
    delete ownRegion;
    ownRegion = nullptr;
}

TAtom* TZone::Build() { return new TZone(); }

TZone* TZone::ParentZone() { return AsZone(parent); }

TAtom* TZone::NextChild(TAtom* child) { return child ? child->next : nullptr; }

void TZone::Remove() {
    // The parent is read before TObject::Remove takes the zone out of the tree. Its regions are
    // rebuilt before the damage is declared, so the repaint finds the uncovered area in the
    // parent's own region. bounds is already in the parent's coordinates and needs no shift.
    TZone* oldParent = ParentZone();
    TAtom* anyParent = parent;
    TObject::Remove();
    if (anyParent && oldParent) {
        oldParent->UpdateRegions();
        oldParent->Invalidate(bounds);
    }
}

void TZone::Add(TAtom* child) {
    if (!CanLink(child, "Add")) return;
    TObject::Add(child);
    if (TZone* zone = AsZone(child)) zone->ParentChanged(client);
    UpdateRegions();
}

// Load reads in this same order: base, bounds, client. Change both together.
void TZone::Store(TStream& stream) {
    TObject::Store(stream);
    bounds.Store(stream);
    client.Store(stream);
}

void TZone::Load(TStream& stream) {
    TObject::Load(stream);
    bounds.Load(stream);
    client.Load(stream);
    // Regions are not stored; a loaded zone is ready to paint at once.
    UpdateRegions();
}

int16_t TZone::HandleEvent(TEvent& event) {
    // The base sees the event first, and a nonzero answer ends it here. TrackMouse returns 0, so a
    // mouse-over is not used up and can reach further zones.
    if (TObject::HandleEvent(event)) return 1;
    if (event.type == evMouseOver) return TrackMouse(event.where, event.buttons);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry and regions

void TZone::Locate(int16_t x, int16_t y, int16_t width, int16_t height) {
    // Locate(10, 20, 100, 50) gives bounds (10, 20)-(109, 69) and client (0, 0)-(99, 49). The
    // parent is not told: its regions keep the old place until its own UpdateRegions runs.
    bounds = TRect(x, y, int16_t(x + width - 1), int16_t(y + height - 1));
    client = TRect(0, 0, int16_t(width - 1), int16_t(height - 1));
    ResetRegions();
}

void TZone::ResetRegions() {
    delete childRegion;
    delete ownRegion;
    childRegion = new TScreenZone();
    ownRegion = new TScreenZone();
    // Regions are in local coordinates: bounds (10, 20)-(109, 69) become (0, 0)-(99, 49). Children
    // are not cut out here; UpdateRegions does that.
    const TRect whole = bounds - bounds.a;
    AddRect(childRegion, whole);
    AddRect(ownRegion, whole);
}

void TZone::UpdateRegions() {
    // Static to keep its capacity between calls, and so shared by all zones. A GetBounds override
    // must not lead back into UpdateRegions while the list is being filled.
    static std::vector<TRect> children;
    children.clear();
    for (TAtom* c = firstChild; c; c = c->next) {
        TZone* child = AsZone(c);
        // A hidden child is not cut out, so the parent paints its face there.
        if (!child || !child->GetState(sfVisible)) continue;
        TRect r;
        child->GetBounds(r);
        children.push_back(r);
    }
    // Both regions start as the whole zone (the nodes are reused), then the children are cut out of the own.
    const TRect whole = bounds - bounds.a;
    if (!ownRegion || !childRegion) ResetRegions();
    // The one-rectangle copy depends only on the size, because whole starts at (0, 0). Moving a
    // zone without resizing it therefore reuses the copy.
    if (wholeCopy.rects.size() != 1 || wholeCopy.rects[0] != whole) {
        TScreenZone one;
        AddRect(&one, whole);
        SaveRegion(&one, wholeCopy);
    }
    RestoreRegion(childRegion, wholeCopy);
    RestoreRegion(ownRegion, wholeCopy);
    // The own region must be whole again before this, or earlier cuts would remain. childRegion
    // stays whole, since each child limits itself to its own regions when it paints.
    childSteps.Subtract(ownRegion, nullptr, children);
}

void TZone::GetBounds(TRect& out) { out = bounds; }

void TZone::GetFace(TRect& out) { out = bounds; }

// Adds the top-left corner of every ancestor zone, not this zone's own. With the parent at (10,
// 20) inside a root at (100, 50), point (5, 5) becomes (105, 55) and then (115, 75). Without a
// parent zone out is not written, so callers set it to the point first.
void TZone::MakeGlobal(const TPoint& point, TPoint& out) {
    if (TZone* p = ParentZone()) {
        TPoint q = point;
        p->MakeGlobal(point, q);
        out = q + p->bounds.a;
    }
}

// Subtracts the outermost corner first: with the same two ancestors, (115, 75) goes back to (5,
// 5). Here too out must be preset by the caller.
void TZone::MakeLocal(const TPoint& point, TPoint& out) {
    if (TZone* p = ParentZone()) {
        TPoint q = point;
        p->MakeLocal(point, q);
        out = q - p->bounds.a;
    }
}

void TZone::ParentChanged(const TRect&) {}

void TZone::Grow(int16_t dx, int16_t dy) {
    // With left and right both set the zone moves by dx; with right alone it widens by dx.
    if (HasOption(gfGrowLeft)) bounds.a.x = int16_t(bounds.a.x + dx);
    if (HasOption(gfGrowTop)) bounds.a.y = int16_t(bounds.a.y + dy);
    if (HasOption(gfGrowRight)) bounds.b.x = int16_t(bounds.b.x + dx);
    if (HasOption(gfGrowBottom)) bounds.b.y = int16_t(bounds.b.y + dy);
    Resized();
    for (TAtom* c = firstChild; c; c = c->next)
        if (TZone* child = AsZone(c)) child->Grow(dx, dy);
    // After the children's own Grow, so they are cut out at their new places.
    UpdateRegions();
}

void TZone::Resized() {}

// ---------------------------------------------------------------------------------------------------------------
// Damage and painting

void TZone::Draw(const TRect&) {}

void TZone::Invalidate(const TRect& rect) {
    // In a zone without a parent zone the damage ends here and nothing is recorded.
    if (TZone* p = ParentZone()) p->Invalidate(rect + bounds.a);
}

void TZone::InvalidateRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { Invalidate(TRect(x1, y1, x2, y2)); }

void TZone::InvalidateAll() {
    Invalidate(TRect(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1)));
}

void TZone::Update() {
    if (TZone* p = ParentZone()) p->Update();
}

void TZone::Paint(const TRect& rect) {
    if (!GetState(sfVisible)) return;
    if (!ownRegion || !childRegion) UpdateRegions();
    // Each Draw starts from the caller's drawing state on a clip box narrowed to its piece, and whatever it
    // changes (colour, write mode, font style or alignment, clip box, target) is put back after it: the next
    // piece, the children and the caller never see it. The state is taken once origin is current.
    BeginDraw();
    const TDrawState outer = SaveDrawState(this);
    for (TScreenZone* node = kavro::First(ownRegion); node; node = kavro::Next(node)) {
        TRect piece = Intersection(rect, node->rect);
        if (IsEmpty(piece)) continue;
        TRect screen = piece + origin;
        GrSetClipBox(screen.a.x, screen.a.y, screen.b.x, screen.b.y);
        Draw(piece);
        RestoreDrawState(this, outer);
    }
    for (TScreenZone* node = kavro::First(childRegion); node; node = kavro::Next(node)) {
        TRect piece = Intersection(rect, node->rect);
        if (IsEmpty(piece)) continue;
        for (TAtom* c = firstChild; c; c = c->next)
            if (TZone* child = AsZone(c)) child->Paint(piece - child->bounds.a);
    }
    EndDraw();
    RestoreDrawState(this, outer);
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse

void TZone::MouseEnter() {
    // The shell calls this on MouseOverZone itself; called on its own, the zone shows its own shape.
    if (CurrentCursorShape != cursorShape) SetCursorShape(MouseOverZone ? MouseOverZone->cursorShape : cursorShape);
}

void TZone::MouseLeave() {}

int16_t TZone::TrackMouse(const TPoint& point, uint16_t) {
    TPoint p = point;
    MakeLocal(point, p);
    bool inside = p.x >= bounds.a.x && p.x <= bounds.b.x && p.y >= bounds.a.y && p.y <= bounds.b.y;
    // The pass asks the zones from the top down, children before their parent, so a zone already claimed
    // that is not this one nor inside it lies above this one at the point: covered, this one hears nothing.
    if (inside && MouseOverZone && MouseOverZone != this) {
        TZone* z = MouseOverZone->ParentZone();
        while (z && z != this) z = z->ParentZone();
        inside = z == this;
    }
    if (GetState(sfMouseIn) && !inside)
        ClearState(sfMouseIn);
    else if (!GetState(sfMouseIn) && inside)
        SetState(sfMouseIn);
    if (GetState(sfMouseIn) && !MouseOverZone) MouseOverZone = this;
    return 0;
}

void TZone::SetCursorShape(int16_t n) {
    if (n < 0 || n >= CursorShapeCount) return;
    // The cursor is always shown afterwards, even if it was hidden before the call.
    MouseEraseCursor();
    MouseSetCursor(Cursors[n]);
    MouseDisplayCursor();
    PreviousCursorShape = CurrentCursorShape;
    CurrentCursorShape = uint8_t(n);
}

// Works as a swap: after arrow then beam, one call brings back the arrow and a second the beam.
// Setting the same shape twice makes both globals equal, and the older shape is lost.
void TZone::RestoreCursorShape() { SetCursorShape(PreviousCursorShape); }

// ---------------------------------------------------------------------------------------------------------------
// Drawing

void TZone::BeginDraw() {
    // Only the outermost call computes origin; moving the zone before the matching EndDraw leaves
    // drawing at the old place.
    if (drawDepth == 0) {
        // A zone without a parent leaves the point as it is: its bounds are then screen coordinates.
        origin = bounds.a;
        MakeGlobal(bounds.a, origin);
    }
    drawDepth = int16_t(drawDepth + 1);
}

int16_t TZone::EndDraw() {
    // An unmatched EndDraw must not drive the count negative and leave origin stale for good.
    if (drawDepth > 0) drawDepth = int16_t(drawDepth - 1);
    return drawDepth == 0 ? 1 : 0;
}

// Like the other primitives, it trusts origin as it stands: outside BeginDraw and EndDraw it draws
// wherever the last drawing left it.
void TZone::Plot(const TPoint& point) { GrPlot(point.x + origin.x, point.y + origin.y, Ink()); }

void TZone::Plot(int16_t x, int16_t y) { GrPlot(x + origin.x, y + origin.y, Ink()); }

void TZone::HLine(int16_t x1, int16_t y, int16_t x2) {
    // The kit takes both x values first, then y, unlike this method.
    GrHLine(x1 + origin.x, x2 + origin.x, y + origin.y, Ink());
}

void TZone::VLine(int16_t x, int16_t y1, int16_t y2) {
    GrVLine(x + origin.x, y1 + origin.y, y2 + origin.y, Ink());
}

void TZone::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    GrLine(x1 + origin.x, y1 + origin.y, x2 + origin.x, y2 + origin.y, Ink());
}

void TZone::FilledBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    GrFilledBox(x1 + origin.x, y1 + origin.y, x2 + origin.x, y2 + origin.y, Ink());
}

void TZone::Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    GrBox(x1 + origin.x, y1 + origin.y, x2 + origin.x, y2 + origin.y, Ink());
}

void TZone::DrawText(int16_t x, int16_t y, const char* text, TFont* font) {
    if (font) font->OutText(int16_t(x + origin.x), int16_t(y + origin.y), text, Ink());
}

void TZone::DrawChar(int16_t x, int16_t y, char character, TFont* font) {
    if (font) font->OutChar(int16_t(x + origin.x), int16_t(y + origin.y), character, Ink());
}

void TZone::DrawMnemonicText(int16_t x, int16_t y, const char* text, TFont* font) {
    if (font) font->OutMnemonicText(int16_t(x + origin.x), int16_t(y + origin.y), text, Ink());
}

int16_t TZone::Bevel(int16_t sunken, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Colours of the four steps: outer top-left, inner top-left, inner bottom-right, outer bottom-right.
    static const int16_t raised[4] = {lcLightGrey, lcMidGrey, lcDarkGrey, lcBlack};
    static const int16_t lowered[4] = {lcDarkGrey, lcBlack, lcMidGrey, lcLightGrey};
    const int16_t* c = sunken ? lowered : raised;
    // The eight strokes share no pixel, so the frame also comes out right in XOR mode. For (0,
    // 0)-(9, 9) the outer top runs x 0 to 8 and leaves (9, 0) to the right edge. The zone's colour
    // is left at the last step's.
    SetColour(c[0]);
    HLine(x1, y1, int16_t(x2 - 1));
    VLine(x1, int16_t(y1 + 1), int16_t(y2 - 1));
    SetColour(c[1]);
    HLine(int16_t(x1 + 1), int16_t(y1 + 1), int16_t(x2 - 2));
    VLine(int16_t(x1 + 1), int16_t(y1 + 2), int16_t(y2 - 2));
    SetColour(c[2]);
    HLine(int16_t(x1 + 1), int16_t(y2 - 1), int16_t(x2 - 1));
    VLine(int16_t(x2 - 1), int16_t(y1 + 1), int16_t(y2 - 2));
    SetColour(c[3]);
    HLine(x1, y2, x2);
    VLine(x2, y1, int16_t(y2 - 1));
    return sunken ? 1 : 0;
}

int16_t TZone::BevelAll(int16_t sunken) {
    return Bevel(sunken, 0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
}

void TZone::SetColour(int16_t index) {
    if (index >= 0 && index < LibraryColorCount) colour = LibraryColors[index];
}

void TZone::SetColourValue(GrColor value) { colour = value; }

void TZone::SetWriteMode(int16_t mode) {
    static const GrColor modes[4] = {GrWRITE, GrXOR, GrOR, GrAND};
    if (mode >= 0 && mode <= 3) writeMode = modes[mode];
}

}  // namespace kavro
