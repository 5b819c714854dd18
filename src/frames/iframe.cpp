#include "frames/iframe.h"

#include "core/atom.h"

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

void TWindowIFrame::Draw(const TRect&) { BevelAll(1); }

void TWindowIFrame::ParentChanged(const TRect&) {
    // The client rectangle handed in is the parent's own: the zones added next go inside the bevel.
    TZone* p = ParentZone();
    if (!p) return;
    p->client.a.x = int16_t(p->client.a.x + InnerFrameBorder);
    p->client.a.y = int16_t(p->client.a.y + InnerFrameBorder);
    p->client.b.x = int16_t(p->client.b.x - InnerFrameBorder);
    p->client.b.y = int16_t(p->client.b.y - InnerFrameBorder);
}
