// The palette-file reader over any turbo16.col or turbo256.col: a file of exactly the table size is taken
// as it is, anything shorter or longer gives the computed table, the lookup stays inside the table for any
// colour and pixel, and an error pending before the read is still pending after it.
//
// Byte 0 of the input chooses: bit 0 the 256-colour mode, bit 2 a file one byte longer than the table,
// bit 3 an error pending before the read. The rest of the input (or the input itself when there is no
// rest), tiled up to the table size, is the file, unless bits 1 and 4 to 7 are all set: then the rest is
// written as it is. The computed table that a short or a longer file gives does not depend on the bytes and
// costs far more than a read, so it is checked once for each mode and each of the two, and later inputs
// that would take it are skipped.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common.h"
#include "core/errors.h"
#include "graphics/colors.h"

using namespace kavro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &folder = fuzzsupport::Folder();
    static const int made = mkdir((folder + "/datas").c_str(), 0700);
    (void)made;
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    std::vector<uint8_t> file(data + 1, data + size);
    if ((flags & 0xF2) != 0xF2) {
        if (file.empty()) file.assign(data, data + size);
        const size_t want = DitherTableSize + ((flags & 4) ? 1 : 0);
        std::vector<uint8_t> tiled(want);
        for (size_t i = 0; i < want; i++) tiled[i] = file[i % file.size()];
        file.swap(tiled);
    }
    const bool whole = file.size() == size_t(DitherTableSize);
    if (!whole) {
        static bool computedSeen[2][2] = {{false, false}, {false, false}};
        bool &seen = computedSeen[flags & 1][file.size() > size_t(DitherTableSize) ? 1 : 0];
        if (seen) return 0;
        seen = true;
    }
    const int colors = (flags & 1) ? 256 : 16;
    ColorMode = (flags & 1) ? 1 : 0;
    const std::string name = "datas/turbo" + std::to_string(colors) + ".col";
    fuzzsupport::WriteFile(name.c_str(), file.data(), file.size());

    const int16_t pending = (flags & 8) ? errFileRead : 0;
    ErrorCode = pending;
    TDitherTable table;
    if (ErrorCode != pending) std::abort();
    if (bool(table.fromFile) != whole) std::abort();
    if (whole && std::memcmp(table.table, file.data(), DitherTableSize) != 0) std::abort();
    static const int16_t probes[] = {-32768, -300, -1, 0, 1, 15, 16, 127, 255, 256, 32767};
    for (int16_t x : probes)
        for (int16_t c : probes) (void)table.Map(x, int16_t(-x), c, int16_t(255 - c), int16_t(c / 2));
    ErrorCode = 0;
    return 0;
}
