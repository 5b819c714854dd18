// The window inner frame: the client rectangle it leaves to the zones added after it, its sunken bevel and
// inside, and how it follows its window's size.
#include "frames/iframe.h"
#include "gadgets/lift.h"
#include "stdwindow_fixture.h"

using namespace kavro;

namespace {

class InnerFrameTest : public WindowScreen {
protected:
    // A standard window whose client rectangle is (5, 26)-(194, 173): 200 by 179 at (100, 60).
    TStdWindow* window = nullptr;
    void SetUp() override {
        WindowScreen::SetUp();
        window = new TStdWindow(100, 60, 200, 179, "Frame", 0);
        desktop->Add(window);
        Settle();
    }
};

TEST_F(InnerFrameTest, FrameTakesItsBorderOffTheClientAndTheNextZoneGoesInside) {
    ASSERT_EQ(window->client, TRect(5, 26, 194, 173));
    TWindowIFrame* frame = new TWindowIFrame(window->client);
    window->Add(frame);
    EXPECT_EQ(frame->bounds, TRect(5, 26, 194, 173));
    EXPECT_EQ(window->client, TRect(7, 28, 192, 171));
    TLift* lift = new TLift(window->client, 0);
    window->Add(lift);
    EXPECT_EQ(lift->bounds, TRect(179, 28, 192, 171));
    EXPECT_EQ(window->client, TRect(7, 28, 178, 171));
    // A frame outside a zone claims nothing.
    TWindowIFrame alone(0, 0, 50, 50);
    alone.ParentChanged(alone.client);
    EXPECT_EQ(alone.client, TRect(0, 0, 49, 49));
}

TEST_F(InnerFrameTest, FrameIsASunkenBevelAroundItselfAndPaintsTheInsideNoZoneCovers) {
    TWindowIFrame* frame = new TWindowIFrame(window->client);
    window->Add(frame);
    window->InvalidateAll();
    Settle();
    const TPoint o = ScreenOf(frame);
    const int w = RectWidth(frame->bounds), h = RectHeight(frame->bounds);
    // Outer top-left dark grey, inner black; inner bottom-right mid grey, outer light grey.
    EXPECT_EQ(Pixel(o.x, o.y), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(o.x + w / 2, o.y), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(o.x, o.y + h / 2), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(o.x + 1, o.y + 1), LibraryRGB(lcBlack));
    EXPECT_EQ(Pixel(o.x + w / 2, o.y + 1), LibraryRGB(lcBlack));
    EXPECT_EQ(Pixel(o.x + w - 2, o.y + h / 2), LibraryRGB(lcMidGrey));
    EXPECT_EQ(Pixel(o.x + w / 2, o.y + h - 1), LibraryRGB(lcLightGrey));
    EXPECT_EQ(Pixel(o.x + w - 1, o.y + h / 2), LibraryRGB(lcLightGrey));
    EXPECT_EQ(Pixel(o.x + w - 1, o.y + h - 1), LibraryRGB(lcLightGrey));
    // The inside is the frame's: mid grey where nothing lies over it, left to a zone added after it.
    TZone* within = new TZone(40, 40, 20, 20);  // draws nothing of its own
    window->Add(within);
    const TPoint w0 = ScreenOf(within);
    GrResetClipBox();
    GrFilledBox(o.x + 10, o.y + 10, o.x + 20, o.y + 20, LibraryColors[lcWhite]);
    GrFilledBox(w0.x, w0.y, w0.x + 19, w0.y + 19, LibraryColors[lcWhite]);
    frame->InvalidateAll();
    Settle();
    EXPECT_EQ(Pixel(o.x + 15, o.y + 15), LibraryRGB(lcMidGrey));
    EXPECT_EQ(Pixel(w0.x + 10, w0.y + 10), LibraryRGB(lcWhite));
    // Grown, the old bottom-right bevel lies inside: it goes in the repaint.
    window->Grow(30, 12);
    window->InvalidateAll();
    Settle();
    EXPECT_EQ(Pixel(o.x + w - 1, o.y + h / 2), LibraryRGB(lcMidGrey));
    EXPECT_EQ(Pixel(o.x + w / 2, o.y + h - 1), LibraryRGB(lcMidGrey));
}

TEST_F(InnerFrameTest, GrowingTheWindowStretchesTheFrameRightAndDown) {
    TWindowIFrame* frame = new TWindowIFrame(window->client);
    window->Add(frame);
    EXPECT_EQ(frame->options & gfGrowAll, gfGrowRight | gfGrowBottom);
    window->Grow(30, 12);
    EXPECT_EQ(frame->bounds, TRect(5, 26, 224, 185));
    window->Grow(-10, -2);
    EXPECT_EQ(frame->bounds, TRect(5, 26, 214, 183));
    // And by its corner, as a user does it.
    TStdWindow* framed = new TStdWindow(300, 250, 200, 179, "Corners", wfCorners);
    TWindowIFrame* inner = new TWindowIFrame(framed->client);
    framed->Add(inner);
    desktop->Add(framed);
    Settle();
    const TPoint corner = ScreenOf(CornerOf(framed, fcBottomRight)) + TPoint(5, 5);
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    QueueDrag(corner, TPoint(int16_t(corner.x + 20), int16_t(corner.y + 15)));
    Settle();
    EXPECT_EQ(inner->bounds, TRect(5, 26, 214, 188));
}

TEST(InnerFrameModule, InnerFrameIsRegisteredAtItsIdAndBuildsAsTheZoneDefaults) {
    StartGadgets();
    EXPECT_EQ(TWindowIFrame::ClassId, 0x0C);
    ASSERT_NE(RegisteredPrototype(0x0C), nullptr);
    TAtom* built = RegisteredPrototype(0x0C)->Build();
    TWindowIFrame* frame = dynamic_cast<TWindowIFrame*>(built);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->classId, 0x0C);
    EXPECT_STREQ(frame->className, "TWindowIFrame");
    EXPECT_EQ(frame->bounds, TRect(0, 0, 100, 100));
    EXPECT_EQ(frame->options & gfGrowAll, gfGrowRight | gfGrowBottom);
    delete built;
}

}  // namespace
