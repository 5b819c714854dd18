// The sdl display device: a window showing the picture scaled by a whole number, the system pointer hidden
// (the kit draws its own cursor), PC keys from SDL key presses and text input. Whatever happens to the window
// from outside (resized, destroyed, its connection killed) leaves the program either usable or ended.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/keys.h"
#include "kit/kit_internal.h"
#include "kit/text_map.h"
#include "kit/window_view.h"
#include "platform/hooks.h"

namespace {

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The display connection broke (the client killed, the server gone): nothing of SDL can be used any more,
// and closing the window through it would wait for ever for the server's answer. Says so and ends at once.
char lostDisplayName[256];
int LostDisplay(Display*) {
    std::fflush(nullptr);
    std::fprintf(stderr,
                 "kavro: lost the connection to the display %s (the window was killed or the X server ended)\n",
                 lostDisplayName);
    std::fflush(stderr);
    _exit(1);
}

class SdlDevice : public KitDevice {
public:
    ~SdlDevice() override { Close(); }
    const char* Name() const override { return "sdl"; }

    bool Open(int w, int h, std::string* error) override {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(x11 && *x11) && !(wayland && *wayland) && !std::getenv("SDL_VIDEODRIVER")) {
            *error = "kavro: no display (DISPLAY is not set); run without a window with KAVRO_VIDEO=headless";
            return false;
        }
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        // The picture is scaled and copied in software; a GL framebuffer would start a rasteriser with a thread
        // per core under a virtual X server, and cost processor time while idle.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL wakes its own event wait by sending a message to the window from a second X connection; when
        // that message is still on its way as the window is destroyed, the server answers with an error, and
        // Xlib's default handler would end the process from inside SDL and crash in the exit handlers. Such
        // errors concern requests SDL no longer cares about: they are ignored, for the rest of the run.
        XSetErrorHandler(IgnoreXError);
        XSetIOErrorHandler(LostDisplay);
        std::snprintf(lostDisplayName, sizeof lostDisplayName, "%s", x11 && *x11 ? x11 : "(default)");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("kavro: no display (") + SDL_GetError() +
                     "); set DISPLAY, or run without a window with KAVRO_VIDEO=headless";
            return false;
        }
        // Drivers that draw nowhere are no display for a user.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
            std::strcmp(driver, "evdev") == 0) {
            *error = std::string("kavro: no display (video driver ") + (driver ? driver : "none") +
                     "); set DISPLAY, or run without a window with KAVRO_VIDEO=headless";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        debug_ = std::getenv("KAVRO_DEBUG_SDL") != nullptr;
        if (debug_) std::fprintf(stderr, "kavro: sdl video driver %s\n", driver);
        const int scale = ChooseScale(w, h);
        window_ = SDL_CreateWindow("KAVRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale, h * scale,
                                   SDL_WINDOW_SHOWN);
        if (!window_) {
            *error = std::string("kavro: cannot open a window (") + SDL_GetError() +
                     "); run without a window with KAVRO_VIDEO=headless";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_ || !MakeTexture(w, h)) {
            *error = std::string("kavro: cannot draw into the window (") + SDL_GetError() + ")";
            Close();
            return false;
        }
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StartTextInput();
        WatchForDestruction();
        Refit();
        open_ = true;
        return true;
    }

    bool Resize(int w, int h) override {
        if (!open_) return false;
        const int scale = ChooseScale(w, h);
        SDL_SetWindowSize(window_, w * scale, h * scale);
        const bool made = MakeTexture(w, h);
        Refit();
        return made;
    }

    void Close() override {
        if (debug_ && open_) std::fprintf(stderr, "kavro: sdl showed %ld pictures\n", shownCount_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) {
            SDL_StopTextInput();
            SDL_DestroyWindow(window_);
        }
        if (window_ || open_) SDL_Quit();  // all of SDL: its D-Bus connection is only freed here
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        open_ = false;
    }

    void Present(const std::vector<uint32_t>& rgb, int w, int h) override {
        if (!texture_ || gone_ || w != texW_ || h != texH_) return;
        ++shownCount_;
        SDL_UpdateTexture(texture_, nullptr, rgb.data(), w * static_cast<int>(sizeof(uint32_t)));
        // The view is in window coordinates; the renderer may draw at a finer grain (a high-density screen).
        int winW = 1, winH = 1, outW = 1, outH = 1;
        SDL_GetWindowSize(window_, &winW, &winH);
        if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || winW <= 0 || winH <= 0) {
            outW = winW;
            outH = winH;
        }
        const SDL_Rect to = {view_.x * outW / winW, view_.y * outH / winH, w * view_.scale * outW / winW,
                             h * view_.scale * outH / winH};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &to);
        SDL_RenderPresent(renderer_);
    }

    // Without a window no input can come: a read returns after one poll, and the program answers the close
    // request before the next.
    bool MayGiveUp() const override { return gone_; }

    void Poll(int waitMs) override {
        KitState& k = Kit();
        // The window went, the close request was made in an earlier poll, and the program still asks for
        // input: it did not quit, and nobody can reach it any more.
        if (gone_ && pollsSinceGone_ > 0) {
            std::fprintf(stderr, "kavro: the window was closed by another program and the application did not "
                                 "quit; ending\n");
            std::fflush(nullptr);
            std::exit(1);
        }
        const Uint32 start = SDL_GetTicks();
        for (;;) {
            const int left = waitMs - static_cast<int>(SDL_GetTicks() - start);
            SDL_Event e;
            if (!(left > 0 ? SDL_WaitEventTimeout(&e, left) : SDL_PollEvent(&e))) break;
            Handle(e);
            while (SDL_PollEvent(&e)) Handle(e);
            if (!k.queue.empty() || left <= 0) break;  // input came: return at once
            KitPresentIfChanged();                     // e.g. the window was exposed
        }
        KitPresentIfChanged();
        if (gone_) ++pollsSinceGone_;
    }

    void Wait(int32_t hundredths) override {
        const Uint32 start = SDL_GetTicks();
        const Uint32 total = static_cast<Uint32>(hundredths) * 10u;
        for (;;) {
            KitPresentIfChanged();
            const Uint32 spent = SDL_GetTicks() - start;
            if (spent >= total) break;
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<Uint32>(total - spent, 10)))) {
                Handle(e);
                while (SDL_PollEvent(&e)) Handle(e);
            }
        }
    }

    void Warp(int x, int y) override {
        if (!window_ || gone_) return;
        warpX_ = x;
        warpY_ = y;
        int wx = 0, wy = 0;
        KitViewToWindow(view_, x, y, &wx, &wy);
        SDL_WarpMouseInWindow(window_, wx, wy);
    }

    uint16_t ShiftFlags() override { return KitBiosShift(static_cast<uint16_t>(SDL_GetModState())); }
    int32_t Clock() const override { return kavro::PlatformMonotonicHundredths(); }

    void SetTitle(const std::string& title) override {
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }

private:
    int ChooseScale(int w, int h) {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &r) != 0) r.w = r.h = 0;
        std::string note;
        const int scale = KitChooseScale(std::getenv("KAVRO_SCALE"), r.w, r.h, w, h, &note);
        if (!note.empty() && note != lastNote_) std::fprintf(stderr, "%s\n", note.c_str());
        lastNote_ = note;
        return scale;
    }

    // The picture placed anew in the window at its present size (which the window manager may have chosen).
    void Refit() {
        int winW = 0, winH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        view_ = KitFitView(winW, winH, texW_, texH_);
        KitMarkChanged();
    }

    // SDL does not report the window's destruction by another client: its X events are read for it.
    void WatchForDestruction() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
        xWindow_ = info.info.x11.window;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }

    void WindowDestroyed() {
        if (gone_) return;
        gone_ = true;
        pollsSinceGone_ = 0;
        KitCloseRequested();
    }

    void PictureAt(int wx, int wy, int* x, int* y) const { KitViewToPicture(view_, wx, wy, x, y); }

    bool MakeTexture(int w, int h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        texW_ = w;
        texH_ = h;
        return texture_ != nullptr;
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: KitCloseRequested(); break;
            case SDL_SYSWMEVENT:
                if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
                    e.syswm.msg->msg.x11.event.type == DestroyNotify &&
                    e.syswm.msg->msg.x11.event.xdestroywindow.window == xWindow_ && xWindow_ != 0)
                    WindowDestroyed();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    KitMarkChanged();
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Refit();  // resized from outside: the picture and the pointer keep one mapping
                break;
            case SDL_MOUSEMOTION: {
                int x = 0, y = 0;
                PictureAt(e.motion.x, e.motion.y, &x, &y);
                if (warpX_ >= 0 && x == warpX_ && y == warpY_) {  // the echo of MouseWarp
                    warpX_ = warpY_ = -1;
                    break;
                }
                warpX_ = warpY_ = -1;
                KitQueueMotion(x, y, true);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int b = 0;
                if (e.button.button == SDL_BUTTON_LEFT) b = MOUSE_LEFT_BUTTON;
                else if (e.button.button == SDL_BUTTON_RIGHT) b = MOUSE_RIGHT_BUTTON;
                else if (e.button.button == SDL_BUTTON_MIDDLE) b = MOUSE_MIDDLE_BUTTON;
                if (!b) break;
                int x = 0, y = 0;
                PictureAt(e.button.x, e.button.y, &x, &y);
                KitQueueMotion(x, y, true);
                KitQueueButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_KEYDOWN: {
                const uint16_t mod = static_cast<uint16_t>(e.key.keysym.mod);
                const int key = KitMapKey(e.key.keysym.scancode, e.key.keysym.sym, mod);
                // A key given here must not come a second time as text (X11 sends "q" after Alt+Q).
                suppressText_ = key != KitKeyText && (key >= 0 || (mod & (KMOD_CTRL | KMOD_ALT)));
                // A held key's repeats are marked; the kit drops those that come while the program is behind.
                textRepeat_ = e.key.repeat != 0;
                if (key >= 0) KitQueueKey(key, KitBiosShift(mod), textRepeat_);
                break;
            }
            case SDL_TEXTINPUT: {
                if (suppressText_) {
                    suppressText_ = false;
                    break;
                }
                const std::string bytes = KitUtf8ToCp437(e.text.text, nullptr);
                const uint16_t shift = ShiftFlags();
                for (unsigned char c : bytes)
                    if (c >= 0x20) KitQueueKey(c, shift, textRepeat_);
                textRepeat_ = false;
                break;
            }
            default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    KitView view_;
    std::string lastNote_;  // the last thing said about the scale, said once
    Window xWindow_ = 0;    // the X window under SDL's, watched for its destruction (0: not on X)
    bool gone_ = false;     // destroyed by another client
    int pollsSinceGone_ = 0;
    bool open_ = false;
    bool suppressText_ = false;
    bool textRepeat_ = false;  // the text input that follows belongs to a key's auto-repeat
    int warpX_ = -1, warpY_ = -1;
    bool debug_ = false;    // KAVRO_DEBUG_SDL: say which driver runs and, at the end, how many pictures were shown
    long shownCount_ = 0;
};

}  // namespace

std::unique_ptr<KitDevice> KitMakeSdlDevice() { return std::make_unique<SdlDevice>(); }
