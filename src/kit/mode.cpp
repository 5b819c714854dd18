// Graphics modes, opening and closing the display device, the platform hooks, showing the picture.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kit/kit_internal.h"
#include "kit/script.h"
#include "platform/hooks.h"

namespace kavro {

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
    KitPaletteChanged(0, 255);
    for (bool& used : k.cellUsed) used = false;
}

// The open device's clock; the monotonic clock in the moments the device is being closed.
int32_t DeviceClockHook() {
    KitState& k = Kit();
    return k.device ? k.device->Clock() : kavro::PlatformMonotonicHundredths();
}
void DeviceWaitHook(int32_t n) { KitWait(n); }
uint16_t DeviceShiftHook() { return MouseShiftState(); }
void DeviceRestoreScreenHook() { GrSetMode(GrModeText); }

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

// The devices the kit has but this build left out.
const char* const kLeftOutDevices[] = {
#if !KAVRO_WITH_SDL
    "sdl",
#endif
    nullptr};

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

// The device forced for tests, else the one KAVRO_VIDEO names, else the table's first. A name of a device that
// this build left out gives none and the reason in error; any other name the table lacks falls back to the first.
std::unique_ptr<KitDevice> ChooseDevice(KitState& k, std::string* error) {
    const KitDeviceKind& fallback = KitDeviceTable().front();
    const char* v = std::getenv("KAVRO_VIDEO");
    const std::string name = !k.forcedDevice.empty() ? k.forcedDevice : (v && *v ? v : fallback.name);
    if (std::unique_ptr<KitDevice> dev = KitMakeDevice(name)) return dev;
    for (const char* left : kLeftOutDevices)
        if (left && name == left) {
            *error = "kavro: KAVRO_VIDEO=" + name + ": this build has no " + name +
                     " device (KAVRO_WITH_SDL=OFF); devices built: " + DeviceNames() + "; run with KAVRO_VIDEO=" +
                     fallback.name;
            return nullptr;
        }
    // Shown escaped and cut: the name is outside bytes that go to the terminal.
    std::fprintf(stderr, "kavro: unknown KAVRO_VIDEO \"%s\" (%s); using %s\n", KitScriptEcho(name, 40).c_str(),
                 DeviceNames().c_str(), fallback.name);
    return fallback.make();
}

}  // namespace

// The devices this build has, the default first: canvas in the browser (KAVRO_WITH_CANVAS), sdl where it is
// built (KAVRO_WITH_SDL), then headless.
const std::vector<KitDeviceKind>& KitDeviceTable() {
    static const std::vector<KitDeviceKind> table = {
#if KAVRO_WITH_CANVAS
        {"canvas", KitMakeCanvasDevice},
#endif
#if KAVRO_WITH_SDL
        {"sdl", KitMakeSdlDevice},
#endif
        {"headless", KitMakeHeadlessDevice}};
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
        KitCancelRepaint();
        k.mode = GrModeText;
        k.screen.reset();
        k.presented = false;
        k.current = nullptr;
        k.numColors = 0;
        k.cursor = nullptr;
        k.cursorShown = false;
        k.cursorMode = MouseCursorNormal;
        k.cursorStale = true;
        k.cursorByDevice = false;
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
        std::string error;
        std::unique_ptr<KitDevice> dev = ChooseDevice(k, &error);
        if (!dev || !dev->Open(width, height, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::fflush(nullptr);
            std::exit(1);
        }
        k.device = std::move(dev);
        k.device->SetTitle(k.title);
        kavro::SetClockHook(DeviceClockHook);
        kavro::SetWaitHook(DeviceWaitHook);
        kavro::SetShiftHook(DeviceShiftHook);
        kavro::SetRestoreScreenHook(DeviceRestoreScreenHook);
    }
    k.mode = GrModeGraphics;
    k.screen.reset(KitCreateContext(width, height, k.Paletted()));
    if (!k.screen) {
        std::fprintf(stderr, "kavro: no memory for a %d x %d screen\n", width, height);
        GrSetMode(GrModeText);
        return 0;
    }
    k.screen->isScreen = true;
    k.presented = false;  // nothing of the new mode has been shown yet
    k.composeAll = true;
    k.dirty.Clear();
    k.overlay.Clear();
    k.current = nullptr;
    DefaultPalette(k);
    k.px = width / 2;
    k.py = height / 2;
    k.lx1 = 0;
    k.ly1 = 0;
    k.lx2 = width - 1;
    k.ly2 = height - 1;
    k.cursorMode = MouseCursorNormal;
    k.cursorStale = true;  // a new device, or a new mode: the cursor is given again
    k.cursorByDevice = false;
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

void KitWait(int32_t hundredths) {
    KitState& k = Kit();
    if (!k.device) return;
    const int32_t end = k.device->Clock() + hundredths;
    for (int32_t left = hundredths; left > 0 && k.device; left = end - k.device->Clock()) {
        KitPresentIfChanged();
        k.device->Wait(left);
        KitAnswerClose();
    }
    KitPresentIfChanged();
}

int GrRepaintRequested() { return Kit().repaint.stage == KitRepaint::Asked ? 1 : 0; }

void GrRepaintAnswer(int whole) {
    KitState& k = Kit();
    KitRepaint& r = k.repaint;
    const GrContext* screen = k.screen.get();
    const size_t size = screen ? static_cast<size_t>(screen->width) * screen->height : 0;
    if (!whole && r.stage == KitRepaint::Asked) {
        r.before.resize(size);
        for (size_t i = 0; i < size; ++i) r.before[i] = screen->At(i);
        r.stage = KitRepaint::PendingPainted;
        return;
    }
    if (!whole || r.stage != KitRepaint::PendingPainted) return;
    r.stage = KitRepaint::Answered;
    r.changed = 0;
    r.within = KitBox{};
    const int w = screen ? screen->width : 1;
    for (size_t i = 0; i < r.before.size() && i < size; ++i) {
        const GrColor now = screen->At(i);
        if (r.before[i] == now) continue;
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        if (r.changed++ == 0) {
            r.firstX = x;
            r.firstY = y;
            r.was = r.before[i];
            r.now = now;
            r.within = KitBox{x, y, x, y};
        }
        r.within.x1 = std::min(r.within.x1, x);
        r.within.x2 = std::max(r.within.x2, x);
        r.within.y2 = y;
    }
}

bool KitRequestRepaint() {
    KitRepaint& r = Kit().repaint;
    if (r.stage != KitRepaint::Idle) return false;
    r.stage = KitRepaint::Asked;
    return true;
}

const KitRepaint* KitRepaintAnswered() {
    const KitRepaint& r = Kit().repaint;
    return r.stage == KitRepaint::Answered ? &r : nullptr;
}

void KitCancelRepaint() {
    KitRepaint& r = Kit().repaint;
    r.stage = KitRepaint::Idle;
    r.before.clear();
}

void KitMarkChanged() { Kit().screenChanged = true; }

void GrPresent() {
    KitPresentIfChanged();
    if (Kit().device) Kit().device->Flush();
}

int32_t GrClock() { return kavro::PlatformClockHundredths(); }

}  // namespace kavro
