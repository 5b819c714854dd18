// Graphics modes, opening and closing the display device, the platform hooks, showing the picture.
#include <cstdio>
#include <cstdlib>

#include "kit/kit_internal.h"
#include "kit/script.h"
#include "platform/hooks.h"

namespace {

constexpr int kDefaultWidth = 640, kDefaultHeight = 480, kMaxSide = 4096;

// The palette a palette mode starts with: the sixteen classic PC colours, then (256 colours) a 6 x 6 x 6 cube
// and a grey ramp. The library sets its own entries; this only makes an untouched palette readable.
void DefaultPalette(KitState& k) {
    static const uint8_t base[16][3] = {
        {0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
        {170, 85, 0},    {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
        {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 256; ++i) k.palette[i] = RGB8{};
    for (int i = 0; i < 16; ++i) k.palette[i] = RGB8{base[i][0], base[i][1], base[i][2]};
    for (int i = 0; i < 216; ++i)
        k.palette[16 + i] = RGB8{static_cast<uint8_t>((i / 36) * 51), static_cast<uint8_t>((i / 6 % 6) * 51),
                                 static_cast<uint8_t>((i % 6) * 51)};
    for (int i = 0; i < 24; ++i) {
        const uint8_t v = static_cast<uint8_t>(8 + i * 10);
        k.palette[232 + i] = RGB8{v, v, v};
    }
    for (bool& used : k.cellUsed) used = false;
}

// The open device's clock; the monotonic clock in the moments the device is being closed.
int32_t DeviceClockHook() {
    KitState& k = Kit();
    return k.device ? k.device->Clock() : kavro::PlatformMonotonicHundredths();
}
void DeviceWaitHook(int32_t n) {
    KitState& k = Kit();
    if (k.device) k.device->Wait(n);
}
uint16_t DeviceShiftHook() { return MouseShiftState(); }
void RestoreScreenHook() { GrSetMode(GrModeText); }

void CloseDevice(KitState& k) {
    if (k.device) {
        k.device->Close();
        k.device.reset();
    }
    kavro::SetClockHook(nullptr);
    kavro::SetWaitHook(nullptr);
    kavro::SetShiftHook(nullptr);
    kavro::SetRestoreScreenHook(nullptr);
}

// "sdl or headless": the names of the table, for the message about an unknown name.
std::string DeviceNames() {
    const std::vector<KitDeviceKind>& table = KitDeviceTable();
    std::string names;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0) names += i + 1 == table.size() ? " or " : ", ";
        names += table[i].name;
    }
    return names;
}

// The device forced for tests, else the one KAVRO_VIDEO names, else the table's first.
std::unique_ptr<KitDevice> ChooseDevice(KitState& k) {
    const KitDeviceKind& fallback = KitDeviceTable().front();
    const char* v = std::getenv("KAVRO_VIDEO");
    const std::string name = !k.forcedDevice.empty() ? k.forcedDevice : (v && *v ? v : fallback.name);
    if (std::unique_ptr<KitDevice> dev = KitMakeDevice(name)) return dev;
    // Shown escaped and cut: the name is outside bytes that go to the terminal.
    std::fprintf(stderr, "kavro: unknown KAVRO_VIDEO \"%s\" (%s); using %s\n", KitScriptEcho(name, 40).c_str(),
                 DeviceNames().c_str(), fallback.name);
    return fallback.make();
}

}  // namespace

const std::vector<KitDeviceKind>& KitDeviceTable() {
    static const std::vector<KitDeviceKind> table = {{"sdl", KitMakeSdlDevice}, {"headless", KitMakeHeadlessDevice}};
    return table;
}

std::unique_ptr<KitDevice> KitMakeDevice(const std::string& name) {
    for (const KitDeviceKind& kind : KitDeviceTable())
        if (name == kind.name) return kind.make();
    return nullptr;
}

int GrSetMode(int kind, int width, int height, long colors) {
    KitState& k = Kit();
    if (kind != GrModeGraphics) {
        CloseDevice(k);
        k.mode = GrModeText;
        k.screen.reset();
        k.shown.clear();
        k.current = nullptr;
        k.numColors = 0;
        k.cursor = nullptr;
        k.cursorShown = false;
        k.cursorMode = MouseCursorNormal;
        KitResetInput();
        return 1;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        std::fprintf(stderr, "kavro: screen size %d x %d out of range, using %d x %d\n", width, height,
                     kDefaultWidth, kDefaultHeight);
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    k.numColors = (colors == 16 || colors == 256) ? colors : (1L << 24);
    k.valueMask = (colors == 16 || colors == 256) ? static_cast<GrColor>(colors - 1) : GrCVALUEMASK;

    if (k.device) {
        if (!k.device->Resize(width, height)) {
            std::fprintf(stderr, "kavro: cannot change the %s display to %d x %d\n", k.device->Name(), width, height);
            return 0;
        }
    } else {
        std::unique_ptr<KitDevice> dev = ChooseDevice(k);
        std::string error;
        if (!dev->Open(width, height, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::fflush(nullptr);
            std::exit(1);
        }
        k.device = std::move(dev);
        k.device->SetTitle(k.title);
        kavro::SetClockHook(DeviceClockHook);
        kavro::SetWaitHook(DeviceWaitHook);
        kavro::SetShiftHook(DeviceShiftHook);
        kavro::SetRestoreScreenHook(RestoreScreenHook);
    }
    k.mode = GrModeGraphics;
    k.screen.reset(GrCreateContext(width, height));
    if (!k.screen) {
        std::fprintf(stderr, "kavro: no memory for a %d x %d screen\n", width, height);
        GrSetMode(GrModeText);
        return 0;
    }
    k.screen->isScreen = true;
    k.shown.clear();  // nothing of the new mode has been shown yet
    k.current = nullptr;
    DefaultPalette(k);
    k.px = width / 2;
    k.py = height / 2;
    k.lx1 = 0;
    k.ly1 = 0;
    k.lx2 = width - 1;
    k.ly2 = height - 1;
    k.cursorMode = MouseCursorNormal;
    k.screenChanged = true;
    return 1;
}

int GrCurrentMode() { return Kit().mode; }

void GrSetWindowTitle(const char* title) {
    KitState& k = Kit();
    k.title = (title && *title) ? title : "KAVRO";
    if (k.device) k.device->SetTitle(k.title);
}

const char* GrWindowTitle() { return Kit().title.c_str(); }

void GrSetCloseRequestHook(GrCloseRequestHook hook) { Kit().closeHook = hook; }

void GrSetRepaintHook(GrRepaintHook hook) { Kit().repaintHook = hook; }

void KitMarkChanged() { Kit().screenChanged = true; }

namespace {

// The screen's pixels of the box (inclusive, inside the screen) as 0xRRGGBB into rgb, without the overlay.
void ComposeBox(std::vector<uint32_t>& rgb, int x1, int y1, int x2, int y2) {
    KitState& k = Kit();
    const GrContext& s = *k.screen;
    size_t n = static_cast<size_t>(x2 - x1 + 1);
    // Whole rows lie one after the other: one run.
    if (x1 == 0 && x2 == s.width - 1) {
        n *= static_cast<size_t>(y2 - y1 + 1);
        y2 = y1;
    }
    if (k.numColors == 16 || k.numColors == 256) {
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i)
            lut[i] = (uint32_t{k.palette[i].r} << 16) | (uint32_t{k.palette[i].g} << 8) | k.palette[i].b;
        const GrColor m = static_cast<GrColor>(k.numColors - 1);
        for (int y = y1; y <= y2; ++y) {
            const size_t at = static_cast<size_t>(y) * s.width + x1;
            const GrColor* from = &s.pixels[at];
            uint32_t* to = &rgb[at];
            // Four at a time: the loop's own steps were as many instructions as the look-ups.
            size_t i = 0;
            for (; i + 4 <= n; i += 4) {
                const GrColor a = from[i], b = from[i + 1], c = from[i + 2], d = from[i + 3];
                to[i] = lut[a & m];
                to[i + 1] = lut[b & m];
                to[i + 2] = lut[c & m];
                to[i + 3] = lut[d & m];
            }
            for (; i < n; ++i) to[i] = lut[from[i] & m];
        }
    } else {
        for (int y = y1; y <= y2; ++y) {
            const size_t at = static_cast<size_t>(y) * s.width + x1;
            const GrColor* from = &s.pixels[at];
            uint32_t* to = &rgb[at];
            for (size_t i = 0; i < n; ++i) to[i] = from[i] & 0xFFFFFF;
        }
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
    ComposeBox(rgb, 0, 0, s.width - 1, s.height - 1);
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
    // Composed into the same buffer every time: showing a picture allocates nothing. Only what was drawn
    // since the last present and what the last overlay covered are composed again; the rest of the buffer
    // already holds those pixels without overlay. The overlay then goes over the whole buffer as before.
    const GrContext& s = *k.screen;
    if (k.composeAll || k.shown.size() != s.pixels.size()) {
        KitComposeInto(k.shown, false);
    } else {
        if (k.dirtyX1 <= k.dirtyX2 && k.dirtyY1 <= k.dirtyY2)
            ComposeBox(k.shown, k.dirtyX1, k.dirtyY1, k.dirtyX2, k.dirtyY2);
        if (k.overlayX1 <= k.overlayX2 && k.overlayY1 <= k.overlayY2)
            ComposeBox(k.shown, k.overlayX1, k.overlayY1, k.overlayX2, k.overlayY2);
    }
    k.composeAll = false;
    k.dirtyX1 = 0, k.dirtyY1 = 0, k.dirtyX2 = -1, k.dirtyY2 = -1;
    k.drawnX1 = 0, k.drawnY1 = 0, k.drawnX2 = -1, k.drawnY2 = -1;
    KitDrawOverlay(k.shown, s.width, s.height);
    k.overlayX1 = k.drawnX1, k.overlayY1 = k.drawnY1, k.overlayX2 = k.drawnX2, k.overlayY2 = k.drawnY2;
    k.device->Present(k.shown, k.screen->width, k.screen->height);
}

void GrPresent() { KitPresentIfChanged(); }

int32_t GrClock() { return kavro::PlatformClockHundredths(); }
