/// \file
/// Colours and palettes: the colour mode, the five library colours every zone draws with, the fixed
/// palettes of the 16- and 256-colour modes, colour mappers (direct, or ordered dithering through a
/// 16384-byte table read from a palette file) and the colour conversions of the colour editor.
#pragma once
#include <cstdint>

#include "kit/kit.h"

namespace kavro {

/// 0: the mode has exactly 16 colours; 1: exactly 256; 2: any other count (true colour).
extern int16_t ColorMode;
/// The five library colours, 0 to 4: indexes into LibraryColors, and what SetColour and the system icons'
/// pixel maps take. Mid grey is the face colour of windows and gadgets.
enum : int16_t {
    lcBlack,           ///< black
    lcDarkGrey,        ///< dark grey (the first of the three library greys)
    lcMidGrey,         ///< mid grey, the face of windows and gadgets
    lcLightGrey,       ///< light grey
    lcWhite,           ///< white
    LibraryColorCount  ///< the number of library colours
};
/// The library colours as kit colour values, by index.
extern GrColor LibraryColors[LibraryColorCount];
/// The three greys behind library colours 1 to 3, changed by SetSystemGrey.
extern int16_t SystemGreys[3][3];

/// Fixed palette entries 0 to 12 of the 16-colour mode (red, green, blue).
///@{
inline constexpr int16_t BasePalette16[13][3] = {
    {0, 0, 0},      {0, 0, 191},    {0, 170, 170},  {85, 255, 255}, {48, 140, 43},
    {60, 182, 60},  {85, 255, 85},  {153, 44, 44},  {198, 60, 60},  {250, 80, 80},
    {90, 90, 90},   {170, 170, 170}, {255, 255, 255},
};
/// The three library greys, dark, mid and light, as the set-up starts them.
inline constexpr int16_t DefaultSystemGreys[3][3] = {{70, 70, 70}, {140, 140, 140}, {200, 200, 200}};
///@}

/// Palette entries that hold the greys: 13-15 with 16 colours, 252-254 with 256.
///@{
constexpr int16_t FirstGreyEntry16 = 13;
constexpr int16_t FirstGreyEntry256 = 252;
constexpr int16_t ColorCubeSize = 252;  ///< entries of the 256-colour mode's colour cube, 0 to 251
///@}

/// Size of a dither table and of a palette file.
constexpr int DitherTableSize = 16384;

/// Entry i (0..251) of the 256-colour cube: 6 levels of red, 7 of green, 6 of blue.
inline void ColorCubeEntry(int i, int16_t& red, int16_t& green, int16_t& blue) {
    red = static_cast<int16_t>(((i / 42) % 6) * 255 / 5);
    green = static_cast<int16_t>(((i / 6) % 7) * 255 / 6);
    blue = static_cast<int16_t>((i % 6) * 255 / 5);
}

/// Index into a dither table of a colour (components 0..255) at a pixel (x, y).
inline int DitherIndex(int x, int y, int red, int green, int blue) {
    return (((red >> 4) * 256 + (green >> 4) * 16 + (blue >> 4)) * 4) + (y & 1) * 2 + (x & 1);
}

/// Computes an ordered 2-by-2 dither table over the first count entries of palette (red, green, blue each):
/// for every 16-level colour cell the four pixels of a 2x2 cell get the entries whose mixture comes nearest
/// to the cell's colour, darkest at the first threshold of the 2x2 ordered matrix. The palette generator of
/// the build and the fallback of a missing palette file both use it, so they always agree.
void ComputeDitherTable(const int16_t (*palette)[3], int count, uint8_t* table);
/// Takes one entry out of a table over the first count entries of palette: every cell that uses the entry is
/// chosen again among the others, the rest stay as they are. For a picture drawn while the entry is lent
/// out and changes colour.
void ExcludeDitherEntry(const int16_t (*palette)[3], int count, int entry, uint8_t* table);
/// The 16-colour palette as it stands after ApplyGreys with the given greys (16 entries).
void Palette16(const int16_t (*greys)[3], int16_t (*palette)[3]);
/// The 256-colour cube (252 entries).
void Palette256(int16_t (*palette)[3]);

/// Turns a red, green and blue into a colour value of the current mode: the direct mapping.
class TColorMapper {
public:
    TColorMapper() = default;  ///< the direct mapping
    virtual ~TColorMapper();  ///< destroys the mapper
    /// The mode's colour for red, green and blue; x and y are ignored.
    virtual GrColor Map(int16_t x, int16_t y, int16_t red, int16_t green, int16_t blue);
};

/// A colour mapper for the palette modes that dithers: nearby pixels take nearby palette entries.
class TDitherTable : public TColorMapper {
public:
    /// Reads the palette file of the current mode; a missing or short file gives the computed table.
    TDitherTable();
    ~TDitherTable() override;  ///< frees the table
    /// The table's entry for the colour at pixel (x, y). Components outside 0..255 are clamped and any x and y
    /// (negative ones included) pick their parity, so the lookup never leaves the table.
    GrColor Map(int16_t x, int16_t y, int16_t red, int16_t green, int16_t blue) override;
    /// A copy of this table that never maps to entry (ExcludeDitherEntry over the current mode's palette).
    TDitherTable* Without(int16_t entry) const;

    uint8_t* table = nullptr;  ///< the 16384 bytes of the table, or none before it is made
    /// Nonzero when the table came from the palette file, zero when it was computed.
    int16_t fromFile = 0;

    TDitherTable(const TDitherTable&) = delete;
    TDitherTable& operator=(const TDitherTable&) = delete;

private:
    TDitherTable(const TDitherTable& from, int16_t entry);
};

extern TColorMapper* ColorMapper;  ///< the mapper of the current mode, which the colour conversions use

/// \cond internal
void InitColors();
void CloseColors();
/// \endcond
/// Gives the three library greys their colours again (palette entries, or colours in true colour).
void ApplyGreys();
/// Puts the fixed palette of the current palette mode back into the palette; nothing in true colour.
void LoadDefaultPalette();
/// Sets a palette entry, each component held in 0..255.
void SetPaletteEntry(int16_t entry, int16_t red, int16_t green, int16_t blue);
/// Sets library grey i (0 dark, 1 mid, 2 light; others do nothing) and applies the greys.
void SetSystemGrey(int16_t i, int16_t red, int16_t green, int16_t blue);

/// The palette file name of a palette mode (16 or 256 colours) into buffer (PathSize bytes).
void PaletteFileName(char* buffer, int colors);

/// Red, green and blue into hue, saturation and value, each 0..255.
/// Hue is scaled to 0..255 for a full turn.
void RgbToHsv(uint8_t red, uint8_t green, uint8_t blue, uint8_t& hue, uint8_t& saturation, uint8_t& value);
/// Hue, saturation and value into red, green and blue (hue as for RgbToHsv).
void HsvToRgb(uint8_t hue, uint8_t saturation, uint8_t value, uint8_t& red, uint8_t& green, uint8_t& blue);
/// Red, green and blue into cyan, magenta and yellow.
void RgbToCmy(uint8_t red, uint8_t green, uint8_t blue, uint8_t& first, uint8_t& second, uint8_t& third);
/// Cyan, magenta and yellow into red, green and blue.
void CmyToRgb(uint8_t first, uint8_t second, uint8_t third, uint8_t& red, uint8_t& green, uint8_t& blue);
/// Red, green and blue into cyan, magenta, yellow and black.
void RgbToCmyk(uint8_t red, uint8_t green, uint8_t blue, uint8_t& first, uint8_t& second, uint8_t& third,
               uint8_t& black);
/// Cyan, magenta, yellow and black into red, green and blue.
void CmykToRgb(uint8_t first, uint8_t second, uint8_t third, uint8_t black, uint8_t& red, uint8_t& green,
               uint8_t& blue);

}  // namespace kavro
