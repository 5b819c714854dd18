// Writes the two palette files of the system directory: turbo16.col (ordered 2x2 dither over the 16-colour
// base palette with its greys) and turbo256.col (over the 256-colour cube), 16384 bytes each.
// Usage: palgen DATAS_DIR
#include <cstdio>
#include <string>

#include "graphics/colors.h"

using namespace kavro;

namespace {

bool WriteTable(const std::string& path, const uint8_t* table) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "palgen: cannot create %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(table, 1, DitherTableSize, f) == static_cast<size_t>(DitherTableSize);
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "palgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: palgen DATAS_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    static uint8_t table[DitherTableSize];
    int16_t palette[256][3];

    Palette16(DefaultSystemGreys, palette);
    ComputeDitherTable(palette, 16, table);
    if (!WriteTable(dir + "/turbo16.col", table)) return 1;

    Palette256(palette);
    ComputeDitherTable(palette, ColorCubeSize, table);
    if (!WriteTable(dir + "/turbo256.col", table)) return 1;
    return 0;
}
