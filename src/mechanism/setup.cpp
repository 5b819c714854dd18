#include "mechanism/setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/basic.h"
#include "core/errors.h"
#include "core/stream.h"
#include "core/trace.h"

namespace kavro {

TSetup Setup = {"HELV14", 640, 480, 16};

void SetupDefaults(TSetup &setup) {
    std::memset(setup.systemFont, 0, sizeof setup.systemFont);
    std::strcpy(setup.systemFont, "HELV14");
    setup.screenWidth = 640;
    setup.screenHeight = 480;
    setup.colourCount = 16;
}

int16_t SetupModeIsSane(const TSetup &setup) {
    if (setup.screenWidth < 320 || setup.screenWidth > 4096) return 0;
    if (setup.screenHeight < 200 || setup.screenHeight > 4096) return 0;
    switch (setup.colourCount) {
        case 16: case 256: case 32768: case 65536: case 16777216: return 1;
        default: return 0;
    }
}

void DecodeSetup(const uint8_t *bytes, TSetup &setup) {
    std::memcpy(setup.systemFont, bytes, SetupFontSize);
    // A name that fills all its bytes is cut before the last one, so it always ends inside the field.
    setup.systemFont[SetupFontSize - 1] = 0;
    setup.screenWidth = int16_t(uint16_t(bytes[22] | (bytes[23] << 8)));
    setup.screenHeight = int16_t(uint16_t(bytes[24] | (bytes[25] << 8)));
    setup.colourCount = int32_t(uint32_t(bytes[26]) | (uint32_t(bytes[27]) << 8) | (uint32_t(bytes[28]) << 16) |
                                (uint32_t(bytes[29]) << 24));
}

void EncodeSetup(const TSetup &setup, uint8_t *bytes) {
    std::memset(bytes, 0, SetupFileSize);
    size_t n = 0;
    while (n < size_t(SetupFontSize - 1) && setup.systemFont[n]) n++;
    std::memcpy(bytes, setup.systemFont, n);
    uint16_t w = uint16_t(setup.screenWidth), h = uint16_t(setup.screenHeight);
    uint32_t c = uint32_t(setup.colourCount);
    bytes[22] = uint8_t(w);
    bytes[23] = uint8_t(w >> 8);
    bytes[24] = uint8_t(h);
    bytes[25] = uint8_t(h >> 8);
    bytes[26] = uint8_t(c);
    bytes[27] = uint8_t(c >> 8);
    bytes[28] = uint8_t(c >> 16);
    bytes[29] = uint8_t(c >> 24);
}

void ShownSetupText(const char *text, char *shown, size_t size) {
    if (!shown || size == 0) return;
    size_t n = 0;
    for (const char *p = text ? text : ""; *p && n + 5 <= size; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F)
            n += size_t(std::snprintf(shown + n, size - n, "\\x%02X", c));
        else
            shown[n++] = char(c);
    }
    shown[n] = '\0';
}

// Room for every byte of the font field escaped.
constexpr size_t ShownFontSize = SetupFontSize * 4;

// A whole number of at most 9 digits at p, with K or M after it when scaled is set; p is left after it.
static bool ReadModeNumber(const char *&p, bool scaled, long &value) {
    int digits = 0;
    value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (++digits <= 9) value = value * 10 + (*p - '0');
    if (digits == 0 || digits > 9) return false;
    if (scaled && (*p == 'K' || *p == 'k')) {
        value *= 1024;
        ++p;
    } else if (scaled && (*p == 'M' || *p == 'm')) {
        value *= 1048576;
        ++p;
    }
    return true;
}

int16_t ParseScreenMode(const char *text, TSetup &setup) {
    if (!text) return 0;
    const char *p = text;
    long width = 0, height = 0, colours = 0;
    if (!ReadModeNumber(p, false, width) || (*p != 'x' && *p != 'X')) return 0;
    ++p;
    if (!ReadModeNumber(p, false, height) || (*p != 'x' && *p != 'X')) return 0;
    ++p;
    if (!ReadModeNumber(p, true, colours) || *p != '\0') return 0;
    TSetup mode = setup;
    // Out of range values are refused below; the 16-bit fields must not wrap a large one into range first.
    if (width > 4096 || height > 4096 || colours > 16777216) return 0;
    mode.screenWidth = int16_t(width);
    mode.screenHeight = int16_t(height);
    mode.colourCount = int32_t(colours);
    if (!SetupModeIsSane(mode)) return 0;
    setup.screenWidth = mode.screenWidth;
    setup.screenHeight = mode.screenHeight;
    setup.colourCount = mode.colourCount;
    return 1;
}

void ScreenModeName(const TSetup &setup, char *name, size_t size) {
    if (!name || size == 0) return;
    char colours[16];
    switch (setup.colourCount) {
        case 32768: std::snprintf(colours, sizeof colours, "32K"); break;
        case 65536: std::snprintf(colours, sizeof colours, "64K"); break;
        case 16777216: std::snprintf(colours, sizeof colours, "16M"); break;
        default: std::snprintf(colours, sizeof colours, "%ld", long(setup.colourCount)); break;
    }
    std::snprintf(name, size, "%dx%dx%s", int(setup.screenWidth), int(setup.screenHeight), colours);
}

int16_t SetupFontFits(const char *name) {
    if (!name || !*name) return 0;
    size_t n = 0;
    for (const char *p = name; *p; ++p, ++n) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c == 0x7F || n >= size_t(SetupFontSize - 1)) return 0;
    }
    return 1;
}

static void SetupFileName(char *name, size_t size) {
    BuildPath(name, size < size_t(PathSize) ? size : size_t(PathSize), KavroPath ? KavroPath : ".", "kavro.cfg");
}

void WriteSetup() {
    char name[PathSize + 16];
    SetupFileName(name, sizeof name);
    uint8_t bytes[SetupFileSize];
    EncodeSetup(Setup, bytes);
    TStream *stream = new TStream(name, smWrite);
    stream->Write(bytes, 22);
    stream->Write(bytes + 22, 2);
    stream->Write(bytes + 24, 2);
    stream->Write(bytes + 26, 4);
    delete stream;
}

void ReadSetup() {
    char name[PathSize + 16];
    SetupFileName(name, sizeof name);
    uint8_t bytes[SetupFileSize];
    std::memset(bytes, 0, sizeof bytes);
    // An error still pending from another file is not this file's: with it the reads below would do
    // nothing and a good kavro.cfg would be taken for unreadable and overwritten. The loader clears it.
    ErrorCode = 0;
    TStream *stream = new TStream(name, smRead);
    stream->Read(bytes, 22);
    stream->Read(bytes + 22, 2);
    stream->Read(bytes + 24, 2);
    stream->Read(bytes + 26, 4);
    const int16_t readError = ErrorCode;
    const bool notRegular = stream->notRegularFile;
    ErrorCode = 0;
    delete stream;
    ErrorCode = 0;

    if (notRegular) {
        // A FIFO or a directory is nothing stored to repair, and would refuse the rewrite as well.
        SetupDefaults(Setup);
        Trace("  SETUP...     %s is not a regular file: using the defaults\n", name);
    } else if (readError != 0) {
        SetupDefaults(Setup);
        WriteSetup();
        if (ErrorCode != 0) {
            // Left pending, the error would silently stop the palette and stream reads that follow.
            char message[ErrorMessageSize];
            GetErrorMessage(message);
            Trace("  SETUP...     Cannot rewrite %s: %s (%d)\n", name, message, int(ErrorCode));
            ErrorCode = 0;
        }
    } else {
        TSetup stored;
        DecodeSetup(bytes, stored);
        std::memcpy(Setup.systemFont, stored.systemFont, sizeof Setup.systemFont);
        if (SetupModeIsSane(stored)) {
            Setup.screenWidth = stored.screenWidth;
            Setup.screenHeight = stored.screenHeight;
            Setup.colourCount = stored.colourCount;
        } else {
            Trace("  SETUP...     Screen mode (%d,%d) %ld colors not supported, using (640,480) 16 colors\n",
                  int(stored.screenWidth), int(stored.screenHeight), long(stored.colourCount));
            Setup.screenWidth = 640;
            Setup.screenHeight = 480;
            Setup.colourCount = 16;
        }
    }

    // KAVRO_MODE is the run's choice over the file; a name that is no mode stops here, before graphics, rather
    // than start in a mode the user did not ask for.
    if (const char *chosen = std::getenv("KAVRO_MODE"); chosen && *chosen) {
        if (!ParseScreenMode(chosen, Setup)) {
            char value[64];
            ShownSetupText(chosen, value, sizeof value);
            Trace("  SETUP...     KAVRO_MODE \"%s\" is not a screen mode\n", value);
            std::fprintf(stderr, "kavro: KAVRO_MODE \"%s\" is not a screen mode; choose %s\n", value,
                         ScreenModeChoices);
            std::fflush(nullptr);
            TraceClose();
            std::exit(1);
        }
        char mode[32];
        ScreenModeName(Setup, mode, sizeof mode);
        Trace("  SETUP...     KAVRO_MODE     = %s, over kavro.cfg\n", mode);
    }

    char shown[ShownFontSize];
    ShownSetupText(Setup.systemFont, shown, sizeof shown);
    Trace("  SETUP...     System Font    = %s\n               Screen Size    = (%d,%d) %ld colors\n", shown,
          int(Setup.screenWidth), int(Setup.screenHeight), long(Setup.colourCount));
    ConsolePrint("Current SetUp         : System Font    = %s\n"
                 "                        Screen Size    = (%d,%d) %ld colors\n",
                 shown, int(Setup.screenWidth), int(Setup.screenHeight), long(Setup.colourCount));
    ConsolePrint("\n");
}

void CloseSetup() {}

}  // namespace kavro
