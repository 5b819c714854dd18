/// \file
/// The set-up file kavro.cfg in the system directory: system font and screen mode.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kavro {

constexpr int SetupFontSize = 22;  ///< bytes of the font name's field, the terminator included
constexpr int SetupFileSize = 30;  ///< bytes of kavro.cfg

/// The set-up read from kavro.cfg: the system font and the screen mode.
struct TSetup {
    char systemFont[SetupFontSize];  ///< always zero-terminated in memory
    int16_t screenWidth;   ///< pixels across
    int16_t screenHeight;  ///< pixels down
    int32_t colourCount;   ///< 16 or 256 (the palette modes), or any other number: true colour
};

/// The process-wide set-up; the graphics start takes the screen mode from it.
extern TSetup Setup;

/// The defaults: "HELV14", 640 by 480, 16 colours.
void SetupDefaults(TSetup &setup);
/// 1 when the screen mode is one the graphics start accepts: width 320..4096, height 200..4096,
/// 16, 256, 32768, 65536 or 16777216 colours.
int16_t SetupModeIsSane(const TSetup &setup);
/// Decodes the 30 bytes of the file into setup (no checks).
void DecodeSetup(const uint8_t *bytes, TSetup &setup);
/// Encodes setup into 30 bytes, little-endian.
void EncodeSetup(const TSetup &setup, uint8_t *bytes);

/// Screen modes by name, as KAVRO_MODE and kavro-setup take them: WIDTHxHEIGHTxCOLOURS, the colours a
/// number or one with K (1024) or M (1048576) after it, and the mode one that SetupModeIsSane accepts.
/// The choices in words, for the line that refuses a name.
constexpr const char *ScreenModeChoices =
    "WIDTHxHEIGHTxCOLOURS, width 320 to 4096, height 200 to 4096, colours 16, 256, 32K, 64K or 16M "
    "(as 640x480x16, 800x600x256 or 1024x768x16M)";
/// Sets the width, height and colour count of setup from the name and returns 1; 0 for a name that is not
/// one of the choices, setup untouched.
int16_t ParseScreenMode(const char *text, TSetup &setup);
/// The name of setup's mode ("640x480x16", "1024x768x16M"), cut to size bytes with its terminator.
void ScreenModeName(const TSetup &setup, char *name, size_t size);
/// 1 when the font name fits the file's field (1 to 21 bytes) and is a name the font map can give: no
/// space and no control byte.
int16_t SetupFontFits(const char *name);
/// Text from outside as it is shown on the console or in the trace: a control byte (an escape sequence would
/// set the terminal's title or clear it) becomes `\xHH`; cut where the next byte would not fit size.
void ShownSetupText(const char *text, char *shown, size_t size);

/// Reads kavro.cfg into Setup; a missing or unreadable file is rewritten with the defaults, an insane
/// screen mode is replaced by the default one. KAVRO_MODE, when set, chooses the mode for the run over the
/// file's (the file is left as it is); a name that is not a mode ends the process with status 1 and one
/// line naming the choices, before anything is drawn. Reports the result in the trace and on the console.
void ReadSetup();
/// Writes Setup to kavro.cfg.
void WriteSetup();
/// \cond internal
void CloseSetup();
/// \endcond

}  // namespace kavro
