// The drawing state: saved and restored as one value, a nested TDrawScope leaving the outer state as it
// was, and the paint pass running each Draw in its caller's state and putting that state back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/colors.h"
#include "graphics/drawstate.h"
#include "graphics/fonts.h"
#include "graphics/zone.h"
#include "graphics_fixture.h"

using namespace kavro;

using graphics_test::GraphicsEnv;

namespace {

// Everything the drawing state covers, read directly from the kit, the zone and the two fonts.
struct Look {
    const GrContext* context;
    int x1, y1, x2, y2;
    TPoint origin;
    GrColor colour, writeMode;
    struct Font {
        GrFont* face;
        int xAlign, yAlign;
        GrColor background, underline;
        int16_t engraved;
        bool operator==(const Font& o) const {
            return face == o.face && xAlign == o.xAlign && yAlign == o.yAlign && background == o.background &&
                   underline == o.underline && engraved == o.engraved;
        }
    } system, fixed;

    bool operator==(const Look& o) const {
        return context == o.context && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && origin == o.origin &&
               colour == o.colour && writeMode == o.writeMode && system == o.system && fixed == o.fixed;
    }
    bool operator!=(const Look& o) const { return !(*this == o); }
};

Look::Font LookAt(const TFont* font) {
    const GrTextOption& t = font->textOption;
    return {t.font, t.xAlign, t.yAlign, t.bgColor, font->underline, font->engraved};
}

Look LookNow(const TZone& zone) {
    Look l;
    l.context = GrCurrentContext();
    GrGetClipBox(&l.x1, &l.y1, &l.x2, &l.y2);
    l.origin = zone.origin;
    l.colour = zone.colour;
    l.writeMode = zone.writeMode;
    l.system = LookAt(SystemFont);
    l.fixed = LookAt(FixedFont);
    return l;
}

std::string Describe(const Look& l) {
    char text[300];
    std::snprintf(text, sizeof text,
                  "clip %d,%d-%d,%d origin %d,%d colour %x mode %x system %d/%d/%d/%x/%x/%d fixed %d/%d/%d",
                  l.x1, l.y1, l.x2, l.y2, l.origin.x, l.origin.y, unsigned(l.colour), unsigned(l.writeMode),
                  l.system.face == SystemFont->regular ? 0 : 1, l.system.xAlign, l.system.yAlign,
                  unsigned(l.system.background), unsigned(l.system.underline), l.system.engraved,
                  l.fixed.face == FixedFont->regular ? 0 : 1, l.fixed.xAlign, l.fixed.yAlign);
    return text;
}

// The caller's state in the tests below: nothing in it is a default.
void SetOuterState(TZone& zone) {
    GrSetContext(nullptr);
    GrSetClipBox(100, 100, 300, 200);
    zone.SetColour(lcWhite);
    zone.SetWriteMode(1);
    SystemFont->SetStyle(1);
    SystemFont->textOption.xAlign = GrALIGN_RIGHT;
    SystemFont->textOption.yAlign = GrALIGN_BOTTOM;
    FixedFont->SetStyle(2);
    FixedFont->textOption.xAlign = GrALIGN_CENTER;
}

// Changes every part of the state and puts nothing back.
void ChangeEverything(TZone& zone) {
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    zone.SetColour(lcBlack);
    zone.SetWriteMode(2);
    SystemFont->SetStyle(2);
    SystemFont->textOption.xAlign = GrALIGN_CENTER;
    SystemFont->textOption.yAlign = GrALIGN_MIDDLE;
    SystemFont->SetBackgroundIndex(lcMidGrey);
    SystemFont->SetUnderline(1);
    SystemFont->SetEngraved(1);
    FixedFont->SetStyle(3);
    FixedFont->textOption.xAlign = GrALIGN_LEFT;
}

class DrawStateTest : public GraphicsEnv {
protected:
    void SetUp() override {
        GraphicsEnv::SetUp();
        ASSERT_TRUE(GrSetMode(GrModeGraphics, 640, 480, 16));
        InitColors();
        InitFonts();
        ASSERT_NE(SystemFont, nullptr);
        ASSERT_NE(FixedFont, nullptr);
        GrClearContext(Background);
    }
    void TearDown() override {
        GrSetContext(nullptr);
        CloseFonts();
        CloseColors();
        GraphicsEnv::TearDown();
    }
    static GrColor At(int x, int y) {
        const GrContext* target = GrCurrentContext();
        GrSetContext(nullptr);
        const GrColor v = GrPixel(x, y);
        GrSetContext(target);
        return v;
    }
    static constexpr GrColor Background = 7;  // no library colour
};

// A zone whose Draw notes the state it was given, fills its face, then changes everything and leaves it so.
class CarelessZone : public TZone {
public:
    using TZone::TZone;
    std::vector<Look> given;
    GrContext* elsewhere = nullptr;  // also left as the drawing target, when set
    void Draw(const TRect&) override {
        given.push_back(LookNow(*this));
        SetColour(lcLightGrey);
        SetWriteMode(0);
        FilledBox(0, 0, int16_t(RectWidth(bounds) - 1), int16_t(RectHeight(bounds) - 1));
        ChangeEverything(*this);
        if (elsewhere) GrSetContext(elsewhere);
    }
};

}  // namespace

TEST_F(DrawStateTest, RestoreUndoesEachPartOfTheState) {
    TZone zone(40, 30, 50, 20);
    GrContext* memory = GrCreateContext(30, 30);
    ASSERT_NE(memory, nullptr);
    struct Case {
        const char* part;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"clip box", [] { GrSetClipBox(5, 6, 7, 8); }},
        {"empty clip box", [] { GrSetClipBox(700, 10, 710, 20); }},
        {"drawing target", [&] { GrSetContext(memory); }},
        {"origin", [&] { zone.origin = TPoint(3, 4); }},
        {"colour", [&] { zone.SetColour(lcDarkGrey); }},
        {"write mode", [&] { zone.SetWriteMode(3); }},
        {"system font style", [] { SystemFont->SetStyle(3); }},
        {"system font alignment", [] {
             SystemFont->textOption.xAlign = GrALIGN_CENTER;
             SystemFont->textOption.yAlign = GrALIGN_BASELINE;
         }},
        {"system font background", [] { SystemFont->SetBackgroundIndex(lcWhite); }},
        {"underline", [] { SystemFont->SetUnderline(1); }},
        {"engraved", [] { SystemFont->SetEngraved(1); }},
        {"fixed font style", [] { FixedFont->SetStyle(1); }},
        {"fixed font alignment", [] { FixedFont->textOption.xAlign = GrALIGN_RIGHT; }},
    };
    // From the defaults, and from a caller's state that has none of them.
    for (bool outer : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.part) + (outer ? " from a caller's state" : " from the defaults"));
            if (outer) SetOuterState(zone);
            const Look before = LookNow(zone);
            const TDrawState saved = SaveDrawState(&zone);
            c.change();
            ASSERT_NE(LookNow(zone), before) << "the case changes nothing";
            RestoreDrawState(&zone, saved);
            EXPECT_EQ(LookNow(zone), before) << Describe(LookNow(zone)) << "\nwanted\n" << Describe(before);
        }
    }
    GrSetContext(nullptr);
    GrDestroyContext(memory);
}

TEST_F(DrawStateTest, NestedScopesLeaveEachOuterStateIntact) {
    TZone root(0, 0, 640, 480);
    TZone* zone = new TZone(110, 70, 40, 30);
    root.Add(zone);
    SetOuterState(*zone);
    const Look outer = LookNow(*zone);
    {
        TDrawScope draw(zone);
        EXPECT_EQ(zone->drawDepth, 1);
        EXPECT_EQ(zone->origin, TPoint(110, 70));
        draw.ClipToScreen();
        zone->SetColour(lcDarkGrey);
        zone->SetWriteMode(0);
        SystemFont->SetStyle(2);
        SystemFont->textOption.xAlign = GrALIGN_CENTER;
        // Outside the caller's clip box: drawn, since the scope clips to the whole screen now.
        zone->Plot(-100, -60);
        EXPECT_EQ(At(10, 10), LibraryColors[lcDarkGrey]);
        const Look middle = LookNow(*zone);
        {
            TDrawScope inner(zone);
            EXPECT_EQ(zone->drawDepth, 2);
            ChangeEverything(*zone);
            inner.ClipTo(TRect(0, 0, 4, 4));
            int x1, y1, x2, y2;
            GrGetClipBox(&x1, &y1, &x2, &y2);
            EXPECT_EQ(TRect(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)), TRect(110, 70, 114, 74));
            zone->SetColour(lcWhite);
            zone->SetWriteMode(0);
            zone->FilledBox(-10, -10, 20, 20);  // only the clipped 5 x 5 square
            EXPECT_EQ(At(110, 70), LibraryColors[lcWhite]);
            EXPECT_EQ(At(114, 74), LibraryColors[lcWhite]);
            EXPECT_EQ(At(115, 74), Background);
            EXPECT_EQ(At(109, 70), Background);
        }
        EXPECT_EQ(zone->drawDepth, 1);
        EXPECT_EQ(LookNow(*zone), middle) << Describe(LookNow(*zone)) << "\nwanted\n" << Describe(middle);
    }
    EXPECT_EQ(zone->drawDepth, 0);
    EXPECT_EQ(LookNow(*zone), outer) << Describe(LookNow(*zone)) << "\nwanted\n" << Describe(outer);
    // The caller's clip box is in force again: a plot outside it draws nothing.
    GrPlot(20, 20, LibraryColors[lcWhite]);
    EXPECT_EQ(At(20, 20), Background);
}

TEST_F(DrawStateTest, PaintGivesEveryDrawTheCallersStateAndPutsItBack) {
    TZone root(0, 0, 640, 480);
    CarelessZone* parent = new CarelessZone(100, 100, 60, 40);
    root.Add(parent);
    CarelessZone* first = new CarelessZone(10, 10, 10, 10);
    CarelessZone* second = new CarelessZone(30, 10, 10, 10);
    parent->Add(first);
    parent->Add(second);
    GrContext* memory = GrCreateContext(20, 20);
    ASSERT_NE(memory, nullptr);
    parent->elsewhere = memory;  // the parent also leaves a memory context as the target

    SetOuterState(*parent);
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    const Look outer = LookNow(*parent);
    first->SetColour(lcWhite);
    first->SetWriteMode(1);
    second->SetColour(lcWhite);
    second->SetWriteMode(1);
    parent->Paint(TRect(0, 0, 59, 39));

    ASSERT_GT(parent->given.size(), 1u) << "the parent draws in several pieces around its children";
    for (size_t i = 0; i < parent->given.size(); i++) {
        Look wanted = outer;
        const Look& got = parent->given[i];
        wanted.x1 = got.x1, wanted.y1 = got.y1, wanted.x2 = got.x2, wanted.y2 = got.y2;  // its piece
        wanted.origin = TPoint(100, 100);
        EXPECT_EQ(got, wanted) << "piece " << i << ": " << Describe(got) << "\nwanted\n" << Describe(wanted);
    }
    for (CarelessZone* child : {first, second}) {
        ASSERT_EQ(child->given.size(), 1u);
        const Look& got = child->given[0];
        EXPECT_EQ(got.context, outer.context);
        EXPECT_EQ(got.colour, LibraryColors[lcWhite]);
        EXPECT_EQ(got.writeMode, GrXOR);
        EXPECT_EQ(got.system, outer.system);
        EXPECT_EQ(got.fixed, outer.fixed);
    }
    // Every face reached the screen in plain light grey, though each Draw left black in OR mode behind it and
    // the parent's left a memory context as the target.
    for (TPoint p : {TPoint(100, 100), TPoint(159, 139), TPoint(110, 110), TPoint(119, 119), TPoint(135, 115)})
        EXPECT_EQ(At(p.x, p.y), LibraryColors[lcLightGrey]) << p.x << "," << p.y;
    EXPECT_EQ(At(99, 100), Background);

    Look after = LookNow(*parent);
    after.origin = outer.origin;  // origin is the zone's screen position now, as after any BeginDraw
    EXPECT_EQ(after, outer) << Describe(after) << "\nwanted\n" << Describe(outer);
    EXPECT_EQ(parent->origin, TPoint(100, 100));
    EXPECT_EQ(first->colour, LibraryColors[lcWhite]);
    EXPECT_EQ(first->writeMode, GrXOR);
    GrSetContext(nullptr);
    GrDestroyContext(memory);
}

TEST_F(DrawStateTest, PaintLeavesAnEmptyClipBoxEmpty) {
    // A caller that clips everything away must not find the last piece's clip box after a paint.
    CarelessZone zone(20, 20, 30, 30);
    GrSetClipBox(700, 10, 710, 20);
    int x1, y1, x2, y2;
    GrGetClipBox(&x1, &y1, &x2, &y2);
    ASSERT_TRUE(x1 > x2 || y1 > y2);
    zone.Paint(TRect(0, 0, 29, 29));
    GrGetClipBox(&x1, &y1, &x2, &y2);
    EXPECT_TRUE(x1 > x2 || y1 > y2) << x1 << "," << y1 << "-" << x2 << "," << y2;
    EXPECT_EQ(At(35, 35), LibraryColors[lcLightGrey]) << "the zone itself is painted";
    GrFilledBox(0, 0, GrMaxX(), GrMaxY(), LibraryColors[lcWhite]);
    EXPECT_EQ(At(5, 5), Background);
    EXPECT_EQ(At(35, 35), LibraryColors[lcLightGrey]);
}
