// The computed dither tables. Kept apart from the rest of the colour module, with no call into the kit or
// the foundation, so that the build's palette generator compiles this file alone.
#include <algorithm>

#include "graphics/colors.h"

namespace kavro {

namespace {

// Perceptual weights for the distance between colours (green counts most, blue least).
constexpr long WeightRed = 3, WeightGreen = 4, WeightBlue = 2;

long Distance(long dr, long dg, long db) { return WeightRed * dr * dr + WeightGreen * dg * dg + WeightBlue * db * db; }

long Luminance(const int16_t* c) { return 299L * c[0] + 587L * c[1] + 114L * c[2]; }

// Thresholds of the 2x2 ordered matrix by (y parity, x parity).
constexpr int Order[2][2] = {{0, 2}, {3, 1}};

// One colour cell of the table, chosen among the first count entries less the entry skip (-1: none).
void ComputeCell(const int16_t (*palette)[3], int count, int skip, int cell, uint8_t* table) {
    // The cell's colour: 16 levels a component, 0 and 15 being the ends of the range.
    const long target[3] = {((cell >> 8) & 15) * 17L, ((cell >> 4) & 15) * 17L, (cell & 15) * 17L};
    // Choose four entries one after the other, each making the running mixture as near as it can get.
    int chosen[4];
    long sum[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        int best = skip == 0 ? 1 : 0;
        long bestDistance = -1;
        for (int e = 0; e < count; ++e) {
            if (e == skip) continue;
            const long d = Distance(sum[0] + palette[e][0] - (k + 1) * target[0],
                                    sum[1] + palette[e][1] - (k + 1) * target[1],
                                    sum[2] + palette[e][2] - (k + 1) * target[2]);
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = e;
            }
        }
        chosen[k] = best;
        for (int c = 0; c < 3; ++c) sum[c] += palette[best][c];
    }
    std::stable_sort(chosen, chosen + 4, [&](int a, int b) { return Luminance(palette[a]) < Luminance(palette[b]); });
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) table[cell * 4 + dy * 2 + dx] = static_cast<uint8_t>(chosen[Order[dy][dx]]);
}

}  // namespace

void ComputeDitherTable(const int16_t (*palette)[3], int count, uint8_t* table) {
    if (!table) return;
    if (!palette || count <= 0) {
        std::fill(table, table + DitherTableSize, uint8_t{0});
        return;
    }
    count = std::min(count, 256);
    for (int cell = 0; cell < DitherTableSize / 4; ++cell) ComputeCell(palette, count, -1, cell, table);
}

void ExcludeDitherEntry(const int16_t (*palette)[3], int count, int entry, uint8_t* table) {
    if (!table || !palette || count < 2 || entry < 0 || entry >= std::min(count, 256)) return;
    count = std::min(count, 256);
    // A cell that never chose the entry chooses the same without it: each choice is the nearest among a
    // set that still holds the one it took. Only the cells that hold the entry are chosen again.
    for (int cell = 0; cell < DitherTableSize / 4; ++cell) {
        const uint8_t* at = table + cell * 4;
        if (at[0] == entry || at[1] == entry || at[2] == entry || at[3] == entry)
            ComputeCell(palette, count, entry, cell, table);
    }
}

void Palette16(const int16_t (*greys)[3], int16_t (*palette)[3]) {
    for (int e = 0; e < 13; ++e)
        for (int c = 0; c < 3; ++c) palette[e][c] = BasePalette16[e][c];
    for (int g = 0; g < 3; ++g)
        for (int c = 0; c < 3; ++c) palette[FirstGreyEntry16 + g][c] = greys ? greys[g][c] : DefaultSystemGreys[g][c];
}

void Palette256(int16_t (*palette)[3]) {
    for (int e = 0; e < ColorCubeSize; ++e) ColorCubeEntry(e, palette[e][0], palette[e][1], palette[e][2]);
}

}  // namespace kavro
