/*
 * Brings the screen, the mouse and the modules that depend on them up in a fixed order, and takes
 * them down again. The cursor pictures are kept as rows of letters or computed, turned once into
 * byte maps, and handed to the kit together with the library colours to build the cursors. A
 * missing mouse or system font is reported by setting ErrorCode and calling the fatal-error hook;
 * the handler here turns that code into text.
 */
#include "graphics/graphics.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/atom.h"
#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"
#include "mechanism/setup.h"

namespace kavro {

// Empty of meaning until InitGraphics has set the mode; both corners belong to the screen.
TRect ScreenRect(0, 0, 0, 0);
GrCursor* Cursors[GraphicsCursorCount] = {};

namespace {

// Cursor pictures, drawn with letters: '.' transparent, K black, D dark grey, M mid grey, L light grey,
// W white.
const char* const ArrowRows[] = {
    "............",
    ".K..........",
    ".KK.........",
    ".KWK........",
    ".KWWK.......",
    ".KWWLK......",
    ".KWWLLK.....",
    ".KWWLLLK....",
    ".KWWLLLLK...",
    ".KWWLLLLLK..",
    ".KWWLLKKKKK.",
    ".KWKKLK.....",
    ".KK..KLK....",
    ".K...KLK....",
    "......KLK...",
    "......KKK...",
};

// The size of each picture is written again in CursorTable, in the FromRows call and in the sizes
// table; a changed picture needs all of them changed.
const char* const HandRows[] = {
    ".......KK.......",
    "...KK.KWWK.KK...",
    "..KWWKKWWKKWWK..",
    "..KWWKKWWKKWWK..",
    "..KWWKKWWKKWWKK.",
    "..KWWKKWWKKWWKWK",
    "..KWWKKWWKKWWKWK",
    "KK.KWWWWWWWWWKWK",
    "KWKKWWWWWWWWWWWK",
    "KWWKWWWWWWWWWWWK",
    ".KWWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWK..",
    "...KWWWWWWWWWK..",
    "....KWWWWWWWK...",
    ".....KWWWWWWK...",
    ".....KKKKKKKK...",
};

// Top-left to bottom-right; the other diagonal is its mirror.
const char* const DiagonalRows[] = {
    "............",
    "............",
    "............",
    "............",
    "KKKKKK......",
    "KWWWWK......",
    "KWWWK.......",
    "KWWWWK......",
    "KWKWWWK.....",
    "KK.KWWWK....",
    "....KWWWK.KK",
    ".....KWWWKWK",
    "......KWWWWK",
    ".......KWWWK",
    "......KWWWWK",
    "......KKKKKK",
    "............",
    "............",
    "............",
    "............",
};

const char* const CircleRows[] = {
    "....KKKKKKK....",
    "..KKWWWWWWWKK..",
    ".KWWKKKKKKKWWK.",
    ".KWKK.....KKWK.",
    "KWK.........KWK",
    "KWK.........KWK",
    "KWK...KKK...KWK",
    "KWK...KWK...KWK",
    "KWK...KKK...KWK",
    "KWK.........KWK",
    "KWK.........KWK",
    ".KWKK.....KKWK.",
    ".KWWKKKKKKKWWK.",
    "..KKWWWWWWWKK..",
    "....KKKKKKK....",
};

const char* const BeamRows[] = {
    "KKK.KKK",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "...K...",
    "KKK.KKK",
};

uint8_t LetterValue(char c) {
    switch (c) {
        case 'K': return 1;
        case 'D': return 2;
        case 'M': return 3;
        case 'L': return 4;
        case 'W': return 5;
        // The dot and any unlisted letter become transparent.
        default: return 0;
    }
}

std::vector<uint8_t> FromRows(const char* const* rows, int w, int h, bool mirror) {
    // Starts out transparent, so a row shorter than w leaves its remaining pixels see-through.
    std::vector<uint8_t> map(static_cast<size_t>(w * h), 0);
    // With mirror, column x lands in w - 1 - x: in a picture 12 wide, column 0 goes to 11 and
    // column 3 to 8.
    for (int y = 0; y < h; ++y) {
        const size_t len = std::strlen(rows[y]);
        for (int x = 0; x < w && static_cast<size_t>(x) < len; ++x)
            map[static_cast<size_t>(y * w + (mirror ? w - 1 - x : x))] = LetterValue(rows[y][x]);
    }
    return map;
}

// The sleep bubble: a large white bubble at the top right with a sleeper's "Z" in it, and a trail of two
// small circles down to the bottom left.
std::vector<uint8_t> SleepBubble() {
    const int w = 26, h = 26;
    std::vector<uint8_t> map(static_cast<size_t>(w * h), 0);
    // Fills an ellipse with centre (cx, cy) and radii rx and ry, white inside a black rim. Pixels
    // outside it keep what they had.
    auto disc = [&](double cx, double cy, double rx, double ry) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                const double d = dx * dx + dy * dy;
                // The same measure for a point one pixel further out on both axes; if that falls
                // outside, the pixel belongs to the rim. For the disc at (6, 19) with radius 3,
                // pixel (7, 19) gives 0.56 and is white, while (8, 19) gives 1.11 and is black.
                const double inner = ((std::abs(x - cx) + 1.0) / rx) * ((std::abs(x - cx) + 1.0) / rx) +
                                     ((std::abs(y - cy) + 1.0) / ry) * ((std::abs(y - cy) + 1.0) / ry);
                if (d <= 1.0) map[static_cast<size_t>(y * w + x)] = inner > 1.0 ? 1 : 5;
            }
    };
    disc(15.5, 8.5, 10.0, 8.0);
    disc(6.0, 19.0, 3.0, 3.0);
    disc(2.0, 24.0, 1.8, 1.8);
    // The "Z", in dark grey.
    for (int x = 11; x <= 19; ++x) {
        map[static_cast<size_t>(4 * w + x)] = 2;
        map[static_cast<size_t>(12 * w + x)] = 2;
    }
    // The slanting stroke joins the bars in rows 4 and 12, running from column 12 in row 11 up to
    // column 18 in row 5. It is drawn after the discs, which would otherwise cover it.
    for (int i = 0; i < 7; ++i) map[static_cast<size_t>((11 - i) * w + 12 + i)] = 2;
    return map;
}

// Owns the pixel bytes that its pictures point to, so a map must not be resized once the pictures
// are filled in.
struct CursorTable {
    std::vector<uint8_t> maps[GraphicsCursorCount];
    TCursorPicture pictures[GraphicsCursorCount];

    CursorTable() {
        maps[csArrow] = FromRows(ArrowRows, 12, 16, false);
        maps[csHand] = FromRows(HandRows, 16, 17, false);
        maps[csSizeNWSE] = FromRows(DiagonalRows, 12, 20, false);
        maps[csSizeNESW] = FromRows(DiagonalRows, 12, 20, true);
        maps[csCircle] = FromRows(CircleRows, 15, 15, false);
        maps[csSleep] = SleepBubble();
        maps[csBeam] = FromRows(BeamRows, 7, 16, false);
        // Width, height, hot x and hot y for each shape, in the order of the cs values: the second
        // entry is csHand, 16 by 17 with its hot spot at (8, 8).
        const int16_t sizes[GraphicsCursorCount][4] = {
            {12, 16, 1, 1}, {16, 17, 8, 8}, {12, 20, 6, 10}, {12, 20, 6, 10},
            {15, 15, 7, 7}, {26, 26, 13, 13}, {7, 16, 3, 8},
        };
        for (int i = 0; i < GraphicsCursorCount; ++i)
            pictures[i] = {sizes[i][0], sizes[i][1], sizes[i][2], sizes[i][3], maps[i].data()};
    }
};

const CursorTable& Table() {
    // Built on the first call and kept until the program exits, so references from CursorPicture
    // and their pixel pointers stay valid for the whole run.
    static const CursorTable table;
    return table;
}

}  // namespace

const TCursorPicture& CursorPicture(int16_t n) {
    if (n < 0 || n >= GraphicsCursorCount) n = csArrow;
    return Table().pictures[n];
}

// Returns 1 when it has written a message; for other codes it returns 0 and leaves buffer alone.
// The buffer must hold ErrorMessageSize bytes.
int16_t GraphicsErrorMessages(char* buffer) {
    if (ErrorCode == errNoMouse) {
        std::snprintf(buffer, ErrorMessageSize, "%s", "Mouse driver not found");
        return 1;
    }
    if (ErrorCode == errNoSystemFont) {
        std::snprintf(buffer, ErrorMessageSize, "%s", MissingFontMessage());
        return 1;
    }
    return 0;
}

void InitGraphics() {
    // Installed first, so that a failure further down already has its message.
    AddErrorHandler(GraphicsErrorMessages);
    RegisterModuleClasses(rmGraphics);

    // The window (sdl device) is titled with the application's short name from the moment it opens.
    GrSetWindowTitle(ShortVersion);
    // The colour count is taken by its low 16 bits: 16 and 256 are the palette modes, anything else true colour.
    GrSetMode(GrModeGraphics, Setup.screenWidth, Setup.screenHeight, static_cast<uint16_t>(Setup.colourCount));
    // Taken from the mode actually in force, not from Setup. The corners are inclusive: 640 by 480
    // gives (639, 479).
    ScreenRect = TRect(0, 0, static_cast<int16_t>(GrMaxX()), static_cast<int16_t>(GrMaxY()));
    Trace("  GRMODE...    Resolution X   = %d\n               Resolution Y   = %d\n", GrMaxX() + 1,
          GrMaxY() + 1);

    // Must precede the cursors, which are built from LibraryColors.
    InitColors();

    for (int16_t i = 0; i < GraphicsCursorCount; ++i) {
        const TCursorPicture& p = CursorPicture(i);
        Cursors[i] = GrBuildCursor(p.pixels, p.width, p.height, p.hotX, p.hotY, LibraryColors, LibraryColorCount);
    }

    // If the hook returns, the start stops here, with neither bitmaps nor fonts set up.
    if (!MouseDetect()) {
        ErrorCode = errNoMouse;
        FatalErrorHook();
        return;
    }
    MouseEventMode(1);
    MouseEventEnable(1, 1);
    MouseInit();
    MouseSetCursor(Cursors[csArrow]);
    MouseDisplayCursor();

    InitBitmaps();
    InitFonts();
    Trace("  GRAPHICS...  Initialized.\n");
}

void CloseGraphics() {
    CloseFonts();
    CloseBitmaps();
    CloseColors();
    // The mouse layer stops before the cursors are destroyed, as it has been given one of them to
    // show.
    MouseUnInit();
    // Taken by reference, so that clearing cursor empties the entry in Cursors itself and leaves
    // no pointer to a destroyed cursor.
    for (GrCursor*& cursor : Cursors) {
        GrDestroyCursor(cursor);
        cursor = nullptr;
    }
    GrSetMode(GrModeText, 0, 0, 0);
    Trace("  GRAPHICS...  Closed.\n");
}

}  // namespace kavro
