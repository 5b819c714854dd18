/*
 * Sets up the colours for the mode the kit reports and turns red, green and blue into values to
 * draw with. InitColors settles ColorMode first, because the greys, the fixed palette and the
 * mapper all branch on it; it then fills LibraryColors and builds the ColorMapper that CloseColors
 * deletes. In the two palette modes that mapper is a dither table, read from a file or computed
 * from the palette; otherwise it asks the kit for the colour directly. The conversions at the end
 * stand apart: they work on bytes alone and use none of this state.
 */
#include "graphics/colors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/basic.h"
#include "core/errors.h"
#include "core/stream.h"
#include "core/trace.h"

namespace kavro {

int16_t ColorMode = 0;
GrColor LibraryColors[LibraryColorCount] = {0, 0, 0, 0, 0};
int16_t SystemGreys[3][3] = {{70, 70, 70}, {140, 140, 140}, {200, 200, 200}};
TColorMapper* ColorMapper = nullptr;

namespace {

// The palette of the current palette mode, as the computed tables take it; the number of its entries.
int ModePalette(int16_t (*palette)[3]) {
    // Only the 252 cube entries count here, so a computed 256-colour table never picks the greys
    // at 252 to 254. The 16-colour palette does include its greys, as SystemGreys holds them at
    // the time of the call.
    if (ColorMode == 1) {
        Palette256(palette);
        return ColorCubeSize;
    }
    Palette16(SystemGreys, palette);
    return 16;
}

}  // namespace

// ---- mappers ----------------------------------------------------------------------------------------------

TColorMapper::~TColorMapper() = default;

GrColor TColorMapper::Map(int16_t, int16_t, int16_t red, int16_t green, int16_t blue) {
    return GrAllocColor(std::clamp<int16_t>(red, 0, 255), std::clamp<int16_t>(green, 0, 255), std::clamp<int16_t>(blue, 0, 255));
}

void PaletteFileName(char* buffer, int colors) {
    char file[32];
    std::snprintf(file, sizeof file, "datas/turbo%d.col", colors);
    // Without a KavroPath the name is built from the current directory.
    BuildPath(buffer, PathSize, KavroPath ? KavroPath : ".", file);
}

TDitherTable::TDitherTable() {
    table = new uint8_t[DitherTableSize];
    const int colors = ColorMode == 1 ? 256 : 16;
    char name[PathSize];
    PaletteFileName(name, colors);

    // The read's error is ours to handle: the computed table replaces the file, and an error left pending
    // would stop every later stream of the program.
    const int16_t pending = ErrorCode;
    // Cleared so that the failure noted below comes from this stream and not from an error already
    // pending.
    ErrorCode = 0;
    uint16_t got = 0;
    bool notRegular = false;
    bool longer = false;
    int16_t failure = 0;
    {
        TStream stream(name, smRead);
        stream.Read(table, DitherTableSize);
        got = stream.lastCount;
        notRegular = stream.notRegularFile;
        // Noted before the extra read below, which finds nothing in a file of the right length and
        // may set ErrorCode itself.
        failure = ErrorCode;
        // The file is the table and nothing else: a byte past it means a file of another kind.
        if (failure == 0 && got == DitherTableSize) {
            uint8_t past = 0;
            stream.Read(&past, 1);
            longer = ErrorCode == 0 && stream.lastCount == 1;
            ErrorCode = 0;
        }
    }
    // The stream's block has ended by now, so anything its destructor did to ErrorCode is undone
    // as well.
    ErrorCode = pending;

    if (failure == 0 && got == DitherTableSize && !longer) {
        fromFile = 1;
        return;
    }
    if (longer)
        Trace("Palette file %s longer than %d bytes: using the computed table\n", name, DitherTableSize);
    else
        Trace("Palette file %s %s (error %d): using the computed table\n", name,
              notRegular ? "not a regular file" : failure == errFileOpen ? "missing" : "short", failure);
    int16_t palette[256][3];
    const int count = ModePalette(palette);
    ComputeDitherTable(palette, count, table);
    fromFile = 0;
}

// Copies the bytes first, because ExcludeDitherEntry rewrites only the cells that hold the entry.
// The palette is that of the current mode, so the source table must have been made in the same
// mode.
TDitherTable::TDitherTable(const TDitherTable& from, int16_t entry) : TColorMapper(), fromFile(from.fromFile) {
    table = new uint8_t[DitherTableSize];
    std::memcpy(table, from.table, DitherTableSize);
    int16_t palette[256][3];
    const int count = ModePalette(palette);
    ExcludeDitherEntry(palette, count, entry, table);
}

// The caller owns the new table and must delete it; this one is unchanged.
TDitherTable* TDitherTable::Without(int16_t entry) const { return new TDitherTable(*this, entry); }

TDitherTable::~TDitherTable() {
    delete[] table;
    table = nullptr;
}

GrColor TDitherTable::Map(int16_t x, int16_t y, int16_t red, int16_t green, int16_t blue) {
    // Colour (255, 128, 0) at x = 1, y = 0 gives (15 * 256 + 8 * 16 + 0) * 4 + 1 = 15873.
    // Unclamped, a red of 256 would already index 16384, one past the end.
    return table[DitherIndex(x, y, std::clamp<int16_t>(red, 0, 255), std::clamp<int16_t>(green, 0, 255), std::clamp<int16_t>(blue, 0, 255))];
}

// ---- the module -------------------------------------------------------------------------------------------

void SetPaletteEntry(int16_t entry, int16_t red, int16_t green, int16_t blue) {
    GrSetColor(entry, std::clamp<int16_t>(red, 0, 255), std::clamp<int16_t>(green, 0, 255), std::clamp<int16_t>(blue, 0, 255));
}

// In a palette mode each grey has a fixed entry, so the library colour keeps its number while the
// entry changes: with 16 colours mid grey is always 13 + 1 = 14. In true colour the library colour
// itself gets a new value, and pixels already drawn keep the old one.
void ApplyGreys() {
    for (int g = 0; g < 3; ++g) {
        const int16_t* c = SystemGreys[g];
        if (ColorMode == 0 || ColorMode == 1) {
            const int16_t entry = static_cast<int16_t>((ColorMode == 0 ? FirstGreyEntry16 : FirstGreyEntry256) + g);
            SetPaletteEntry(entry, c[0], c[1], c[2]);
            LibraryColors[lcDarkGrey + g] = static_cast<GrColor>(entry);
        } else {
            LibraryColors[lcDarkGrey + g] = GrAllocColor(c[0], c[1], c[2]);
        }
    }
}

// Stops short of the grey entries in both modes, so it can run before or after ApplyGreys without
// undoing it.
void LoadDefaultPalette() {
    if (ColorMode == 0) {
        for (int16_t e = 0; e < 13; ++e)
            SetPaletteEntry(e, BasePalette16[e][0], BasePalette16[e][1], BasePalette16[e][2]);
    } else if (ColorMode == 1) {
        for (int16_t e = 0; e < ColorCubeSize; ++e) {
            int16_t r, g, b;
            ColorCubeEntry(e, r, g, b);
            SetPaletteEntry(e, r, g, b);
        }
    }
}

void SetSystemGrey(int16_t i, int16_t red, int16_t green, int16_t blue) {
    if (i < 0 || i > 2) return;
    SystemGreys[i][0] = red;
    SystemGreys[i][1] = green;
    SystemGreys[i][2] = blue;
    ApplyGreys();
}

void InitColors() {
    const long colors = GrNumColors();
    ColorMode = colors == 16 ? 0 : (colors == 256 ? 1 : 2);
    Trace("  COLORS...    ColorMode      = %d -> ", ColorMode);
    if (ColorMode == 0) {
        // The cells are claimed before ApplyGreys and LoadDefaultPalette write to them. The
        // returned numbers are not kept, since the rest of the module addresses entries by fixed
        // number.
        for (int i = 0; i < 14; ++i) GrAllocCell();
        LibraryColors[lcBlack] = 0;
        LibraryColors[lcWhite] = 12;
        Trace(" 16 colors\n");
    } else if (ColorMode == 1) {
        for (int i = 0; i < 254; ++i) GrAllocCell();
        LibraryColors[lcBlack] = 0;
        // The last cube entry: 251 has red level 5 of 5, green level 6 of 6 and blue level 5 of 5,
        // which is (255, 255, 255).
        LibraryColors[lcWhite] = 251;
        Trace(" 256 colors\n");
    } else {
        LibraryColors[lcBlack] = GrAllocColor(0, 0, 0);
        LibraryColors[lcWhite] = GrAllocColor(255, 255, 255);
        Trace(" True color\n");
    }
    ApplyGreys();
    LoadDefaultPalette();
    // Comes last because the dither table reads ColorMode and SystemGreys. The delete lets a
    // repeated call replace the earlier mapper.
    delete ColorMapper;
    ColorMapper = ColorMode == 2 ? new TColorMapper : new TDitherTable;
}

void CloseColors() {
    delete ColorMapper;
    ColorMapper = nullptr;
}

// ---- conversions ------------------------------------------------------------------------------------------

void RgbToHsv(uint8_t red, uint8_t green, uint8_t blue, uint8_t& hue, uint8_t& saturation, uint8_t& value) {
    const int max = std::max(red, std::max(green, blue));
    const int min = std::min(red, std::min(green, blue));
    value = static_cast<uint8_t>(max);
    saturation = max == 0 ? 0 : static_cast<uint8_t>(static_cast<double>(max - min) / max * 255.0);
    // A grey has no hue, and leaving here also keeps the divisions by d below from dividing by
    // zero.
    if (saturation == 0) {
        hue = 0;
        return;
    }
    const double d = max - min;
    double h = 0.0;
    // On a tie the later test wins: yellow (255, 255, 0) takes the green line, 2 + (0 - 255) / 255
    // = 1, so 60 degrees and a hue of 42 after truncation. Only the red line can go negative, when
    // blue exceeds green.
    if (red == max) h = (green - blue) / d;
    if (green == max) h = 2.0 + (blue - red) / d;
    if (blue == max) h = 4.0 + (red - green) / d;
    h = 60.0 * h;
    if (h < 0) h = h + 360.0;
    hue = static_cast<uint8_t>(h * 255.0 / 360.0);
}

void HsvToRgb(uint8_t hue, uint8_t saturation, uint8_t value, uint8_t& red, uint8_t& green, uint8_t& blue) {
    if (saturation == 0) {
        red = green = blue = value;
        return;
    }
    double H = hue * 360.0 / 255.0;
    const double S = saturation / 255.0;
    const double V = value;
    const uint8_t m = static_cast<uint8_t>(V * (1 - S));
    // Hues past 300 degrees turn negative and form sector -1, between magenta and red. Byte hues
    // 212 and 213 fall at about 299.3 and 300.7, so 300 itself never occurs and i stays within -1
    // to 4.
    if (H > 300.0) H = H - 360.0;
    H = H / 60.0;
    const int i = static_cast<int>(std::floor(H));
    // The even end of the sector, so H - e runs from 0 to 1 in even sectors and from -1 to 0 in
    // odd ones. Hue 85, saturation 255 and value 200 give H = 2, i = 2, e = 2 and m = 0: Q is 0
    // and the result is (0, 200, 0).
    int e = i + 1;
    if (e % 2 != 0) e -= 1;  // rounded down to even; e is never negative here (i >= -1)
    const uint8_t v = value;
    // Each sector uses only one of the falling (P) and rising (Q) components, and the other one is out of
    // the byte's range there: only the one in use is computed, so no value outside 0..255 is ever cast.
    const auto P = [&] { return static_cast<uint8_t>(m - (V - m) * (H - e)); };
    const auto Q = [&] { return static_cast<uint8_t>(m + (V - m) * (H - e)); };
    switch (i) {
        case -1: red = v; green = m; blue = P(); break;
        case 0: red = v; green = Q(); blue = m; break;
        case 1: red = P(); green = v; blue = m; break;
        case 2: red = m; green = v; blue = Q(); break;
        case 3: red = m; green = P(); blue = v; break;
        case 4: red = Q(); green = m; blue = v; break;
        default: Trace("ERROR in HSV2RGB. i out of interval\n"); break;
    }
}

void RgbToCmy(uint8_t red, uint8_t green, uint8_t blue, uint8_t& first, uint8_t& second, uint8_t& third) {
    // The second output comes from blue and the third from green. CmyToRgb pairs them the same
    // way, so a round trip is exact; change both together.
    first = static_cast<uint8_t>(255 - red);
    second = static_cast<uint8_t>(255 - blue);
    third = static_cast<uint8_t>(255 - green);
}

void CmyToRgb(uint8_t first, uint8_t second, uint8_t third, uint8_t& red, uint8_t& green, uint8_t& blue) {
    red = static_cast<uint8_t>(255 - first);
    blue = static_cast<uint8_t>(255 - second);
    green = static_cast<uint8_t>(255 - third);
}

void RgbToCmyk(uint8_t red, uint8_t green, uint8_t blue, uint8_t& first, uint8_t& second, uint8_t& third,
               uint8_t& black) {
    RgbToCmy(red, green, blue, first, second, third);
    black = std::min(first, std::min(second, third));
    // Pure black would make scale zero, so it leaves before the divisions.
    if (black == 255) {
        first = second = third = 0;
        return;
    }
    // Stretches what is left above black back to 0..255. For (100, 50, 0) black is 155, and third
    // becomes (205 - 155) / (100 / 255) = 127.5, cut to 127.
    const double scale = (255 - black) / 255.0;
    first = static_cast<uint8_t>((first - black) / scale);
    second = static_cast<uint8_t>((second - black) / scale);
    third = static_cast<uint8_t>((third - black) / scale);
}

void CmykToRgb(uint8_t first, uint8_t second, uint8_t third, uint8_t black, uint8_t& red, uint8_t& green,
               uint8_t& blue) {
    // Undoes that stretch, but truncation can cost a step: black 155 and third 127 give 204, so
    // green returns as 51 rather than 50.
    const double f = (255 - black) / 255.0;
    CmyToRgb(static_cast<uint8_t>(black + first * f), static_cast<uint8_t>(black + second * f),
             static_cast<uint8_t>(black + third * f), red, green, blue);
}

}  // namespace kavro
