// Draws every kit primitive in each colour mode on the headless device and writes one PNG per mode:
//   kit_gallery OUTDIR  ->  OUTDIR/kit_gallery_16.png, _256.png, _true.png (and _16_recoloured.png)
// Each picture: filled boxes, a line fan, nested boxes, an XOR box drawn twice (gone) beside one drawn once,
// plotted dots, a memory context copied in, an overlapping screen-to-screen copy, text in both fonts with
// alignments, background and underline, the degree sign, and the cursor with a rubber band.
#include <cstdio>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"

namespace {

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
    return ok ? 0 : 1;
}
