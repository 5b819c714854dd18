// Screen mode names from outside (KAVRO_MODE, kavro-setup's --mode) and font names for the set-up file: a
// name taken is a sane mode whose own name reads back to it; one refused leaves the record as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mechanism/setup.h"

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    TSetup mode;
    SetupDefaults(mode);
    mode.screenWidth = 1;
    if (ParseScreenMode(text.c_str(), mode)) {
        if (!SetupModeIsSane(mode)) std::abort();
        char name[32];
        ScreenModeName(mode, name, sizeof name);
        TSetup again;
        SetupDefaults(again);
        if (!ParseScreenMode(name, again) || again.screenWidth != mode.screenWidth ||
            again.screenHeight != mode.screenHeight || again.colourCount != mode.colourCount)
            std::abort();
    } else if (mode.screenWidth != 1 || mode.screenHeight != 480 || mode.colourCount != 16) {
        std::abort();
    }
    if (SetupFontFits(text.c_str()) && std::strlen(text.c_str()) > size_t(SetupFontSize - 1)) std::abort();
    char shown[64];
    ShownSetupText(text.c_str(), shown, sizeof shown);
    if (std::memchr(shown, 0, sizeof shown) == nullptr) std::abort();
    return 0;
}
