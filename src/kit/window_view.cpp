#include "kit/window_view.h"

#include <algorithm>
#include <cstdlib>

#include "kit/script.h"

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
