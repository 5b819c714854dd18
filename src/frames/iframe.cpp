#include "frames/iframe.h"

#include "core/atom.h"
#include "graphics/colors.h"
#include "mechanism/screenzone.h"

namespace kavro {

KAVRO_CLASS(TWindowIFrame);

void TWindowIFrame::InitFrame() {
    // It stretches with its window.
    options = uint16_t(options | gfGrowRight | gfGrowBottom);
}

TWindowIFrame::TWindowIFrame() : TZone() { InitFrame(); }

TWindowIFrame::TWindowIFrame(int16_t x, int16_t y, int16_t width, int16_t height) : TZone(x, y, width, height) {
    InitFrame();
}

TWindowIFrame::TWindowIFrame(const TRect& rect) : TZone(rect) { InitFrame(); }

TWindowIFrame::~TWindowIFrame() {}

TAtom* TWindowIFrame::Build() { return new TWindowIFrame(); }

void TWindowIFrame::Draw(const TRect& clip) {
    BevelAll(1);
    // The inside is the frame's own too: where none of the zones after it (those it surrounds, painted over
    // it) lies, it shows the window's face, not old bevel lines of a smaller frame.
    const TRect inside(InnerFrameBorder, InnerFrameBorder, int16_t(RectWidth(bounds) - 1 - InnerFrameBorder),
                       int16_t(RectHeight(bounds) - 1 - InnerFrameBorder));
    const TRect piece = Intersection(inside, clip);
    if (IsEmpty(piece)) return;
    // Mostly the zones within cover the piece whole.
    for (TAtom* a = next; a; a = a->next) {
        TZone* zone = AsZone(a);
        if (!zone || !zone->GetState(sfVisible)) continue;
        TRect r;
        zone->GetBounds(r);
        if (Intersection(r - bounds.a, piece) == piece) return;
    }
    TScreenZone open;
    AddRect(&open, piece);
    for (TAtom* a = next; a && kavro::First(&open); a = a->next) {
        TZone* zone = AsZone(a);
        if (!zone || !zone->GetState(sfVisible)) continue;
        TRect r;
        zone->GetBounds(r);
        SubtractRect(&open, r - bounds.a);
    }
    SetColour(lcMidGrey);
    for (TScreenZone* node = kavro::First(&open); node; node = kavro::Next(node))
        FilledBox(node->rect.a.x, node->rect.a.y, node->rect.b.x, node->rect.b.y);
}

void TWindowIFrame::ParentChanged(const TRect&) {
    // The client rectangle handed in is the parent's own: the zones added next go inside the bevel.
    TZone* p = ParentZone();
    if (!p) return;
    p->client.a.x = int16_t(p->client.a.x + InnerFrameBorder);
    p->client.a.y = int16_t(p->client.a.y + InnerFrameBorder);
    p->client.b.x = int16_t(p->client.b.x - InnerFrameBorder);
    p->client.b.y = int16_t(p->client.b.y - InnerFrameBorder);
}

}  // namespace kavro
