#include "tools/perfviewer.h"

#include <cstdlib>
#include <cstring>

#include "core/atom.h"
#include "core/errors.h"
#include "graphics/colors.h"

namespace kavro {

// Its id lies in the gadgets module's part of the register: the gadgets module registers the prototype.
KAVRO_CLASS(TPerfViewer);

void TPerfViewer::InitViewer() {
    samples = nullptr;
    maxSample = 0;
    sampleCount = 0;
}

void TPerfViewer::MakeSamples() {
    const int32_t width = RectWidth(bounds);
    if (width <= 0) return;
    samples = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(width)));
    if (!samples) return;  // it stays a viewer without samples
    for (int32_t i = 0; i < width; ++i) samples[i] = NoSample;
    sampleCount = int16_t(width);
}

TPerfViewer::TPerfViewer() : TZone() { InitViewer(); }

TPerfViewer::TPerfViewer(int16_t x, int16_t y, int16_t width, int16_t height) : TZone(x, y, width, height) {
    InitViewer();
    MakeSamples();
}

TPerfViewer::TPerfViewer(const TRect& rect) : TZone(rect) {
    InitViewer();
    MakeSamples();
}

TPerfViewer::~TPerfViewer() { FreeAndNull(samples); }

TAtom* TPerfViewer::Build() { return new TPerfViewer(); }

void TPerfViewer::AddSample(int32_t value) {
    // A default or loaded viewer has nowhere to keep a sample.
    if (!samples || sampleCount <= 0) return;
    std::memmove(samples, samples + 1, sizeof(int32_t) * size_t(sampleCount - 1));
    samples[sampleCount - 1] = value;
    maxSample = 0;
    for (int16_t i = 0; i < sampleCount; ++i)
        if (samples[i] > maxSample) maxSample = samples[i];
    InvalidateAll();
}

void TPerfViewer::Draw(const TRect& clip) {
    const int32_t h = RectHeight(bounds);
    // Only the columns of the piece being painted; beyond the samples (a zone grown since it was built,
    // or one without samples) the columns have none.
    const int32_t from = clip.a.x < 0 ? 0 : clip.a.x;
    for (int32_t i = from; i <= clip.b.x; ++i) {
        const int32_t s = samples && i < sampleCount ? samples[i] : NoSample;
        int32_t bar = 0;
        if (s >= 0 && maxSample > 0) bar = int32_t(double(h) * s / maxSample);
        if (bar > h) bar = h;
        // An empty span would be a reversed line, which still draws a pixel.
        if (bar > 0) {
            SetColour(lcDarkGrey);
            VLine(int16_t(i), int16_t(h - bar), int16_t(h - 1));
        }
        if (bar < h) {
            SetColour(lcMidGrey);
            VLine(int16_t(i), 0, int16_t(h - bar - 1));
        }
    }
}

}  // namespace kavro
