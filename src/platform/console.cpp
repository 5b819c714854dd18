/*
 * Turns code-page-437 text into UTF-8 one byte at a time and sends it to the current stream, a
 * diversion file or standard output. Colour and clear escapes go straight to standard output, so
 * they are dropped while a diversion is open. Key reading bypasses stdio and works on the standard
 * input descriptor.
 */
#include "platform/console.h"
#include "platform/cp437.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kavro {

int Cp437ToUtf8(unsigned char c, char out[4]) {
    // Control bytes pass unchanged too, so a newline stays a newline instead of becoming its code
    // page picture.
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    const uint32_t u = Cp437ToUnicode(c);
    if (u < 0x800) {
        out[0] = static_cast<char>(0xC0 | (u >> 6));
        out[1] = static_cast<char>(0x80 | (u & 0x3F));
        return 2;
    }
    // For example, 0xC4 is U+2500 and becomes E2 94 80.
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
}

namespace {

FILE* Diverted = nullptr;  // where the console's text goes instead of standard output

FILE* Out() { return Diverted ? Diverted : stdout; }

}  // namespace

void PlatformConsoleWrite(const char* bytes, size_t n) {
    char utf8[4];
    for (size_t i = 0; i < n; ++i) {
        const int k = Cp437ToUtf8(static_cast<unsigned char>(bytes[i]), utf8);
        std::fwrite(utf8, 1, static_cast<size_t>(k), Out());
    }
}

bool PlatformConsoleDivert(const char* path) {
    // Closing and clearing first means a failed open below leaves output on standard output.
    if (Diverted) std::fclose(Diverted);
    Diverted = nullptr;
    if (!path) return true;
    Diverted = std::fopen(path, "w");
    return Diverted != nullptr;
}

void PlatformConsoleFlush() { std::fflush(Out()); }

bool PlatformStdoutIsTerminal() { return !Diverted && isatty(STDOUT_FILENO) == 1; }

void PlatformConsoleAttribute(uint8_t attribute) {
    if (!PlatformStdoutIsTerminal()) return;
    // PC colour order (blue, green, cyan, red...) to ANSI order (red, green, yellow, blue...).
    static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // 0x1E gives fg 6, bright 1, bg 1, hence "0;1;33;44"; bit 7 is ignored.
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
    // Pending text, such as a prompt, must appear before the read waits.
    std::fflush(stdout);
    if (isatty(STDIN_FILENO) == 1) {
        termios saved;
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios raw = saved;
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            // The read waits without a time limit until one byte arrives.
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
            unsigned char c = 0;
            const ssize_t got = read(STDIN_FILENO, &c, 1);
            // Restored before returning, or the terminal would stay without echo and line editing.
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
