// Draws every kit primitive in each colour mode on the headless device and writes one PNG per mode:
//   kit_gallery OUTDIR  ->  OUTDIR/kit_gallery_16.png, _256.png, _true.png (and _16_recoloured.png)
// Each picture: filled boxes, a line fan, nested boxes, an XOR box drawn twice (gone) beside one drawn once,
// plotted dots, a memory context copied in, an overlapping screen-to-screen copy, text in both fonts with
// alignments, background and underline, the degree sign, and the cursor with a rubber band.
// Before each picture is written, the program checks in it what the picture is meant to show, and fails with
// the name of every check that does not hold.
#include <cstdio>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"

using namespace kavro;

namespace {

int failures = 0;

// The picture as written: the screen through the palette, cursor and outline included.
struct Picture {
    std::vector<uint32_t> rgb = HeadlessScreenRGB(true);
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * GrSizeX() + x]; }
    // Pixels of colour c in the rectangle (x1, y1)-(x2, y2).
    int Count(int x1, int y1, int x2, int y2, uint32_t c) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += At(x, y) == c;
        return n;
    }
};

uint32_t Rgb(GrColor c) {
    int r, g, b;
    GrQueryColor(c, &r, &g, &b);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

void Check(bool ok, const std::string& tag, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "kit_gallery %s: %s\n", tag.c_str(), what);
    ++failures;
}

void Text(GrFont* font, const char* s, int x, int y, GrColor fg, GrColor bg, int xAlign) {
    GrTextOption o;
    o.font = font;
    o.fgColor = fg;
    o.bgColor = bg;
    o.xAlign = xAlign;
    GrDrawString(s, static_cast<int>(std::string(s).size()), x, y, &o);
}

bool Draw(long colours, const std::string& out, const std::string& tag) {
    if (!GrSetMode(GrModeGraphics, 320, 240, colours)) return false;
    auto C = [&](int r, int g, int b) {
        static int next = 1;
        if (colours == 16 || colours == 256) {
            const int entry = 1 + (next++ % 14);
            GrSetColor(static_cast<GrColor>(entry), r, g, b);
            return static_cast<GrColor>(entry);
        }
        return GrAllocColor(r, g, b);
    };
    if (colours == 16 || colours == 256) GrSetColor(0, 0, 0, 0);
    const GrColor black = colours == 16 || colours == 256 ? 0 : GrAllocColor(0, 0, 0);
    const GrColor white = C(255, 255, 255), grey = C(140, 140, 140), red = C(220, 40, 40), green = C(40, 180, 60),
                  blue = C(40, 80, 220), yellow = C(240, 220, 40);
    GrClearContext(grey);

    GrFilledBox(5, 5, 60, 40, red);
    GrFilledBox(40, 25, 100, 60, blue | GrXOR);
    for (int i = 0; i <= 8; ++i) GrLine(110, 60, 110 + i * 10, 5, i % 2 ? white : yellow);
    for (int i = 0; i < 5; ++i) GrBox(200 + i * 4, 5 + i * 4, 310 - i * 4, 60 - i * 4, i % 2 ? green : white);
    GrBox(5, 70, 60, 100, white | GrXOR);
    GrBox(5, 70, 60, 100, white | GrXOR);  // drawn twice: gone
    GrBox(70, 70, 125, 100, white | GrXOR);
    for (int i = 0; i < 30; ++i) GrPlot(135 + i * 2, 70 + (i * 7) % 30, yellow);
    GrHLine(200, 310, 75, red);
    GrVLine(255, 80, 100, green);

    GrContext* ctx = GrCreateContext(40, 20);
    GrSetContext(ctx);
    GrClearContext(blue);
    GrFilledBox(5, 5, 34, 14, yellow);
    GrSetContext(nullptr);
    GrBitBlt(nullptr, 200, 105, ctx, 0, 0, 39, 19);
    GrDestroyContext(ctx);
    GrBitBlt(nullptr, 10, 10, nullptr, 5, 5, 60, 40);  // overlapping copy of the red box, down and right

    GrFont* helv = GrLoadFont("HELV15");
    GrFont* cour = GrLoadFont("COUR14");
    GrFont* bold = GrLoadFont("HELV15B");
    Text(helv, "Left aligned", 5, 110, black, GrNOCOLOR, GrALIGN_LEFT);
    Text(bold, "Bold on white", 5, 128, black, white, GrALIGN_LEFT);
    Text(helv, "Underlined", 5, 146, red | GrUNDERLINE, GrNOCOLOR, GrALIGN_LEFT);
    GrTextOption helvOption;
    helvOption.font = helv;
    const int underlinedWidth = GrStringWidth("Underlined", 10, &helvOption);
    Text(helv, "Right", 315, 146, blue, GrNOCOLOR, GrALIGN_RIGHT);
    Text(helv, "Centre", 160, 164, black, yellow, GrALIGN_CENTER);
    Text(cour, "COUR14 fixed 20\xF8" "C", 5, 182, black, GrNOCOLOR, GrALIGN_LEFT);
    Text(cour, "\xC9\xCD\xCD\xBB caf\x82 \xE1 \xB1", 5, 200, blue, GrNOCOLOR, GrALIGN_LEFT);
    GrUnloadFont(helv);
    GrUnloadFont(cour);
    GrUnloadFont(bold);

    static const unsigned char arrow[] = {1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 2, 1, 0, 0, 1, 2, 2, 1, 0,
                                          1, 2, 2, 2, 1, 1, 2, 1, 1, 0, 1, 1, 0, 0, 0};
    const GrColor table[] = {black, white};
    GrCursor* cur = GrBuildCursor(arrow, 5, 7, 0, 0, table, 2);
    MouseSetCursor(cur);
    MouseDisplayCursor();
    MouseWarp(250, 200);
    MouseSetCursorMode(MouseCursorRubber, 180, 150, white);
    {
        const Picture p;
        const uint32_t G = Rgb(grey);
        Check(p.At(7, 7) == Rgb(red), tag, "filled box");
        Check(p.At(12, 12) == Rgb(red) && p.At(64, 44) == Rgb(red ^ blue), tag,
              "overlapping copy moved the box and its XOR corner down and right");
        Check(p.At(90, 50) == Rgb(grey ^ blue) && p.At(90, 50) != G, tag, "XOR filled box over the grey");
        Check(p.At(110, 60) == Rgb(yellow) && p.At(190, 5) == Rgb(yellow) && p.At(180, 5) == Rgb(white), tag,
              "line fan from its apex to each end");
        Check(p.Count(5, 70, 60, 100, G) == 56 * 31, tag, "XOR box drawn twice is gone");
        Check(p.At(70, 85) == Rgb(grey ^ white) && p.At(97, 70) == Rgb(grey ^ white) && p.At(97, 85) == G, tag,
              "XOR box drawn once: outline only");
        Check(p.At(200, 5) == Rgb(white) && p.At(204, 9) == Rgb(green) && p.At(310, 60) == Rgb(white), tag,
              "nested boxes, corners included");
        Check(p.At(135, 70) == Rgb(yellow) && p.At(137, 77) == Rgb(yellow), tag, "plotted dots");
        Check(p.At(201, 75) == Rgb(red) && p.At(255, 90) == Rgb(green), tag, "horizontal and vertical lines");
        Check(p.At(202, 107) == Rgb(blue) && p.At(215, 112) == Rgb(yellow) && p.At(239, 124) == Rgb(blue) &&
                  p.At(240, 124) == G,
              tag, "memory context copied in, its corner at (239, 124)");
        Check(p.Count(5, 110, 100, 124, Rgb(black)) > 20, tag, "left-aligned text has ink");
        Check(p.At(5, 128) == Rgb(white) && p.Count(5, 128, 100, 142, Rgb(black)) > 20, tag,
              "bold text on its white background");
        int fullRow = 0;
        for (int y = 146; y < 161; ++y)
            fullRow += p.Count(5, y, 5 + underlinedWidth - 1, y, Rgb(red)) == underlinedWidth;
        Check(fullRow == 1, tag, "one underline row across the whole underlined text");
        Check(p.Count(300, 146, 315, 160, Rgb(blue)) > 0 && p.Count(316, 146, 319, 160, Rgb(blue)) == 0, tag,
              "right-aligned text ends at its x");
        Check(p.At(250, 200) == Rgb(black) && p.At(180, 175) == Rgb(white) && p.At(215, 150) == Rgb(white), tag,
              "cursor tip on the pointer and the rubber band from its anchor");
    }
    bool ok = HeadlessSavePNG((out + "/kit_gallery_" + tag + ".png").c_str()) != 0;
    if (colours == 16) {
        GrSetColor(red, 255, 0, 255);  // everything drawn in that entry turns magenta
        ok = ok && HeadlessSavePNG((out + "/kit_gallery_16_recoloured.png").c_str());
    }
    MouseSetCursorMode(MouseCursorNormal);
    MouseSetCursor(nullptr);
    GrDestroyCursor(cur);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    HeadlessForce();
    bool ok = Draw(16, out, "16") && Draw(256, out, "256") && Draw(1L << 24, out, "true");
    GrSetMode(GrModeText);
    if (!ok) std::fprintf(stderr, "kit_gallery: cannot write the pictures into %s\n", out.c_str());
    return ok && failures == 0 ? 0 : 1;
}
