// Showing the picture: the framebuffer's pixel values turned into 0xRRGGBB (through the palette in the palette
// modes) in the kit's own buffer, the cursor and drag outline drawn over it, and the result handed to the
// device with the boxes that changed. Only what was drawn since the last present and what the old and new
// overlays cover is composed, so the cost follows the change, not the screen.
#include <cstring>

#include "kit/kit_internal.h"
#include "platform/os.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KAVRO_KIT_AVX2 1
#endif

namespace kavro {

// ------------------------------------------------------------------------------------------------ box lists

namespace {

KitBox Joined(const KitBox& a, const KitBox& b) {
    return KitBox{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

}  // namespace

void KitBoxList::Add(const KitBox& b) {
    if (b.Empty()) return;
    if (open_.Empty()) {
        open_ = b;
        return;
    }
    if (open_.Contains(b)) return;
    // Joined to the open box while the join covers at most an eighth more than the two boxes.
    const KitBox joined = Joined(open_, b);
    const long both = open_.Area() + b.Area();
    if (joined.Area() <= both + both / 8) {
        open_ = joined;
        return;
    }
    for (int i = count_ - 1; i >= 0; --i)
        if (boxes_[i].Contains(b)) return;
    Close(open_);
    open_ = b;
}

void KitBoxList::Close(const KitBox& b) {
    // Boxes the new one covers go.
    int kept = 0;
    for (int i = 0; i < count_; ++i)
        if (!b.Contains(boxes_[i])) boxes_[kept++] = boxes_[i];
    count_ = kept;
    if (count_ < kMax - 1) {
        boxes_[count_++] = b;
        return;
    }
    int best = 0;
    long bestGrowth = -1;
    for (int i = 0; i < count_; ++i) {
        const long growth = Joined(boxes_[i], b).Area() - boxes_[i].Area();
        if (bestGrowth < 0 || growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    boxes_[best] = Joined(boxes_[best], b);
}

// ------------------------------------------------------------------------------------------------ rows

namespace {

void PlainRow(uint32_t* to, const GrColor* from, size_t n, const uint32_t* lut, GrColor mask) {
    if (!lut) {
        for (size_t i = 0; i < n; ++i) to[i] = from[i] & 0xFFFFFF;
        return;
    }
    // Four at a time: the loop's own steps were as many instructions as the look-ups.
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const GrColor a = from[i], b = from[i + 1], c = from[i + 2], d = from[i + 3];
        to[i] = lut[a & mask];
        to[i + 1] = lut[b & mask];
        to[i + 2] = lut[c & mask];
        to[i + 3] = lut[d & mask];
    }
    for (; i < n; ++i) to[i] = lut[from[i] & mask];
}

#ifdef KAVRO_KIT_AVX2
// Eight pixels a step. Sixteen colours: two 8-entry permutes of the table, the fourth bit choosing between
// them; true colour: a mask. The 256-colour table is too large for a permute and stays plain.
__attribute__((target("avx2"))) void Avx2Row(uint32_t* to, const GrColor* from, size_t n, const uint32_t* lut,
                                             GrColor mask) {
    size_t i = 0;
    if (!lut) {
        const __m256i keep = _mm256_set1_epi32(0xFFFFFF);
        for (; i + 8 <= n; i += 8) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_and_si256(v, keep));
        }
    } else if (mask == 15) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lut));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lut + 8));
        const __m256i m = _mm256_set1_epi32(15);
        for (; i + 8 <= n; i += 8) {
            const __m256i v = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)), m);
            const __m256 a = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(low, v));
            const __m256 b = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(high, v));
            const __m256 which = _mm256_castsi256_ps(_mm256_slli_epi32(v, 28));  // bit 3 into the sign
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_castps_si256(_mm256_blendv_ps(a, b, which)));
        }
    }
    PlainRow(to + i, from + i, n - i, lut, mask);
}

#endif

}  // namespace

void KitComposeRow(uint32_t* to, const GrColor* from, size_t n, const uint32_t* lut, GrColor mask,
                   KitComposePath path) {
#ifdef KAVRO_KIT_AVX2
    if (path == KitComposePath::Fastest && kavro::PlatformHasAvx2()) {
        Avx2Row(to, from, n, lut, mask);
        return;
    }
#endif
    (void)path;
    PlainRow(to, from, n, lut, mask);
}

// ------------------------------------------------------------------------------------------------ pictures

namespace {

// The screen's pixels of the box (inclusive, inside the screen) as 0xRRGGBB into rgb, without the overlay.
void ComposeBox(std::vector<uint32_t>& rgb, const KitBox& b) {
    KitState& k = Kit();
    const GrContext& s = *k.screen;
    size_t n = static_cast<size_t>(b.x2 - b.x1 + 1);
    int rows = b.y2 - b.y1 + 1;
    // Whole rows lie one after the other: one run.
    if (b.x1 == 0 && b.x2 == s.width - 1) {
        n *= static_cast<size_t>(rows);
        rows = 1;
    }
    uint32_t table[256];
    const uint32_t* lut = nullptr;
    GrColor mask = 0;
    if (k.Paletted()) {
        for (int i = 0; i < k.numColors; ++i)
            table[i] = (uint32_t{k.palette[i].r} << 16) | (uint32_t{k.palette[i].g} << 8) | k.palette[i].b;
        lut = table;
        mask = static_cast<GrColor>(k.numColors - 1);
    }
    for (int r = 0; r < rows; ++r) {
        const size_t at = static_cast<size_t>(b.y1 + r) * s.width + b.x1;
        KitComposeRow(&rgb[at], &s.pixels[at], n, lut, mask, KitComposePath::Fastest);
    }
}

}  // namespace

void KitComposeInto(std::vector<uint32_t>& rgb, bool withCursor) {
    KitState& k = Kit();
    if (!k.screen) {
        rgb.clear();
        return;
    }
    const GrContext& s = *k.screen;
    rgb.resize(s.pixels.size());
    ComposeBox(rgb, KitBox{0, 0, s.width - 1, s.height - 1});
    if (withCursor) KitDrawOverlay(rgb, s.width, s.height);
}

std::vector<uint32_t> KitCompose(bool withCursor) {
    std::vector<uint32_t> rgb;
    KitComposeInto(rgb, withCursor);
    return rgb;
}

void KitPresentIfChanged() {
    KitState& k = Kit();
    if (!k.device || !k.screen || !k.screenChanged) return;
    k.screenChanged = false;
    if (k.composeAll) k.cursorStale = true;  // a new palette or mode may colour the cursor otherwise
    KitSyncCursor();
    // Composed into the same buffer every time: showing a picture allocates nothing. Only what was drawn
    // since the last present and what the last overlay covered are composed again; the rest of the buffer
    // already holds those pixels without overlay. The new overlay goes over it, and the device is told every
    // box that may differ from what it showed last.
    const GrContext& s = *k.screen;
    KitBoxList changed;
    if (k.composeAll || k.shown.size() != s.pixels.size()) {
        KitComposeInto(k.shown, false);
        changed.Add(0, 0, s.width - 1, s.height - 1);
    } else {
        for (int i = 0; i < k.dirty.Count(); ++i) {
            ComposeBox(k.shown, k.dirty[i]);
            changed.Add(k.dirty[i]);
        }
        for (int i = 0; i < k.overlay.Count(); ++i) {
            ComposeBox(k.shown, k.overlay[i]);
            changed.Add(k.overlay[i]);
        }
        for (int i = 0; i < k.moved.Count(); ++i) changed.Add(k.moved[i]);
    }
    k.composeAll = false;
    k.dirty.Clear();
    k.moved.Clear();
    KitDrawOverlay(k.shown, s.width, s.height, &k.overlay, !k.cursorByDevice);
    for (int i = 0; i < k.overlay.Count(); ++i) changed.Add(k.overlay[i]);
    k.device->Present(k.shown, s.width, s.height, changed);
}

}  // namespace kavro
