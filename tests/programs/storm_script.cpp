// Writes a random headless input script, a storm, to standard output: pointer moves (jumps, small steps, some
// past the screen's edges), clicks, double clicks, drags with either button, chords and stray releases, keys
// of every family with and without their own shift flags, typed text, live flag changes, short and long
// waits, and a `check` every so many events and at the end. The same seed always gives the same script; it
// knows nothing of the program it is played on. With --keys the storm is the keyboard's alone: keys of every
// family, typed text up to lines far longer than an edit line shows, flag changes and waits. With --wheel the
// pointer's storm also turns the wheels (both ways, across too, now and then far), here and there; without it
// a seed's script is what it always was.
//
//     storm_script SEED EVENTS [--size W H] [--avoid KEY]... [--check-every N] [--keys] [--wheel]
//
// EVENTS counts the input events the script makes (a click is three, typed text one per character). KEY is
// a library key code the storm never presses (a quit key, so that a run lasts); a `check` comes every N
// events (100). The number of events written goes to standard error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"

using namespace kavro;

namespace {

// A button's word in the script's `down` and `up`, from the kit's table of input kinds.
std::string ButtonWord(int button) {
    const KitInputKind* kind = KitButtonKind(button, true);
    return kind ? kind->word : "";
}
const std::string Left = ButtonWord(MOUSE_LEFT_BUTTON);
const std::string Right = ButtonWord(MOUSE_RIGHT_BUTTON);
// The wheels' verbs, from the same table.
const std::string Wheel = KitInputKindOf(MOUSE_WHEEL)->word;
const std::string HWheel = KitInputKindOf(MOUSE_HWHEEL)->word;

// splitmix64: the same numbers on every machine and library, unlike the standard distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi inclusive.
    long Range(long lo, long hi) { return lo + long(Next() % uint64_t(hi - lo + 1)); }
    bool Chance(int percent) { return Range(0, 99) < percent; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Range(0, long(N) - 1)];
    }

private:
    uint64_t state_;
};

// Characters of code page 437 outside ASCII, as UTF-8, for typed text.
const char* const WideLetters[] = {"\xC3\xA9", "\xC3\xBC", "\xC3\x9F", "\xC2\xB0", "\xC2\xA3",
                                   "\xC3\xB1", "\xC2\xBD", "\xE2\x94\x82", "\xE2\x96\x91", "\xC3\x84"};

// BIOS flags a key may carry: none, each Shift, Ctrl, Alt, their mixes, the lock bits.
const uint16_t Flags[] = {0, 0, 0, 1, 2, 3, 4, 8, 5, 9, 12, 0x10, 0x20, 0x40, 0x80, 0x0F};

class Storm {
public:
    Storm(uint64_t seed, long events, int width, int height, std::vector<long> avoid, long checkEvery,
          bool keysOnly, bool wheel)
        : r_(seed), goal_(events), w_(width), h_(height), avoid_(std::move(avoid)), checkEvery_(checkEvery),
          keysOnly_(keysOnly), wheel_(wheel) {
        x_ = int(r_.Range(0, w_ - 1));
        y_ = int(r_.Range(0, h_ - 1));
    }

    long Write() {
        while (events_ < goal_) {
            Step();
            if (events_ - lastCheck_ >= checkEvery_) {
                Line("check");
                lastCheck_ = events_;
            }
        }
        Line("check");
        return events_;
    }

private:
    void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }
    void Input(const std::string& text, long count) {
        Line(text);
        events_ += count;
    }
    void Wait(long lo, long hi) { Line("wait " + std::to_string(r_.Range(lo, hi))); }
    // Now and then a pause, so that timers, repeats and double-click times come out differently.
    void MaybePause() {
        if (r_.Chance(25)) Wait(0, 6);
    }

    // A place on the screen, or (one time in twenty) past its edges, which the pointer limits must take.
    void Jump() {
        if (r_.Chance(5)) {
            x_ = int(r_.Range(-200, w_ + 200));
            y_ = int(r_.Range(-200, h_ + 200));
        } else {
            x_ = int(r_.Range(0, w_ - 1));
            y_ = int(r_.Range(0, h_ - 1));
        }
    }
    void Nudge(int reach) {
        x_ += int(r_.Range(-reach, reach));
        y_ += int(r_.Range(-reach, reach));
        if (x_ < -50) x_ = -50;
        if (y_ < -50) y_ = -50;
        if (x_ > w_ + 50) x_ = w_ + 50;
        if (y_ > h_ + 50) y_ = h_ + 50;
    }
    std::string At() const { return std::to_string(x_) + " " + std::to_string(y_); }
    void Move() { Input("move " + At(), 1); }

    void Step() {
        if (keysOnly_) {
            KeyStep();
            return;
        }
        // Asked only in a wheel storm, so that the numbers drawn without one stay as they were.
        if (wheel_ && r_.Chance(25)) {
            WheelStep();
            MaybePause();
            return;
        }
        const long pick = r_.Range(0, 99);
        if (pick < 12) {
            Jump();
            Move();
        } else if (pick < 26) {
            Nudge(r_.Chance(70) ? 6 : 60);
            Move();
        } else if (pick < 37) {
            if (r_.Chance(50)) Jump(); else Nudge(10);
            Input("click " + At(), 3);
        } else if (pick < 41) {
            // A double click, or two clicks just too far apart in time or place.
            if (r_.Chance(50)) Jump();
            Input("click " + At(), 3);
            Wait(0, r_.Chance(80) ? 3 : 40);
            if (r_.Chance(20)) Nudge(4);
            Input("click " + At(), 3);
        } else if (pick < 49) {
            Drag(r_.Chance(80) ? Left : Right);
        } else if (pick < 53) {
            // The right button alone.
            if (r_.Chance(50)) Jump();
            Move();
            Input("down " + Right, 1);
            MaybePause();
            Input("up " + Right, 1);
        } else if (pick < 55) {
            Chord();
        } else if (pick < 57) {
            // A release with no press before it.
            Input(r_.Chance(50) ? "up" : "up " + Right, 1);
        } else if (pick < 59) {
            // A button held long enough for repeats and any timer to fire.
            Move();
            Input("down", 1);
            Wait(30, 120);
            if (r_.Chance(30)) {
                Nudge(30);
                Move();
            }
            Input("up", 1);
        } else if (pick < 84) {
            Key();
        } else if (pick < 89) {
            Type();
        } else if (pick < 92) {
            Line("shift " + std::to_string(r_.Pick(Flags)));
        } else {
            const long kind = r_.Range(0, 9);
            if (kind < 6) Wait(0, 10);
            else if (kind < 9) Wait(10, 60);
            else Wait(100, 400);
        }
        MaybePause();
    }

    // The keyboard alone: mostly keys, typed text (one time in four a long line), flags, waits.
    void KeyStep() {
        const long pick = r_.Range(0, 99);
        if (pick < 66) {
            Key();
        } else if (pick < 78) {
            Type();
        } else if (pick < 82) {
            Type(r_.Chance(70) ? 120 : 400);
        } else if (pick < 90) {
            Line("shift " + std::to_string(r_.Pick(Flags)));
        } else {
            const long kind = r_.Range(0, 9);
            if (kind < 7) Wait(0, 10);
            else if (kind < 9) Wait(10, 60);
            else Wait(100, 400);
        }
        MaybePause();
    }

    // A few notches, somewhere else now and then, mostly up and down; sometimes a fast spin.
    void WheelStep() {
        if (r_.Chance(40)) {
            if (r_.Chance(50)) Jump(); else Nudge(20);
            Move();
        }
        long steps = r_.Chance(90) ? r_.Range(1, 3) : r_.Range(4, 60);
        if (r_.Chance(50)) steps = -steps;
        Input((r_.Chance(80) ? Wheel : HWheel) + " " + std::to_string(steps), 1);
    }

    void Drag(const std::string& button) {
        if (r_.Chance(50)) Jump();
        Move();
        Input("down " + button, 1);
        const long steps = r_.Range(1, 10);
        for (long i = 0; i < steps; ++i) {
            Nudge(r_.Chance(80) ? 15 : 120);
            Move();
            if (r_.Chance(20)) Wait(0, 5);
        }
        Input("up " + button, 1);
    }

    void Chord() {
        Move();
        const bool leftFirst = r_.Chance(50);
        Input(leftFirst ? "down" : "down " + Right, 1);
        Input(leftFirst ? "down " + Right : "down", 1);
        if (r_.Chance(50)) {
            Nudge(20);
            Move();
        }
        const bool leftUp = r_.Chance(50);
        Input(leftUp ? "up" : "up " + Right, 1);
        Input(leftUp ? "up " + Right : "up", 1);
    }

    bool Avoided(long code) const {
        for (long a : avoid_)
            if (a == code) return true;
        return false;
    }

    // A library key code: a character, or a scan code times 256.
    long KeyCode() {
        static const long navigation[] = {13, 27, 9, 8, 32, 0x0F00};
        static const long cursor[] = {0x4700, 0x4800, 0x4900, 0x4B00, 0x4D00, 0x4F00, 0x5000, 0x5100,
                                      0x5200, 0x5300, 0x7300, 0x7400, 0x7500, 0x7600, 0x7700, 0x8400,
                                      0x8D00, 0x9100, 0x9200, 0x9300, 0x9700, 0x9800, 0x9900, 0x9B00,
                                      0x9D00, 0x9F00, 0xA000, 0xA100, 0xA200, 0xA300};
        switch (r_.Range(0, 11)) {
            case 0:
            case 1: return r_.Pick(navigation);
            case 2:
            case 3: return r_.Range(0x20, 0x7E);                            // printable
            case 4: return r_.Chance(80) ? r_.Range(1, 26) : r_.Range(0, 31);  // Ctrl letters, controls
            case 5: return r_.Range(0x7F, 0xFF);                            // the code page's upper half
            case 6: return r_.Range(0x3B, 0x44) << 8;                       // F1..F10
            case 7: return r_.Range(0x54, 0x71) << 8;                       // Shift, Ctrl, Alt with F1..F10
            case 8: return r_.Pick(cursor);
            case 9: {                                                       // Alt with a letter or digit
                static const long rows[][2] = {{0x10, 0x19}, {0x1E, 0x26}, {0x2C, 0x32}, {0x78, 0x83}};
                const auto& row = r_.Pick(rows);
                return r_.Range(row[0], row[1]) << 8;
            }
            case 10: return r_.Chance(50) ? (r_.Chance(50) ? 0x8500 : 0x8600) : 0x0100 * r_.Range(1, 0xFF);
            default: return r_.Range('a', 'z') - (r_.Chance(30) ? 0x20 : 0);  // letters, mostly small
        }
    }

    void Key() {
        long code = KeyCode();
        for (int tries = 0; Avoided(code) && tries < 100; ++tries) code = KeyCode();
        if (Avoided(code)) return;
        char text[40];
        if (r_.Chance(50)) {
            std::snprintf(text, sizeof text, "key 0x%lX", code);
        } else {
            // Alt codes mostly with the Alt flag, as a keyboard gives them.
            const bool alt = code >= 0x1000 && code <= 0x3200 && r_.Chance(80);
            const unsigned flags = alt ? 8u | unsigned(r_.Range(0, 3)) : unsigned(r_.Pick(Flags));
            std::snprintf(text, sizeof text, "key 0x%lX 0x%X", code, flags);
        }
        Input(text, 1);
        // A held key: the same key again and again.
        if (r_.Chance(3)) {
            const long repeats = r_.Range(2, 30);
            for (long i = 0; i < repeats; ++i) Input(text, 1);
        }
    }

    void Type(long longest = 24) {
        const long n = r_.Range(1, longest);
        std::string text;
        for (long i = 0; i < n; ++i) {
            if (r_.Chance(10)) text += r_.Pick(WideLetters);
            else text += char(r_.Range(0x20, 0x7E));
        }
        Input("type " + text, n);
    }

    Random r_;
    long goal_;
    int w_, h_;
    std::vector<long> avoid_;
    long checkEvery_;
    long events_ = 0;
    long lastCheck_ = 0;
    bool keysOnly_;
    bool wheel_;
    int x_ = 0, y_ = 0;
};

bool Number(const char* s, long lo, long hi, long* out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 0);
    if (!*s || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: storm_script SEED EVENTS [--size W H] [--avoid KEY]... [--check-every N] [--keys] "
                 "[--wheel]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(argv[1], &end, 0);
    long events = 0, width = 640, height = 480, checkEvery = 100;
    if (!*argv[1] || *end || !Number(argv[2], 1, 100000000, &events)) return Usage();
    std::vector<long> avoid;
    bool keysOnly = false, wheel = false;
    for (int i = 3; i < argc; ++i) {
        long v = 0;
        if (!std::strcmp(argv[i], "--size") && i + 2 < argc && Number(argv[i + 1], 16, 4096, &width) &&
            Number(argv[i + 2], 16, 4096, &height)) {
            i += 2;
        } else if (!std::strcmp(argv[i], "--avoid") && i + 1 < argc && Number(argv[i + 1], 0, 0xFFFF, &v)) {
            avoid.push_back(v);
            ++i;
        } else if (!std::strcmp(argv[i], "--check-every") && i + 1 < argc &&
                   Number(argv[i + 1], 1, 100000000, &checkEvery)) {
            ++i;
        } else if (!std::strcmp(argv[i], "--keys")) {
            keysOnly = true;
        } else if (!std::strcmp(argv[i], "--wheel")) {
            wheel = true;
        } else {
            return Usage();
        }
    }
    std::printf("# storm: seed %llu, %ld events%s%s\n", seed, events, keysOnly ? ", keys only" : "",
                wheel && !keysOnly ? ", wheels" : "");
    Storm storm(seed, events, int(width), int(height), avoid, checkEvery, keysOnly, wheel);
    const long written = storm.Write();
    std::fflush(stdout);
    if (std::ferror(stdout)) {
        std::fprintf(stderr, "storm_script: cannot write the script\n");
        return 1;
    }
    std::fprintf(stderr, "%ld\n", written);
    return 0;
}
