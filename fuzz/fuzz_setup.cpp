// The set-up reader over any kavro.cfg: the result is always a sane screen mode, a terminated font name
// and no pending error, and the file left behind is readable.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common.h"
#include "mechanism/setup.h"

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::Folder();
    fuzzsupport::WriteFile("kavro.cfg", data, size);
    ErrorCode = 0;
    ReadSetup();
    if (ErrorCode != 0) std::abort();
    if (!SetupModeIsSane(Setup)) std::abort();
    if (std::memchr(Setup.systemFont, 0, sizeof Setup.systemFont) == nullptr) std::abort();
    if (size >= size_t(SetupFileSize)) {
        TSetup stored;
        DecodeSetup(data, stored);
        if (std::strcmp(stored.systemFont, Setup.systemFont) != 0) std::abort();
        if (SetupModeIsSane(stored) && (stored.screenWidth != Setup.screenWidth ||
                                        stored.screenHeight != Setup.screenHeight ||
                                        stored.colourCount != Setup.colourCount))
            std::abort();
    }
    return 0;
}
