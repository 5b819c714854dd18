#include "kit/window_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kit/script.h"

namespace kavro {

namespace {

constexpr int kDefaultMaxScale = 3;
constexpr int kMaxSetting = 8;

// Rounds towards minus infinity, so that the border left of or above the picture maps outside it.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The largest whole scale at which the picture fits the area; 0 when it does not fit at all.
int Fit(int areaW, int areaH, int picW, int picH) {
    return std::min(areaW / std::max(picW, 1), areaH / std::max(picH, 1));
}

}  // namespace

KitView KitFitView(int winW, int winH, int picW, int picH) {
    KitView v;
    v.scale = std::max(Fit(winW, winH, picW, picH), 1);
    v.x = std::max((winW - picW * v.scale) / 2, 0);
    v.y = std::max((winH - picH * v.scale) / 2, 0);
    return v;
}

void KitViewToPicture(const KitView& v, int wx, int wy, int* px, int* py) {
    *px = FloorDiv(wx - v.x, v.scale);
    *py = FloorDiv(wy - v.y, v.scale);
}

void KitViewToWindow(const KitView& v, int px, int py, int* wx, int* wy) {
    *wx = v.x + px * v.scale + v.scale / 2;
    *wy = v.y + py * v.scale + v.scale / 2;
}

int KitChooseScale(const char* setting, int screenW, int screenH, int picW, int picH, std::string* note) {
    note->clear();
    const bool known = screenW > 0 && screenH > 0;
    const int fit = known ? std::max(Fit(screenW, screenH, picW, picH), 1) : 1;
    if (setting && *setting) {
        char* end = nullptr;
        const long v = std::strtol(setting, &end, 10);
        if (*end == '\0' && v >= 1 && v <= kMaxSetting) {
            if (!known || v <= fit) return static_cast<int>(v);
            *note = "kavro: KAVRO_SCALE " + std::to_string(v) + " does not fit the " + std::to_string(screenW) +
                    "x" + std::to_string(screenH) + " screen; using scale " + std::to_string(fit);
            return fit;
        }
        // Shown escaped and cut: the setting is outside bytes that go to the terminal.
        *note = "kavro: KAVRO_SCALE \"" + KitScriptEcho(setting, 40) + "\" is not a whole number from 1 to " +
                std::to_string(kMaxSetting) + "; choosing the scale";
    }
    return std::min(fit, kDefaultMaxScale);
}

KitWindowRect KitCopyToView(const KitView& v, const uint32_t* picture, int picW, int picH, int x1, int y1, int x2,
                            int y2, uint32_t* dst, int pitch, int dstW, int dstH) {
    const int s = std::max(v.scale, 1);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, picW - 1);
    y2 = std::min(y2, picH - 1);
    if (x1 > x2 || y1 > y2) return {};
    // The buffer's pixels the box covers, cut to the buffer.
    const int wx1 = std::max(v.x + x1 * s, 0), wx2 = std::min(v.x + (x2 + 1) * s - 1, dstW - 1);
    const int wy1 = std::max(v.y + y1 * s, 0), wy2 = std::min(v.y + (y2 + 1) * s - 1, dstH - 1);
    if (wx1 > wx2 || wy1 > wy2) return {};
    const size_t bytes = size_t(wx2 - wx1 + 1) * sizeof(uint32_t);
    int lastRow = -1;
    for (int wy = wy1; wy <= wy2; ++wy) {
        uint32_t* out = dst + size_t(wy) * size_t(pitch) + wx1;
        const int py = FloorDiv(wy - v.y, s);
        if (py == lastRow) {  // the rows of one block are alike
            std::memcpy(out, out - pitch, bytes);
            continue;
        }
        lastRow = py;
        const uint32_t* in = picture + size_t(py) * size_t(picW);
        if (s == 1) {
            std::memcpy(out, in + (wx1 - v.x), bytes);
            continue;
        }
        int wx = wx1;
        int px = FloorDiv(wx - v.x, s);
        int left = v.x + (px + 1) * s - wx;  // buffer pixels left in the block of px
        while (wx <= wx2) {
            const uint32_t value = in[px];
            const int n = std::min(left, wx2 - wx + 1);
            for (int i = 0; i < n; ++i) out[i] = value;
            out += n;
            wx += n;
            ++px;
            left = s;
        }
    }
    return KitWindowRect{wx1, wy1, wx2 - wx1 + 1, wy2 - wy1 + 1};
}

}  // namespace kavro
