// The sdl display device: a window showing the picture scaled by a whole number, the kit's cursor shown as the
// window system's own pointer (made from the same pixels, at the window's scale) while that pointer is where
// the kit's is, PC keys from SDL key presses and text input. Whatever happens to the window from outside
// (resized, destroyed, its connection killed) leaves the program either usable or ended.
// The picture is composed straight into the window's own surface, which keeps it: only the boxes that changed
// since the last present are composed and sent to the display, and what the window system lost (an uncovered
// window) is sent again from the surface as it is. A pointer move costs nothing when the window system draws
// the cursor, and its cursor's two boxes when the kit does (KAVRO_CURSOR=drawn, a window system without colour
// cursors, a cursor that inverts what is under it, the kit's pointer held back by the mouse limits or moved by
// the program while the user's pointer is elsewhere).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/kit_internal.h"
#include "kit/script.h"
#include "kit/text_map.h"
#include "kit/window_view.h"
#include "kit/xcompose.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/os.h"

namespace kavro {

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

int64_t ModifiedNs(const struct stat& st) { return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }

bool FileExists(const std::string& path) { return PlatformPathKind(path.c_str()) != PathKind::missing; }

// A whole file; when sources is given, the file as it was read is added to them.
bool ReadWholeFile(const std::string& path, std::string* text, std::vector<KitComposeSource>* sources) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        text->resize(size_t(st.st_size));
        size_t got = 0;
        while (got < text->size()) {
            const ssize_t n = read(fd, &(*text)[got], text->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        ok = got == text->size();
    }
    close(fd);
    if (ok && sources)
        sources->push_back(KitComposeSource{path, int64_t(st.st_size), ModifiedNs(st)});
    return ok;
}

// The locale the C library takes from the environment for its character set, as SDL sets it to open the
// input method; empty when the library does not have it (SDL's setlocale then fails and the input method opens
// in "C") or it is not UTF-8.
std::string EnvironmentUtf8Locale() {
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            name = v;
            break;
        }
    if (!name) return "";
    locale_t loc = newlocale(LC_CTYPE_MASK, name, nullptr);
    if (!loc) return "";
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
    freelocale(loc);
    return utf8 ? name : "";
}

// What SDL's video start is told through the environment, for that start alone: the settings are taken back
// once it is done, so that programs this one starts see the environment as it was.
class VideoStartSettings {
public:
    explicit VideoStartSettings(bool debug) {
        CutComposeTable(debug);
        // With no session bus to be found, libdbus would start dbus-launch to make one for the display (a
        // fork of the whole program, and a bus daemon left running where that tool is installed); SDL asks
        // for the bus at its start only for what the library does without (holding off the system's screen
        // saver, input methods over the bus). It is told there is none.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!(bus && *bus) && !(runtime && *runtime && FileExists(std::string(runtime) + "/bus")))
            Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    }
    ~VideoStartSettings() {
        for (const std::string& name : set_) unsetenv(name.c_str());
        if (composeFd_ >= 0) close(composeFd_);
    }
    VideoStartSettings(const VideoStartSettings&) = delete;
    VideoStartSettings& operator=(const VideoStartSettings&) = delete;

private:
    void Set(const char* name, const std::string& value) {
        if (setenv(name, value.c_str(), 1) == 0) set_.emplace_back(name);
    }

    // The input method reads the cut table (xcompose.h) in place of the locale's whole one, unless the user
    // has a table of their own. The table is kept in the user's cache folder, with the sources it was cut
    // from: a later start that finds them unchanged reads it as it is.
    void CutComposeTable(bool debug) {
        const char* home = std::getenv("HOME");
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* dir = std::getenv("XLOCALEDIR");
        if (std::getenv("XCOMPOSEFILE") || (home && FileExists(std::string(home) + "/.XCompose")) ||
            (config && *config && FileExists(std::string(config) + "/XCompose")) ||
            (dir && std::strchr(dir, ':')))
            return;
        KitComposeSystem system;
        system.localeName = EnvironmentUtf8Locale();
        if (system.localeName.empty()) return;
        system.localeDir = dir && *dir ? dir : "/usr/share/X11/locale";
        system.home = home ? home : "";
        const std::string kept = KeptTablePath(system);
        std::string text;
        std::vector<KitComposeSource> sources;
        if (!kept.empty() && ReadWholeFile(kept, &text, nullptr) && KitComposeKeptSources(text, &sources) &&
            std::all_of(sources.begin(), sources.end(), Unchanged)) {
            Set("XCOMPOSEFILE", kept);
            if (debug) std::fprintf(stderr, "kavro: compose table cut before, read from %s\n", kept.c_str());
            return;
        }
        sources.clear();
        system.read = [&sources](const std::string& path, std::string* out) {
            return ReadWholeFile(path, out, &sources);
        };
        std::string table, why;
        int sequences = 0;
        if (!KitCutComposeTable(system, &table, &sequences, &why)) {
            if (debug) std::fprintf(stderr, "kavro: the whole compose table is read (%s)\n", why.c_str());
            return;
        }
        if (debug) {
            const long lines = static_cast<long>(std::count(table.begin(), table.end(), '\n')) - 1;
            std::fprintf(stderr, "kavro: compose table cut to %ld of %d sequences\n", lines, sequences);
        }
        text = KitComposeKeptText(sources, table);
        if (!kept.empty() && PlatformReplaceFile(kept.c_str(), text.data(), text.size(), nullptr)) {
            Set("XCOMPOSEFILE", kept);
            return;
        }
        // No cache folder to write in: the table goes to libX11 from memory, cut again at each start.
        const int fd = memfd_create("kavro-compose", MFD_CLOEXEC);
        if (fd < 0) return;
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || !FileExists(path)) {
            close(fd);
            return;
        }
        composeFd_ = fd;
        Set("XCOMPOSEFILE", path);
    }

    // One table for each locale and table folder, in the library's cache folder (made when missing); empty
    // when there is none to be had.
    static std::string KeptTablePath(const KitComposeSystem& system) {
        std::string folder;
        if (!PlatformCacheFolder(&folder, nullptr)) return "";
        uint64_t h = 1469598103934665603ull;
        for (const std::string& part : {system.localeName, system.localeDir, system.home})
            for (const char c : part + '\n') h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char name[40];
        std::snprintf(name, sizeof name, "/compose-%016llx", static_cast<unsigned long long>(h));
        return folder + name;
    }

    static bool Unchanged(const KitComposeSource& source) {
        struct stat st;
        return stat(source.path.c_str(), &st) == 0 && int64_t(st.st_size) == source.size &&
               ModifiedNs(st) == source.modifiedNs;
    }


    std::vector<std::string> set_;
    int composeFd_ = -1;
};

class SdlDevice : public KitDevice {
public:
    ~SdlDevice() override { Close(); }
    const char* Name() const override { return "sdl"; }

    // The window is opened on a thread of its own: SDL's video start (the display's connection, its many
    // questions to the server, the input method) takes longer than everything the program does before its
    // first picture, which goes on meanwhile. The device is ready when first used for more than its title
    // (Ready); a window that could not be opened ends the program then, as it would have here.
    bool Open(int w, int h, std::string* error) override {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(x11 && *x11) && !(wayland && *wayland) && !std::getenv("SDL_VIDEODRIVER")) {
            *error = "kavro: no display (DISPLAY is not set); run without a window with KAVRO_VIDEO=headless";
            return false;
        }
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The picture is scaled and copied in software into the window's surface; a GL framebuffer behind that
        // surface would start a rasteriser with a thread per core under a virtual X server, and cost processor
        // time while idle.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL wakes its own event wait by sending a message to the window from a second X connection; when
        // that message is still on its way as the window is destroyed, the server answers with an error, and
        // Xlib's default handler would end the process from inside SDL and crash in the exit handlers. Such
        // errors concern requests SDL no longer cares about: they are ignored, for the rest of the run.
        XSetErrorHandler(IgnoreXError);
        XSetIOErrorHandler(LostDisplay);
        std::snprintf(lostDisplayName, sizeof lostDisplayName, "%s", x11 && *x11 ? x11 : "(default)");
        // A window of the desktop, not a game: the system's screen saver and screen lock stay as the user set
        // them (the library has a screen saver of its own, in its picture).
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        debug_ = std::getenv("KAVRO_DEBUG_SDL") != nullptr;
        settings_.emplace(debug_);
        SDL_GetTicks();  // SDL's clock begun on this thread, which reads it meanwhile (Clock)
        // SDL sets the C library's locale to the user's while it opens the input method: this thread keeps
        // the program's own meanwhile.
        ownLocale_ = duplocale(LC_GLOBAL_LOCALE);
        if (ownLocale_) uselocale(ownLocale_);
        // SDL's own thread: SDL frees what it keeps for a thread (its error text) when one of its own ends.
        openW_ = w;
        openH_ = h;
        opening_ = SDL_CreateThread(OpenOnThread, "kavro window", this);
        if (!opening_) {  // no thread to be had: opened here
            RestoreLocale();
            const bool opened = OpenWindow(w, h, error);
            settings_.reset();
            return opened;
        }
        joined_ = false;
        return true;
    }

    static int OpenOnThread(void* device) {
        auto* self = static_cast<SdlDevice*>(device);
        self->opened_ = self->OpenWindow(self->openW_, self->openH_, &self->openError_);
        return 0;
    }

    bool OpenWindow(int w, int h, std::string* error) {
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
        if (debug_) std::fprintf(stderr, "kavro: sdl video driver %s\n", driver);
        const int scale = ChooseScale(w, h);
        window_ = SDL_CreateWindow("KAVRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale, h * scale,
                                   SDL_WINDOW_HIDDEN);  // shown with its first picture (Show)
        if (!window_) {
            *error = std::string("kavro: cannot open a window (") + SDL_GetError() +
                     "); run without a window with KAVRO_VIDEO=headless";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        SetPictureSize(w, h);
        if (!Surface()) {
            *error = std::string("kavro: cannot draw into the window (") + SDL_GetError() + ")";
            Release();
            return false;
        }
        SDL_ShowCursor(SDL_DISABLE);  // until the kit's pointer is found where the window system's is
        ChooseCursors();
        SDL_StartTextInput();
        WatchForDestruction();
        Refit();
        // The window's memory is taken by the system page by page as it is first written: written here, that
        // is done while the program makes its first picture.
        if (SDL_Surface* target = staging_ ? staging_ : surface_; target && !SDL_MUSTLOCK(target))
            std::memset(target->pixels, 0, size_t(target->pitch) * size_t(target->h));
        open_ = true;
        return true;
    }

    bool Resize(int w, int h) override {
        Ready();
        if (!open_) return false;
        const int scale = ChooseScale(w, h);
        SDL_SetWindowSize(window_, w * scale, h * scale);
        unsent_ = true;
        SetPictureSize(w, h);
        Refit();
        return true;
    }

    void Close() override {
        if (!joined_) {
            Join();
            if (!opened_) std::fprintf(stderr, "%s\n", openError_.c_str());
        }
        Release();
    }

    void Release() {
        if (debug_ && open_) std::fprintf(stderr, "kavro: sdl showed %ld pictures\n", shownCount_);
        CloseTimer();
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = nullptr;
        surface_ = nullptr;  // the window's own, freed with it
        FreeCursors();
        if (xGc_) XFreeGC(xDisplay_, xGc_);
        xGc_ = nullptr;
        xVisual_ = nullptr;
        if (window_) {
            SDL_StopTextInput();
            SDL_DestroyWindow(window_);
        }
        if (window_ || open_) SDL_Quit();  // all of SDL: its D-Bus connection is only freed here
        window_ = nullptr;
        xDisplay_ = nullptr;
        xWindow_ = 0;
        open_ = false;
        shown_ = false;
    }

    // Pictures are sent at most every kPictureGapMs: a stream of pointer moves, a thousand a second, would
    // otherwise send a picture and wait for the display's answer a thousand times a second, more than any
    // screen shows. A picture that comes sooner waits, its boxes gathered with those of the next, and is sent
    // when its time comes, by the poll or wait that is running then, or at once when the program asks for
    // it (GrPresent).
    void Present(int w, int h, const KitBoxList& changed) override {
        Ready();
        if (gone_ || w != picW_ || h != picH_) {
            recompose_ = true;  // what the surface holds is not known any more
            return;
        }
        havePicture_ = true;
        if (!recompose_) ComposeBoxes(changed);
        pictureWaits_ = true;
        if (recompose_ || sendAll_ || SDL_GetTicks() - lastSent_ >= kPictureGapMs) Send();
    }

    void Flush() override {
        if (joined_ && pictureWaits_) Send();
    }

    // Without a window no input can come: a read returns after one poll, and the program answers the close
    // request before the next.
    bool MayGiveUp() const override { return joined_ && gone_; }

    void Poll(int waitMs) override {
        // No input comes before the window is there: a look for it that waits for nothing does not wait for
        // the window either, and the program draws its first picture meanwhile.
        if (!joined_ && waitMs <= 0) return;
        Ready();
        KitState& k = Kit();
        // The window went, the close request was made in an earlier poll, and the program still asks for
        // input: it did not quit, and nobody can reach it any more.
        if (gone_ && pollsSinceGone_ > 0) {
            std::fprintf(stderr, "kavro: the window was closed by another program and the application did not "
                                 "quit; ending\n");
            std::fflush(nullptr);
            std::exit(1);
        }
        // A program that waits before it presents anything still has its window shown.
        if (!shown_ && waitMs > 0 && !gone_) Show();
        const Uint32 start = SDL_GetTicks();
        answerNow_ = false;
        for (;;) {
            const int left = std::max(waitMs - static_cast<int>(SDL_GetTicks() - start), 0);
            if (DisplayReady(std::min(left, SendWhenDue())) || SDL_GetTicks() - lastRead_ >= kHousekeepingMs) Read();
            // Input came, or the window's close: return at once; and without a window no input can come, the
            // program is answered now.
            if (!k.queue.empty() || left <= 0 || gone_ || answerNow_) break;
        }
        SendWhenDue();
        if (gone_) ++pollsSinceGone_;
    }

    // Returns as soon as what it read changed the picture (the pointer moved), for the kit to show it.
    void Wait(int32_t hundredths) override {
        Ready();
        const KitState& k = Kit();
        const Uint32 start = SDL_GetTicks();
        const Uint32 total = static_cast<Uint32>(hundredths) * 10u;
        for (;;) {
            const int due = SendWhenDue();
            const Uint32 spent = SDL_GetTicks() - start;
            if (spent >= total || (k.screenChanged && k.screen)) break;
            if (DisplayReady(std::min(static_cast<int>(total - spent), due)) ||
                SDL_GetTicks() - lastRead_ >= kHousekeepingMs)
                Read();
        }
    }

    // The user's pointer follows only while it is over the window: over another program it is the user's.
    void Warp(int x, int y) override {
        if (!joined_ || !window_ || gone_ || !over_) return;  // not yet shown: the pointer cannot be over it
        warpX_ = x;
        warpY_ = y;
        int wx = 0, wy = 0;
        KitViewToWindow(view_, x, y, &wx, &wy);
        SDL_WarpMouseInWindow(window_, wx, wy);
        Pointer(wx, wy);
        unsent_ = true;
    }

    void SetCursor(const KitCursorImage* image) override {
        Ready();
        hasCursor_ = image != nullptr && systemCursors_;
        cursorSet_ = false;
        if (hasCursor_) cursorImage_ = *image;
        else ShowSystemCursor(false);
    }

    bool CursorAt(int x, int y) override {
        Ready();
        int px = 0, py = 0;
        PictureAt(pointerX_, pointerY_, &px, &py);
        if (!hasCursor_ || gone_ || !pointerKnown_ || x != px || y != py || !UseCursor()) {
            ShowSystemCursor(false);
            return false;
        }
        ShowSystemCursor(true);
        return true;
    }

    // No key has been read before the window is there.
    uint16_t ShiftFlags() override {
        return joined_ ? KitBiosShift(static_cast<uint16_t>(SDL_GetModState())) : 0;
    }
    int32_t Clock() const override { return kavro::PlatformMonotonicHundredths(); }

    void SetTitle(const std::string& title) override {
        if (!joined_) {
            title_ = title;  // given to the window once it is there
            titleWaits_ = true;
            return;
        }
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
        unsent_ = true;
    }

    // The desktop's clipboard is the window system's, through SDL's.
    void SetClipboardText(const std::string& utf8) override {
        Ready();
        if (!open_ || gone_) return;
        SDL_SetClipboardText(utf8.c_str());
        unsent_ = true;  // the claim on the clipboard may wait in Xlib's buffer
    }

    bool ClipboardText(std::string* utf8) override {
        Ready();
        if (!open_ || gone_) return false;
        // Another program's text is asked of it and waited for; SDL reads the display meanwhile, and what it
        // read is taken now, not when the display next has something.
        char* text = SDL_GetClipboardText();
        TakeQueued();
        *utf8 = text ? text : "";
        SDL_free(text);
        return !utf8->empty();
    }

private:
    // Waits for the window's opening to end; the environment and the locale are the program's again.
    void Join() {
        SDL_WaitThread(opening_, nullptr);
        opening_ = nullptr;
        joined_ = true;
        settings_.reset();
        RestoreLocale();
    }

    // The device as opened, or the program ended as it would have been at the opening.
    void Ready() {
        if (joined_) return;
        Join();
        if (!opened_) {
            std::fprintf(stderr, "%s\n", openError_.c_str());
            std::fflush(nullptr);
            std::exit(1);
        }
        if (titleWaits_) SetTitle(title_);
        titleWaits_ = false;
    }

    void RestoreLocale() {
        if (!ownLocale_) return;
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(ownLocale_);
        ownLocale_ = nullptr;
    }

    int ChooseScale(int w, int h) {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &r) != 0) r.w = r.h = 0;
        std::string note;
        const int scale = KitChooseScale(std::getenv("KAVRO_SCALE"), r.w, r.h, w, h, &note);
        if (!note.empty() && note != lastNote_) std::fprintf(stderr, "%s\n", note.c_str());
        lastNote_ = note;
        return scale;
    }

    // The picture placed anew in the window at its present size (which the window manager may have chosen),
    // and composed and shown whole when its time comes.
    void Refit() {
        int winW = 0, winH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        view_ = KitFitView(winW, winH, picW_, picH_);
        surface_ = nullptr;  // a new size brings a new surface
        recompose_ = true;
        if (havePicture_) pictureWaits_ = true;
        // The pointer shown at the new scale; a cursor too large for it is not shown until the kit draws it.
        cursorSet_ = false;
        if (systemShown_ && !UseCursor()) ShowSystemCursor(false);
    }

    // KAVRO_CURSOR: "system" (the default) shows the kit's cursors as the window system's pointer, "drawn" has
    // the kit draw them into the picture (as in shots).
    void ChooseCursors() {
        const char* setting = std::getenv("KAVRO_CURSOR");
        systemCursors_ = true;
        if (!setting || !*setting || std::strcmp(setting, "system") == 0) return;
        if (std::strcmp(setting, "drawn") == 0) {
            systemCursors_ = false;
            return;
        }
        std::fprintf(stderr, "kavro: unknown KAVRO_CURSOR \"%s\" (system or drawn); using system\n",
                     KitScriptEcho(setting, 40).c_str());
    }

    // The window system's cursor for the kit's present one at the window's scale, made the first time and kept;
    // false when SDL cannot make it (no colour cursors, too large), and the kit draws it then.
    bool UseCursor() {
        if (cursorSet_) return true;
        const int scale = view_.scale;
        SDL_Cursor* cursor = nullptr;
        bool found = false;
        for (const MadeCursor& m : made_)
            if (m.scale == scale && m.image == cursorImage_) {
                cursor = m.cursor;
                found = true;
                break;
            }
        if (!found) {
            cursor = MakeCursor(cursorImage_, scale);
            // Kept few: the oldest not in use goes.
            if (made_.size() >= kMadeCursors)
                for (auto it = made_.begin(); it != made_.end(); ++it)
                    if (it->cursor != setCursor_) {
                        if (it->cursor) SDL_FreeCursor(it->cursor);
                        made_.erase(it);
                        break;
                    }
            made_.push_back(MadeCursor{cursorImage_, scale, cursor});
        }
        if (!cursor) return false;
        if (cursor != setCursor_) {
            SDL_SetCursor(cursor);
            setCursor_ = cursor;
            unsent_ = true;
        }
        cursorSet_ = true;
        return true;
    }

    // Each pixel a scale x scale block; the hot spot in the middle of its block, where a warp puts the pointer.
    SDL_Cursor* MakeCursor(const KitCursorImage& image, int scale) {
        const int w = image.w * scale, h = image.h * scale;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return nullptr;
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) + size_t(y) * surface->pitch);
            const uint32_t* from = &image.argb[size_t(y / scale) * image.w];
            for (int x = 0; x < w; ++x) row[x] = from[x / scale];
        }
        SDL_Cursor* cursor =
            SDL_CreateColorCursor(surface, image.hotX * scale + scale / 2, image.hotY * scale + scale / 2);
        SDL_FreeSurface(surface);
        if (!cursor && debug_)
            std::fprintf(stderr, "kavro: no window system cursor (%s); the kit draws it\n", SDL_GetError());
        return cursor;
    }

    void ShowSystemCursor(bool on) {
        if (on == systemShown_ || !window_) return;
        SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
        systemShown_ = on;
        unsent_ = true;
    }

    void FreeCursors() {
        for (const MadeCursor& m : made_)
            if (m.cursor) SDL_FreeCursor(m.cursor);
        made_.clear();
        setCursor_ = nullptr;
        cursorSet_ = false;
        hasCursor_ = false;
        systemShown_ = false;
        pointerKnown_ = false;
        over_ = false;
    }

    // The display lost what the window showed, the surface still holds it: it is sent again whole (or the
    // rectangle, in window pixels), when its time comes.
    void SendAgain(const KitBox* lost) {
        if (!havePicture_) return;
        if (lost) waiting_.Add(*lost);
        else sendAll_ = true;
        pictureWaits_ = true;
    }

    void SetPictureSize(int w, int h) {
        picW_ = w;
        picH_ = h;
        recompose_ = true;
        havePicture_ = false;
    }

    // The window's surface, taken again after the window changed size; a staging surface of 0xRRGGBB pixels
    // when the window's are laid out otherwise. None when SDL has none to give.
    SDL_Surface* Surface() {
        if (surface_) return surface_;
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_) return nullptr;
        const SDL_PixelFormat* f = surface_->format;
        const bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 && f->Bmask == 0x0000FF;
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = nullptr;
        if (!direct) {
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_RGB888);
            if (!staging_) surface_ = nullptr;
        }
        recompose_ = true;
        return surface_;
    }

    // SDL does not report the window's destruction by another client: its X events are read for it.
    void WatchForDestruction() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
        xWindow_ = info.info.x11.window;
        xDisplay_ = info.info.x11.display;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        // The keyboard's state that X sends after each time the pointer enters the window has SDL ask the
        // display four times (keys, pointer, modifiers twice) and wait for each answer, on every crossing: the
        // keys' state comes with each key and again when the window gains the focus, which SDL reads then too.
        XWindowAttributes attributes;
        const bool known = XGetWindowAttributes(xDisplay_, xWindow_, &attributes) != 0;
        if (known && (attributes.your_event_mask & KeymapStateMask))
            XSelectInput(xDisplay_, xWindow_, attributes.your_event_mask & ~KeymapStateMask);
        // The same answer tells whether the surface's pixels can go to the window as they are (Show,
        // SendSmall): asked here, the first picture waits for no answer of the display.
        if (known && attributes.depth == 24 && attributes.visual->red_mask == 0xFF0000 &&
            attributes.visual->green_mask == 0x00FF00 && attributes.visual->blue_mask == 0x0000FF) {
            xVisual_ = attributes.visual;
            xGc_ = XCreateGC(xDisplay_, xWindow_, 0, nullptr);
        }
        int event = 0, error = 0;
        if (!XQueryExtension(xDisplay_, "XInputExtension", &xiOpcode_, &event, &error)) xiOpcode_ = -1;
        else PlainMoves();
    }

    // SDL asks for each pointer move twice through the X input extension: on the window (beside a touch
    // screen's events) and raw on the whole screen (for its relative mode, not used here). The plain X move
    // that the window asked for as well says the same once, in fewer bytes and without memory taken for it: the
    // extension's two are asked off, through the extension's library SDL loaded for them (none loaded: SDL
    // asked for none).
    void PlainMoves() {
        void* xi = dlopen("libXi.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!xi) return;
        using Selected = XIEventMask* (*)(Display*, Window, int*);
        using Select = int (*)(Display*, Window, XIEventMask*, int);
        const auto selected = reinterpret_cast<Selected>(dlsym(xi, "XIGetSelectedEvents"));
        const auto select = reinterpret_cast<Select>(dlsym(xi, "XISelectEvents"));
        const struct {
            Window window;
            int event;
        } drop[] = {{xWindow_, XI_Motion}, {DefaultRootWindow(xDisplay_), XI_RawMotion}};
        for (const auto& d : drop) {
            int count = 0;
            XIEventMask* masks = selected && select ? selected(xDisplay_, d.window, &count) : nullptr;
            for (int i = 0; i < count; ++i)
                if (masks[i].mask_len > (d.event >> 3) && XIMaskIsSet(masks[i].mask, d.event)) {
                    XIClearMask(masks[i].mask, d.event);
                    select(xDisplay_, d.window, &masks[i], 1);
                }
            if (masks) XFree(masks);
        }
        dlclose(xi);
        unsent_ = true;
    }

    void WindowDestroyed() {
        if (gone_) return;
        gone_ = true;
        pollsSinceGone_ = 0;
        KitCloseRequested();
    }

    // Composes the boxes of the picture into the surface, or all of it (and the border black) when what the
    // surface holds is not known; the window rectangles written wait to be sent. False when there is no
    // surface to compose into.
    bool Compose(const KitBoxList* boxes) {
        SDL_Surface* window = Surface();  // may find a new surface, and then compose all
        if (!window) return false;
        const KitState& k = Kit();
        if (!k.screen || k.screen->width != picW_ || k.screen->height != picH_) return false;
        SDL_Surface* target = staging_ ? staging_ : window;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        auto* pixels = static_cast<uint32_t*>(target->pixels);
        const ptrdiff_t pitch = target->pitch / 4;
        // Placed by the surface's own size, which is the window's in pixels.
        const KitView view = KitFitView(target->w, target->h, picW_, picH_);
        KitBoxList written;
        if (recompose_ || !boxes) {
            ClearBorder(view, pixels, pitch, target->w, target->h);
            ComposeBox(view, KitBox{0, 0, picW_ - 1, picH_ - 1}, pixels, pitch, target->w, target->h);
            written.Add(0, 0, target->w - 1, target->h - 1);
            sendAll_ = true;
            recompose_ = false;
        } else {
            for (int i = 0; i < boxes->Count(); ++i)
                written.Add(ComposeBox(view, (*boxes)[i], pixels, pitch, target->w, target->h));
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        for (int i = 0; i < written.Count(); ++i) {
            const KitBox& r = written[i];
            // A window whose pixels are not laid out as 0xRRGGBB gets them through the staging surface.
            if (staging_) {
                SDL_Rect from{r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1}, to = from;
                SDL_BlitSurface(staging_, &from, window, &to);
            }
            waiting_.Add(r);
        }
        return true;
    }

    void ComposeBoxes(const KitBoxList& boxes) {
        if (!Compose(&boxes)) recompose_ = true;
    }

    // The window's pixels outside the picture, black; the picture's own are written over anyway.
    void ClearBorder(const KitView& v, uint32_t* pixels, ptrdiff_t pitch, int dstW, int dstH) const {
        const int s = std::max(v.scale, 1);
        const int px1 = std::clamp(v.x, 0, dstW), px2 = std::clamp(v.x + picW_ * s, px1, dstW);
        const int py1 = std::clamp(v.y, 0, dstH), py2 = std::clamp(v.y + picH_ * s, py1, dstH);
        for (int y = 0; y < dstH; ++y) {
            uint32_t* row = pixels + y * pitch;
            if (y < py1 || y >= py2) {
                std::memset(row, 0, size_t(dstW) * 4);
                continue;
            }
            std::memset(row, 0, size_t(px1) * 4);
            std::memset(row + px2, 0, size_t(dstW - px2) * 4);
        }
    }

    // The box of the picture composed where the view places it in the dstW x dstH pixels, cut to them;
    // returns the window rectangle written (empty when none). At scale 1 straight into the pixels; scaled,
    // a few rows at a time through a small buffer.
    KitBox ComposeBox(const KitView& v, KitBox b, uint32_t* pixels, ptrdiff_t pitch, int dstW, int dstH) {
        const int s = std::max(v.scale, 1);
        if (s == 1) {
            b.x1 = std::max(b.x1, -v.x);
            b.y1 = std::max(b.y1, -v.y);
            b.x2 = std::min(b.x2, dstW - 1 - v.x);
            b.y2 = std::min(b.y2, dstH - 1 - v.y);
            if (b.Empty()) return KitBox{};
            KitComposeBox(b, pixels + (v.y + b.y1) * pitch + v.x + b.x1, pitch);
            return KitBox{v.x + b.x1, v.y + b.y1, v.x + b.x2, v.y + b.y2};
        }
        const int bw = b.x2 - b.x1 + 1;
        constexpr int kRows = 16;
        strip_.resize(size_t(bw) * kRows);
        KitBox out;
        for (int y = b.y1; y <= b.y2; y += kRows) {
            const int rows = std::min(kRows, b.y2 - y + 1);
            KitComposeBox(KitBox{b.x1, y, b.x2, y + rows - 1}, strip_.data(), bw);
            const KitView at{s, v.x + b.x1 * s, v.y + y * s};
            const KitWindowRect r =
                KitCopyToView(at, strip_.data(), bw, rows, 0, 0, bw - 1, rows - 1, pixels, int(pitch), dstW, dstH);
            if (r.w <= 0 || r.h <= 0) continue;
            const KitBox rb{r.x, r.y, r.x + r.w - 1, r.y + r.h - 1};
            out = out.Empty() ? rb
                              : KitBox{std::min(out.x1, rb.x1), std::min(out.y1, rb.y1), std::max(out.x2, rb.x2),
                                       std::max(out.y2, rb.y2)};
        }
        return out;
    }

    // Sends what waits: the window rectangles composed or lost since the last picture, or all of it.
    void Send() {
        pictureWaits_ = false;
        if (recompose_ && !(havePicture_ && Compose(nullptr))) {
            waiting_.Clear();
            return;  // composed and sent once there is a picture and a surface
        }
        SDL_Rect rects[KitBoxList::kMax];
        int count = 0;
        const SDL_Surface* window = Surface();
        for (int i = 0; window && i < waiting_.Count(); ++i) {
            // Cut to the surface: an expose may be of a window larger than it is by now.
            const KitBox& r = waiting_[i];
            const int x1 = std::max(r.x1, 0), y1 = std::max(r.y1, 0);
            const int x2 = std::min(r.x2, window->w - 1), y2 = std::min(r.y2, window->h - 1);
            if (x1 <= x2 && y1 <= y2) rects[count++] = SDL_Rect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
        }
        waiting_.Clear();
        const bool all = sendAll_;
        sendAll_ = false;
        if (!all && count == 0) return;
        if (!shown_) Show();
        ++shownCount_;
        lastSent_ = SDL_GetTicks();
        const int sent = all                        ? SDL_UpdateWindowSurface(window_)
                         : SendSmall(rects, count) ? 0
                                                   : SDL_UpdateWindowSurfaceRects(window_, rects, count);
        if (sent != 0) recompose_ = true;
    }

    // The window is mapped with its first picture as its background, which the server paints as it maps it:
    // mapped bare, it would show black (or what lay below) until the picture reached it. The background is
    // taken off again at once, so that a later expose shows no stale picture before the one sent for it.
    void Show() {
        shown_ = true;
        Pixmap first = 0;
        const SDL_Surface* window = Surface();
        if (XImage* image = SurfaceImage(window)) {
            first = XCreatePixmap(xDisplay_, xWindow_, unsigned(window->w), unsigned(window->h), 24);
            XPutImage(xDisplay_, first, xGc_, image, 0, 0, 0, 0, unsigned(window->w), unsigned(window->h));
            XSetWindowBackgroundPixmap(xDisplay_, xWindow_, first);
            FreeImage(image);
        }
        SDL_ShowWindow(window_);  // returns once the window is mapped
        if (first) {
            XSetWindowBackgroundPixmap(xDisplay_, xWindow_, None);
            XFreePixmap(xDisplay_, first);
            unsent_ = true;
        }
    }

    // The window's surface as an X image of its pixels (none when they are not laid out as the window's).
    XImage* SurfaceImage(const SDL_Surface* window) const {
        if (!xVisual_ || !xGc_ || !window || staging_) return nullptr;
        XImage* image = XCreateImage(xDisplay_, xVisual_, 24, ZPixmap, 0, static_cast<char*>(window->pixels),
                                     unsigned(window->w), unsigned(window->h), 32, window->pitch);
        if (image && image->bits_per_pixel != 32) {
            FreeImage(image);
            image = nullptr;
        }
        return image;
    }

    static void FreeImage(XImage* image) {
        image->data = nullptr;  // the surface's
        XDestroyImage(image);
    }

    // A few small rectangles go with the requests themselves: SDL's own send hands the server the surface's
    // memory and waits for its answer each time (a wake-up more, a round trip), worth it only for large ones.
    bool SendSmall(const SDL_Rect* rects, int count) {
        long area = 0;
        for (int i = 0; i < count; ++i) area += long(rects[i].w) * rects[i].h;
        if (area > kSmallArea) return false;
        XImage* image = SurfaceImage(Surface());
        if (!image) return false;
        for (int i = 0; i < count; ++i)
            XPutImage(xDisplay_, xWindow_, xGc_, image, rects[i].x, rects[i].y, rects[i].x, rects[i].y,
                      unsigned(rects[i].w), unsigned(rects[i].h));
        FreeImage(image);
        XFlush(xDisplay_);
        return true;
    }

    // Milliseconds until the waiting picture is due (a long time when none waits); sends it when it is.
    int SendWhenDue() {
        if (!pictureWaits_) return 1 << 30;
        const int left = static_cast<int>(kPictureGapMs) - static_cast<int>(SDL_GetTicks() - lastSent_);
        if (left > 0) return left;
        Send();
        return 1 << 30;
    }

    // Waits up to ms milliseconds (0: not at all) for the display to have something for SDL to read; true when
    // SDL should read it (an event, maybe). On X the connection itself is watched, and SDL reads it only when
    // it has something: SDL's own wait and each of its reads look at the connection several times, a system
    // call each, which under a stream of pointer moves cost more than the drawing.
    // Requests still in Xlib's buffer would wait with it: SDL's reads and its presents send everything they
    // queued, so only what the device asked for outside them is sent here (Xlib's flush reads the connection
    // twice more).
    bool DisplayReady(int ms) {
        if (!xDisplay_) return SDL_WaitEventTimeout(nullptr, ms) != 0;
        if (unsent_) XFlush(xDisplay_);
        unsent_ = false;
        if (XEventsQueued(xDisplay_, QueuedAlready) > 0) return true;  // read already, with a reply
        // A signal ends the wait too: SDL then sees what it asked for.
        if (ms <= 0 || !ArmTimer(ms)) {
            pollfd fd{ConnectionNumber(xDisplay_), POLLIN, 0};
            return poll(&fd, 1, ms) != 0;
        }
        epoll_event events[2];
        const int ready = epoll_wait(waits_, events, 2, -1);
        bool display = ready < 0;
        for (int i = 0; i < ready; ++i) {
            if (events[i].data.fd != timer_) {
                display = true;
                continue;
            }
            uint64_t expirations = 0;
            if (read(timer_, &expirations, sizeof expirations) < 0) {}  // taken, so that it is not ready again
            timerDueNs_ = 0;
        }
        return display;
    }

    // A wait that ends at a time waits on the display's connection and a timer of the system's together, both
    // watched by one epoll set made once: a poll's timeout is a timer set anew at each wait, and a poll of two
    // files watches each anew, which cost each wake-up (each pointer move) about a twentieth of its processor
    // time. The timer set is kept while it rings within a hundredth of the time asked, the unit of the times the
    // program asks for (a wait that ends early waits again for the rest), and less late for a short wait. False
    // when there is no timer to be had.
    bool ArmTimer(int ms) {
        if (waits_ < 0) {
            if (timerFailed_) return false;
            timerFailed_ = true;
            timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
            waits_ = epoll_create1(EPOLL_CLOEXEC);
            epoll_event display{}, timer{};
            display.events = timer.events = EPOLLIN;
            display.data.fd = ConnectionNumber(xDisplay_);
            timer.data.fd = timer_;
            if (timer_ < 0 || waits_ < 0 || epoll_ctl(waits_, EPOLL_CTL_ADD, display.data.fd, &display) != 0 ||
                epoll_ctl(waits_, EPOLL_CTL_ADD, timer_, &timer) != 0) {
                CloseTimer();
                return false;
            }
            timerFailed_ = false;
        }
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t due = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec + int64_t(ms) * 1000000;
        // Late by at most a hundredth, and by an eighth of a short wait (a picture's gap, a few milliseconds).
        const int64_t late = std::min<int64_t>(kTimerSlackNs, int64_t(ms) * 1000000 / 8);
        if (timerDueNs_ != 0 && timerDueNs_ <= due + late && timerDueNs_ >= due - kTimerSlackNs) return true;
        itimerspec when{};
        when.it_value.tv_sec = time_t(due / 1000000000);
        when.it_value.tv_nsec = long(due % 1000000000);
        if (timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr) != 0) return false;
        timerDueNs_ = due;
        return true;
    }

    // SDL reads the display, then the events it read are handled; pointer moves alone are read here, but SDL
    // still reads every kHousekeepingMs for its own work.
    void Read() {
        if (SDL_GetTicks() - lastRead_ < kHousekeepingMs && TakeMoves()) return;
        lastRead_ = SDL_GetTicks();
        SDL_PumpEvents();
        TakeQueued();
    }

    // The pointer's moves over the window, the event that comes most, are taken from Xlib's queue here: SDL's
    // read of one looks at the connection five times more after it, at a system call or two each. SDL asks
    // for them through the X input extension (plain X events without it) and does with them just this; so too
    // for the crossings and exposes that come with covering the window. True when only these came; whatever
    // else came is left, in its order, for SDL.
    bool TakeMoves() {
        if (!xDisplay_ || gone_) return false;
        if (XEventsQueued(xDisplay_, QueuedAlready) == 0 && XEventsQueued(xDisplay_, QueuedAfterReading) == 0)
            return false;
        bool took = false;
        while (XEventsQueued(xDisplay_, QueuedAlready) > 0) {
            XEvent e;
            XPeekEvent(xDisplay_, &e);
            if (e.type == MotionNotify && e.xmotion.window == xWindow_) {
                XNextEvent(xDisplay_, &e);
                Motion(e.xmotion.x, e.xmotion.y);
            } else if (e.type == GenericEvent && e.xcookie.extension == xiOpcode_ &&
                       (e.xcookie.evtype == XI_Motion || e.xcookie.evtype == XI_RawMotion)) {
                // Raw moves matter to SDL only in its relative mode, which is not used; moves a touch screen
                // makes for the pointer are not the pointer's.
                XNextEvent(xDisplay_, &e);
                if (e.xcookie.evtype == XI_Motion && XGetEventData(xDisplay_, &e.xcookie)) {
                    const auto* d = static_cast<const XIDeviceEvent*>(e.xcookie.data);
                    const bool mine = d->event == xWindow_ && !(d->flags & XIPointerEmulated);
                    const int wx = static_cast<int>(d->event_x), wy = static_cast<int>(d->event_y);
                    XFreeEventData(xDisplay_, &e.xcookie);
                    if (mine) Motion(wx, wy);
                }
            } else if ((e.type == EnterNotify || e.type == LeaveNotify) && e.xcrossing.window == xWindow_ &&
                       SDL_GetMouseFocus() == window_) {
                // SDL keeps the window as the pointer's focus: left, it would set its default cursor on the
                // window and ungrab with a wait for the display; entered, set the kit's cursor again and ungrab
                // again. X keeps the cursor set on the window, so only the crossing's own meaning is kept here.
                // Without SDL's focus (at the start, or a leave SDL read) the enter is SDL's, which sets both.
                XNextEvent(xDisplay_, &e);
                Crossing(e.xcrossing);
            } else if (e.type == Expose && e.xexpose.window == xWindow_) {
                // SDL only passes it on (the rectangle the device reads from it, the window event it ignores).
                XNextEvent(xDisplay_, &e);
                X11Event(e);
            } else {
                return false;
            }
            took = true;
        }
        return took;
    }

    // The pointer entering or leaving the window, as SDL takes it: a leave while a grab starts or ends, or into a
    // window inside it, keeps it over the window.
    void Crossing(const XCrossingEvent& c) {
        if (c.type == EnterNotify) {
            over_ = true;
            Motion(c.x, c.y);
        } else if (c.mode != NotifyGrab && c.mode != NotifyUngrab && c.detail != NotifyInferior) {
            over_ = false;
        }
    }

    // The pointer at window point (wx, wy).
    void Motion(int wx, int wy) {
        int x = 0, y = 0;
        PictureAt(wx, wy, &x, &y);
        Pointer(wx, wy);
        if (warpX_ >= 0 && x == warpX_ && y == warpY_) {  // the echo of MouseWarp
            warpX_ = warpY_ = -1;
            return;
        }
        warpX_ = warpY_ = -1;
        KitQueueMotion(x, y, true);
    }

    // The events SDL has already read, without asking the display for more: each further read would be a
    // system call or two.
    void TakeQueued() {
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
        // A key's own text comes in the same read as the key: text read later (an input method's, a character
        // the keyboard map lacks, a composed one) is never that key's, even when the key brought none (Ctrl+A).
        suppressText_ = false;
    }

    // What SDL does not tell: the window destroyed by another client, and which of the window's rectangles an
    // expose asks for again.
    void X11Event(const XEvent& x) {
        if (xWindow_ == 0) return;
        if (x.type == DestroyNotify && x.xdestroywindow.window == xWindow_) WindowDestroyed();
        if (x.type == Expose && x.xexpose.window == xWindow_ && x.xexpose.width > 0 && x.xexpose.height > 0) {
            const KitBox lost{x.xexpose.x, x.xexpose.y, x.xexpose.x + x.xexpose.width - 1,
                              x.xexpose.y + x.xexpose.height - 1};
            SendAgain(&lost);
        }
    }

    void PictureAt(int wx, int wy, int* x, int* y) const { KitViewToPicture(view_, wx, wy, x, y); }

    // Where the window system's pointer is, as a window point.
    void Pointer(int wx, int wy) {
        pointerX_ = wx;
        pointerY_ = wy;
        pointerKnown_ = true;
    }

    // A notch is one step; SDL counts up (away from the user) and right as positive, unless the system
    // flips them. The wheel acts at the pointer, where the motion before it left it.
    static void Wheel(const SDL_MouseWheelEvent& w) {
        const int flip = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        if (w.y != 0) KitQueueWheel(MOUSE_WHEEL, -w.y * flip, true);
        if (w.x != 0) KitQueueWheel(MOUSE_HWHEEL, w.x * flip, true);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                KitCloseRequested();
                answerNow_ = true;  // the close reaches the program through its hook, not the queue
                break;
            case SDL_SYSWMEVENT:
                if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11) X11Event(e.syswm.msg->msg.x11.event);
                break;
            case SDL_WINDOWEVENT:
                // On X the exposed rectangles came before (X11Event).
                if ((e.window.event == SDL_WINDOWEVENT_EXPOSED && !xDisplay_) || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    SendAgain(nullptr);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Refit();  // resized from outside: the picture and the pointer keep one mapping
                else if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE)
                    over_ = e.window.event == SDL_WINDOWEVENT_ENTER;
                break;
            case SDL_MOUSEMOTION: Motion(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int b = 0;
                if (e.button.button == SDL_BUTTON_LEFT) b = MOUSE_LEFT_BUTTON;
                else if (e.button.button == SDL_BUTTON_RIGHT) b = MOUSE_RIGHT_BUTTON;
                else if (e.button.button == SDL_BUTTON_MIDDLE) b = MOUSE_MIDDLE_BUTTON;
                if (!b) break;
                // SDL gives a press where the last move it saw left the pointer: the moves taken past it are
                // newer.
                if (!pointerKnown_) Pointer(e.button.x, e.button.y);
                int x = 0, y = 0;
                PictureAt(pointerX_, pointerY_, &x, &y);
                KitQueueMotion(x, y, true);
                KitQueueButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: Wheel(e.wheel); break;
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
    SDL_Surface* surface_ = nullptr;  // the window's; none until taken (again)
    SDL_Surface* staging_ = nullptr;  // the picture's pixels, when the window's are laid out otherwise
    int picW_ = 0, picH_ = 0;
    bool havePicture_ = false;        // a picture of this size was presented
    bool recompose_ = true;           // what the surface holds is not known: all of it is composed, border included
    bool sendAll_ = true;             // the whole surface is sent next
    static constexpr Uint32 kPictureGapMs = 6;  // at most about 166 pictures a second
    KitBoxList waiting_;              // rectangles of the surface (window pixels) not sent yet
    std::vector<uint32_t> strip_;     // a few rows of a box, scaled into the surface from here
    bool pictureWaits_ = false;       // something is not sent yet
    Uint32 lastSent_ = 0;             // when the last picture was sent
    KitView view_;
    std::string lastNote_;  // the last thing said about the scale, said once
    Window xWindow_ = 0;    // the X window under SDL's, watched for its destruction (0: not on X)
    Display* xDisplay_ = nullptr;  // SDL's connection to the X server (none: not on X)
    void CloseTimer() {
        if (waits_ >= 0) close(waits_);
        if (timer_ >= 0) close(timer_);
        waits_ = timer_ = -1;
        timerDueNs_ = 0;
    }

    static constexpr int64_t kTimerSlackNs = 10000000;
    int waits_ = -1;               // the epoll set of the display's connection and the timer (ArmTimer)
    int timer_ = -1;               // the waits' timer, and when it rings (0: not set)
    int64_t timerDueNs_ = 0;
    bool timerFailed_ = false;
    int xiOpcode_ = -1;            // the X input extension's, through which SDL asks for the pointer's moves
    bool unsent_ = true;           // requests of the device's own may wait in Xlib's buffer
    bool answerNow_ = false;       // something for the program came outside the queue: the poll ends
    // SDL also reads when nothing came for half a minute, for the work it does as it reads (keeping the
    // desktop's screen saver away while the window is shown, which it does every 30 s of reads). Only in a
    // wake-up the program has anyway: an idle program is never woken for it.
    static constexpr Uint32 kHousekeepingMs = 30000;
    Uint32 lastRead_ = 0;
    bool gone_ = false;     // destroyed by another client
    int pollsSinceGone_ = 0;
    bool open_ = false;
    bool shown_ = false;  // the window is mapped (with its first picture)
    Visual* xVisual_ = nullptr;  // the window's, when its pixels are laid out as the surface's (0xRRGGBB)
    GC xGc_ = nullptr;           // for the window's pictures sent by the device itself
    static constexpr long kSmallArea = 32 * 1024;  // pixels sent with the requests (128 KiB)
    bool suppressText_ = false;
    bool textRepeat_ = false;  // the text input that follows belongs to a key's auto-repeat
    int warpX_ = -1, warpY_ = -1;
    // The window system's pointer and the cursors made for it.
    struct MadeCursor {
        KitCursorImage image;
        int scale;
        SDL_Cursor* cursor;  // none: SDL could not make it
    };
    static constexpr size_t kMadeCursors = 16;
    bool systemCursors_ = true;   // KAVRO_CURSOR is not "drawn"
    bool hasCursor_ = false;      // cursorImage_ is the kit's cursor, shown while the pointers meet
    KitCursorImage cursorImage_;
    std::vector<MadeCursor> made_;
    SDL_Cursor* setCursor_ = nullptr;  // the one SDL has for the window
    bool cursorSet_ = false;           // and it is cursorImage_ at the window's scale
    bool systemShown_ = false;         // the window system's pointer is shown over the window
    int pointerX_ = 0, pointerY_ = 0;  // the window system's pointer as a window point, when known
    bool pointerKnown_ = false;
    bool over_ = false;  // the user's pointer is over the window (the crossings SDL or the device took)
    SDL_Thread* opening_ = nullptr;  // the window's opening (Open), until Ready
    int openW_ = 0, openH_ = 0;
    bool joined_ = true;          // the opening is over, and its outcome taken
    bool opened_ = false;         // and it opened the window; else openError_ says why
    std::string openError_;
    std::optional<VideoStartSettings> settings_;  // while the opening runs
    locale_t ownLocale_ = nullptr;                // this thread's own locale meanwhile
    std::string title_;                           // the title given before the window was there
    bool titleWaits_ = false;
    bool debug_ = false;    // KAVRO_DEBUG_SDL: say which driver runs and, at the end, how many pictures were shown
    long shownCount_ = 0;
};

}  // namespace

std::unique_ptr<KitDevice> KitMakeSdlDevice() { return std::make_unique<SdlDevice>(); }

}  // namespace kavro
