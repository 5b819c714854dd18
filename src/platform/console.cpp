#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kavro {

namespace {
// Unicode code points of bytes 0x80..0xFF in code page 437.
const uint16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0,
};
}  // namespace

int Cp437ToUtf8(unsigned char c, char out[4]) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    const uint16_t u = kHigh[c - 0x80];
    if (u < 0x800) {
        out[0] = static_cast<char>(0xC0 | (u >> 6));
        out[1] = static_cast<char>(0x80 | (u & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
}

void PlatformConsoleWrite(const char* bytes, size_t n) {
    char utf8[4];
    for (size_t i = 0; i < n; ++i) {
        const int k = Cp437ToUtf8(static_cast<unsigned char>(bytes[i]), utf8);
        std::fwrite(utf8, 1, static_cast<size_t>(k), stdout);
    }
}

void PlatformConsoleFlush() { std::fflush(stdout); }

bool PlatformStdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void PlatformConsoleAttribute(uint8_t attribute) {
    if (!PlatformStdoutIsTerminal()) return;
    // PC colour order (blue, green, cyan, red...) to ANSI order (red, green, yellow, blue...).
    static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int fg = attribute & 0x07, bright = (attribute >> 3) & 1, bg = (attribute >> 4) & 0x07;
    if (attribute == 0x07)
        std::fputs("\x1b[0m", stdout);
    else
        std::fprintf(stdout, "\x1b[0;%s%d;%dm", bright ? "1;" : "", 30 + kAnsi[fg], 40 + kAnsi[bg]);
}

void PlatformConsoleClearToEol() {
    if (PlatformStdoutIsTerminal()) std::fputs("\x1b[K", stdout);
}

int PlatformConsoleReadKey() {
    std::fflush(stdout);
    if (isatty(STDIN_FILENO) == 1) {
        termios saved;
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios raw = saved;
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
            unsigned char c = 0;
            const ssize_t got = read(STDIN_FILENO, &c, 1);
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
            return got == 1 ? c : -1;
        }
    }
    unsigned char c = 0;
    // Raw read so that nothing stays buffered in stdio for later readers of standard input.
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got == 1) return c;
        if (got == 0) return -1;
        if (errno != EINTR) return -1;
    }
}

}  // namespace kavro
