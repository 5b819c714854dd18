// The set-up file kavro.cfg in the system directory: system font and screen mode.
#pragma once
#include <cstdint>

namespace kavro {

constexpr int SetupFontSize = 22;
constexpr int SetupFileSize = 30;

struct TSetup {
    char systemFont[SetupFontSize];  // always zero-terminated in memory
    int16_t screenWidth;
    int16_t screenHeight;
    int32_t colourCount;
};

// The process-wide set-up; the graphics start takes the screen mode from it.
extern TSetup Setup;

// The defaults: "HELV14", 640 by 480, 16 colours.
void SetupDefaults(TSetup &setup);
// 1 when the screen mode is one the graphics start accepts: width 320..4096, height 200..4096,
// 16, 256, 32768, 65536 or 16777216 colours.
int16_t SetupModeIsSane(const TSetup &setup);
// Decodes the 30 bytes of the file into setup (no checks).
void DecodeSetup(const uint8_t *bytes, TSetup &setup);
// Encodes setup into 30 bytes, little-endian.
void EncodeSetup(const TSetup &setup, uint8_t *bytes);

// Reads kavro.cfg into Setup; a missing or unreadable file is rewritten with the defaults, an insane
// screen mode is replaced by the default one. Reports the result in the trace and on the console.
void ReadSetup();
// Writes Setup to kavro.cfg.
void WriteSetup();
void CloseSetup();

}  // namespace kavro
