// Showing the picture: the device is told the boxes that changed, and composes them into what it keeps (the
// framebuffer's pixel values turned into 0xRRGGBB, through the palette in the palette modes, the cursor and
// drag outline drawn over them, the cursor left out while the device shows it itself). Only what was drawn since the last present and what the old and new
// overlays cover is composed, so the cost follows the change, not the screen; the kit keeps no copy.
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

template <class T>
void PlainRow(uint32_t* to, const T* from, size_t n, const uint32_t* lut, GrColor mask) {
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
// Sixteen colours, eight pixels a step: two 8-entry permutes of the table, the fourth bit of each value
// choosing between them.
__attribute__((target("avx2"))) inline __m256i Avx2Sixteen(__m256i v, __m256i low, __m256i high) {
    const __m256 a = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(low, v));
    const __m256 b = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(high, v));
    const __m256 which = _mm256_castsi256_ps(_mm256_slli_epi32(v, 28));  // bit 3 into the sign
    return _mm256_castps_si256(_mm256_blendv_ps(a, b, which));
}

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
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), Avx2Sixteen(v, low, high));
        }
    }
    PlainRow(to + i, from + i, n - i, lut, mask);
}

// The same from bytes (a narrow screen: always a table).
__attribute__((target("avx2"))) void Avx2Row(uint32_t* to, const uint8_t* from, size_t n, const uint32_t* lut,
                                             GrColor mask) {
    size_t i = 0;
    if (mask == 15) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lut));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lut + 8));
        const __m256i m = _mm256_set1_epi32(15);
        for (; i + 8 <= n; i += 8) {
            const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i));
            const __m256i v = _mm256_and_si256(_mm256_cvtepu8_epi32(eight), m);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), Avx2Sixteen(v, low, high));
        }
    }
    PlainRow(to + i, from + i, n - i, lut, mask);
}

#endif

}  // namespace

namespace {

// Fastest only where the processor has AVX2 (asked by the caller, once for many rows).
template <class T>
inline void ComposeRow(uint32_t* to, const T* from, size_t n, const uint32_t* lut, GrColor mask,
                       KitComposePath path) {
#ifdef KAVRO_KIT_AVX2
    if (path == KitComposePath::Fastest) {
        Avx2Row(to, from, n, lut, mask);
        return;
    }
#endif
    (void)path;
    PlainRow(to, from, n, lut, mask);
}

}  // namespace

void KitComposeRow(uint32_t* to, const GrColor* from, size_t n, const uint32_t* lut, GrColor mask,
                   KitComposePath path) {
    ComposeRow(to, from, n, lut, mask, kavro::PlatformHasAvx2() ? path : KitComposePath::Plain);
}

void KitComposeRow(uint32_t* to, const uint8_t* from, size_t n, const uint32_t* lut, GrColor mask,
                   KitComposePath path) {
    ComposeRow(to, from, n, lut, mask, kavro::PlatformHasAvx2() ? path : KitComposePath::Plain);
}

void KitPaletteChanged(int first, int last) {
    KitState& k = Kit();
    for (int i = first; i <= last; ++i)
        k.paletteRGB[i] = (uint32_t{k.palette[i].r} << 16) | (uint32_t{k.palette[i].g} << 8) | k.palette[i].b;
}

// ------------------------------------------------------------------------------------------------ pictures

namespace {

// The screen's pixels of the box (inclusive, inside the screen) as 0xRRGGBB into to (the box's top left
// pixel, pitch pixels a row), without the overlay.
void ComposeScreenBox(const KitBox& b, uint32_t* to, ptrdiff_t pitch) {
    KitState& k = Kit();
    const GrContext& s = *k.screen;
    size_t n = static_cast<size_t>(b.x2 - b.x1 + 1);
    int rows = b.y2 - b.y1 + 1;
    // Whole rows that lie one after the other: one run.
    if (b.x1 == 0 && b.x2 == s.width - 1 && pitch == s.width) {
        n *= static_cast<size_t>(rows);
        rows = 1;
    }
    const uint32_t* lut = k.Paletted() ? k.paletteRGB : nullptr;
    const GrColor mask = k.Paletted() ? static_cast<GrColor>(k.numColors - 1) : 0;
    const KitComposePath path = kavro::PlatformHasAvx2() ? KitComposePath::Fastest : KitComposePath::Plain;
    KitWithPixels(&s, [&](const auto* pixels) {
        for (int r = 0; r < rows; ++r) {
            const size_t at = static_cast<size_t>(b.y1 + r) * s.width + b.x1;
            ComposeRow(to + r * pitch, pixels + at, n, lut, mask, path);
        }
    });
}

}  // namespace

void KitComposeBox(const KitBox& b, uint32_t* to, ptrdiff_t pitch) {
    KitState& k = Kit();
    if (!k.screen || b.Empty()) return;
    ComposeScreenBox(b, to, pitch);
    // The overlay only where it lies (its boxes as of the last present).
    for (int i = 0; i < k.overlay.Count(); ++i)
        if (k.overlay[i].Meets(b)) {
            KitDrawOverlay(KitPixels{to, pitch, b}, k.screen->width, k.screen->height, nullptr, !k.cursorByDevice);
            break;
        }
}

void KitComposeInto(std::vector<uint32_t>& rgb, bool withCursor) {
    KitState& k = Kit();
    if (!k.screen) {
        rgb.clear();
        return;
    }
    const GrContext& s = *k.screen;
    rgb.resize(static_cast<size_t>(s.width) * s.height);
    const KitBox all{0, 0, s.width - 1, s.height - 1};
    ComposeScreenBox(all, rgb.data(), s.width);
    if (withCursor) KitDrawOverlay(KitPixels{rgb.data(), s.width, all}, s.width, s.height);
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
    // The device is told every box that may differ from what it showed last: what was drawn since the last
    // present and what the old and the new overlays cover. It composes them itself, into what it keeps (the
    // cursor left out while the device shows it).
    const GrContext& s = *k.screen;
    KitBoxList changed;
    if (k.composeAll) {
        changed.Add(0, 0, s.width - 1, s.height - 1);
    } else {
        for (int i = 0; i < k.dirty.Count(); ++i) changed.Add(k.dirty[i]);
        for (int i = 0; i < k.overlay.Count(); ++i) changed.Add(k.overlay[i]);
    }
    k.composeAll = false;
    k.dirty.Clear();
    KitDrawOverlay(KitPixels{}, s.width, s.height, &k.overlay, !k.cursorByDevice);
    for (int i = 0; i < k.overlay.Count(); ++i) changed.Add(k.overlay[i]);
    k.presented = true;
    k.device->Present(s.width, s.height, changed);
}

}  // namespace kavro
