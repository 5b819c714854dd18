// The title bar (size, title drawing, moving the window) and the title boxes (pictures, commands, hot keys).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/fonts.h"
#include "stdwindow_fixture.h"

using namespace kavro;

namespace {

TEST_F(WindowScreen, TitleBarIsAlways21HighAndKeepsItsOwnTitle) {
    char title[] = "Mine";
    TTitleBar byPlace(3, 4, 120, 60, title);
    TTitleBar byRect(TRect(10, 10, 59, 99), nullptr);
    title[0] = 'X';
    EXPECT_EQ(byPlace.bounds, TRect(3, 4, 122, 24));
    EXPECT_EQ(byRect.bounds, TRect(10, 10, 59, 30));
    ASSERT_NE(byPlace.title, nullptr);
    EXPECT_STREQ(byPlace.title, "Mine");
    EXPECT_EQ(byRect.title, nullptr);
    EXPECT_EQ(byPlace.options & (gfGrowAll | ofUnfocusedKeys | ofSelectable), gfGrowRight | ofUnfocusedKeys);

    // Added to a zone, it moves the top of the zone's client rectangle below itself.
    TZone holder(0, 0, 200, 100);
    holder.Add(new TTitleBar(0, 0, 200, 0, "Top"));
    EXPECT_EQ(holder.client, TRect(0, TitleBarHeight, 199, 99));
}

// The pixels of a bar in the given colour, as columns in the bar's coordinates.
struct Ink {
    int count = 0, left = 10000, right = -1;
};
Ink InkOf(TTitleBar* bar, uint32_t rgb) {
    TPoint o;
    bar->MakeGlobal(bar->bounds.a, o);
    Ink ink;
    for (int y = 0; y < RectHeight(bar->bounds) - 1; ++y)
        for (int x = 0; x < RectWidth(bar->bounds); ++x)
            if (HeadlessPixelRGB(o.x + x, o.y + y) == rgb) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

struct TitleCase {
    const char* name;
    const char* title;
    int16_t width;  // of the window
};

class TitleDrawing : public WindowScreen, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleDrawing, CutToTheBarLess20AndCentredInTheWholeBar) {
    const TitleCase& c = GetParam();
    TStdWindow* window = new TStdWindow(20, 30, c.width, 80, c.title, 0);
    desktop->Add(window);
    Settle();
    TTitleBar* bar = window->TitleBar();
    const int16_t w = int16_t(RectWidth(bar->bounds));

    SystemFont->SetStyle(1);
    std::vector<char> shown(std::strlen(c.title) + 1);
    SystemFont->FitText(int16_t(w - TitleMargin), c.title, shown.data(), int(shown.size()));
    const int16_t tw = SystemFont->TextWidth(shown.data());
    SystemFont->SetStyle(0);
    ASSERT_LE(tw, w - TitleMargin);
    ASSERT_GT(tw, 0);
    const int left = (w - tw) / 2;

    const Ink ink = InkOf(bar, RgbWhite);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + tw - 1);
    // Centred: the space on either side of the ink differs by no more than the glyphs' side bearings.
    EXPECT_LE(std::abs(ink.left - (w - 1 - ink.right)), 4);
    EXPECT_EQ(SystemFont->textOption.font, SystemFont->regular) << "the font is left regular";
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleDrawing,
                         ::testing::Values(TitleCase{"Short", "Quindle", 200},
                                           TitleCase{"CutAtTheRight",
                                                     "A title far too wide for a window of this size", 140},
                                           TitleCase{"NarrowWindow", "WWWWWWWW", 60}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(WindowScreen, TitleNarrowerThanItsMarginShowsNothing) {
    TStdWindow* window = new TStdWindow(20, 30, 30, 80, "Wide title", 0);  // bar 20 wide: no room at all
    desktop->Add(window);
    Settle();
    EXPECT_EQ(InkOf(window->TitleBar(), RgbWhite).count, 0);
    EXPECT_EQ(InkOf(window->TitleBar(), RgbDarkGrey).count, 20 * (TitleBarHeight - 1));
}

// ---------------------------------------------------------------------------------------------------------------
// Moving the window by its title bar

struct MoveCase {
    const char* name;
    TPoint press;    // on the bar (screen)
    TPoint release;  // where the pointer lets go
    TPoint expect;   // the window's top-left afterwards; it starts at (200, 150)
};

class TitleMove : public WindowScreen, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TitleMove, TheWindowGoesWhereThePointerWent) {
    const MoveCase& c = GetParam();
    ScriptedWindow* window = new ScriptedWindow(200, 150, 160, 120, "Move", wfCorners | wfCloseBox);
    desktop->Add(window);
    Settle();

    uint32_t outlineAtWindow = 0, outlineInside = 0;
    int shapeDuring = -1;
    window->onFirstFetch = [&] {
        // The kit carries the window's outline with the pointer.
        const std::vector<uint32_t> shown = HeadlessScreenRGB(true);
        outlineAtWindow = shown[size_t(150 + 60) * 640 + 200];
        outlineInside = shown[size_t(150 + 60) * 640 + 201];
        shapeDuring = CurrentCursorShape;
        HeadlessPushMove(c.release.x, c.release.y);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    };
    HeadlessPushMove(c.press.x, c.press.y);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    Pump();

    EXPECT_EQ(window->onFirstFetch, nullptr) << "the drag never ran";
    EXPECT_EQ(outlineAtWindow, RgbWhite);
    EXPECT_NE(outlineInside, RgbWhite);
    EXPECT_EQ(shapeDuring, 1);
    EXPECT_EQ(CurrentCursorShape, csArrow);
    EXPECT_EQ(window->bounds, TRect(c.expect.x, c.expect.y, c.expect.x + 159, c.expect.y + 119));
    EXPECT_EQ(desktop->firstChild, static_cast<TAtom*>(window));
    // The old place is repainted as desktop, the new one as window.
    if (c.expect.x > 200 + 160 || c.expect.y > 150 + 120 || c.expect.x + 160 < 200 || c.expect.y + 120 < 150) {
        EXPECT_EQ(Pixel(250, 200), RgbBlack);
    }
    // Whichever of a face and a bar pixel of the new place is on the screen shows the window.
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    int probed = 0;
    for (const Probe& p : {Probe{80, 60, RgbMidGrey}, Probe{8, 12, RgbDarkGrey}}) {
        const int sx = c.expect.x + p.x, sy = c.expect.y + p.y;
        if (sx < 0 || sy < 0 || sx > 639 || sy > 479) continue;
        ++probed;
        EXPECT_EQ(Pixel(sx, sy), p.rgb) << p.x << "," << p.y;
    }
    EXPECT_GT(probed, 0);
}

INSTANTIATE_TEST_SUITE_P(Moves, TitleMove,
                         ::testing::Values(MoveCase{"Right", TPoint(260, 165), TPoint(420, 300), TPoint(360, 285)},
                                           MoveCase{"PartlyOffTheTopLeft", TPoint(260, 165), TPoint(10, 5),
                                                    TPoint(-50, -10)},
                                           MoveCase{"PartlyOffTheBottomRight", TPoint(210, 160),
                                                    TPoint(630, 470), TPoint(620, 460)}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(WindowScreen, TitleClickReleasedInPlaceIsConsumedAndChangesNothing) {
    ScriptedWindow* window = new ScriptedWindow(200, 150, 160, 120, "Still", 0);
    desktop->Add(window);
    Settle();
    ASSERT_TRUE(DamageIsEmpty());
    window->onFirstFetch = [] { HeadlessPushButton(MOUSE_LEFT_BUTTON, 0); };

    HeadlessPushMove(260, 165);
    EXPECT_EQ(Turn().type, evMouseMove);  // with the mouse-over pass
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    TEvent event;
    shell->GetEvent(event);
    ASSERT_EQ(event.type, evLeftDown);
    TTitleBar* bar = window->TitleBar();
    ASSERT_TRUE(bar->GetState(sfMouseIn));
    EXPECT_EQ(bar->HandleEvent(event), 1);
    EXPECT_EQ(window->onFirstFetch, nullptr);
    EXPECT_EQ(window->bounds, TRect(200, 150, 359, 269));
    EXPECT_TRUE(DamageIsEmpty());
}

TEST_F(WindowScreen, TitleBarIgnoresPressesWithoutTheMouse) {
    TStdWindow* window = new TStdWindow(200, 150, 160, 120, "Away", 0);
    desktop->Add(window);
    TEvent press;
    press.type = evLeftDown;
    press.where = TPoint(260, 165);
    EXPECT_EQ(window->TitleBar()->HandleEvent(press), 0);
    EXPECT_EQ(window->bounds, TRect(200, 150, 359, 269));
}

// ---------------------------------------------------------------------------------------------------------------
// Title boxes

struct BoxCase {
    const char* name;
    uint16_t style;
    int32_t command;
    uint16_t hotKey;
    const int8_t* picture;
};

class TitleBoxes : public WindowScreen, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(TitleBoxes, PictureCommandAndHotKey) {
    const BoxCase& c = GetParam();
    TStdWindow* window = new TStdWindow(100, 100, 200, 120, "Boxes", c.style);
    desktop->Add(window);
    Settle();
    TTitleBox* box = FirstChildOf<TTitleBox>(window->TitleBar());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->command, c.command);
    EXPECT_EQ(box->hotKey, c.hotKey);
    EXPECT_EQ(box->style, 0);
    EXPECT_EQ(box->caption, nullptr);
    EXPECT_EQ(box->iconX, 2);
    EXPECT_EQ(box->iconY, 2);
    EXPECT_EQ(box->options & gfGrowAll, gfGrowLeft | gfGrowRight);
    EXPECT_STREQ(box->className, "TTitleBox");

    // The picture, two pixels in from the box's corner.
    const uint32_t rgb[5] = {RgbBlack, RgbDarkGrey, RgbMidGrey, RgbLightGrey, RgbWhite};
    const TPoint o = ScreenOf(box);
    for (int y = 0; y < TitleBoxIconSize; ++y)
        for (int x = 0; x < TitleBoxIconSize; ++x)
            ASSERT_EQ(Pixel(o.x + 2 + x, o.y + 2 + y), rgb[c.picture[y * TitleBoxIconSize + x]])
                << x << "," << y;

    // A click posts the command with the window, not the box, as its object.
    box->Click();
    ASSERT_EQ(shell->pendingCount, 1);
    EXPECT_EQ(shell->pending[0].type, evCommand);
    EXPECT_EQ(shell->pending[0].command, c.command);
    EXPECT_EQ(shell->pending[0].object, static_cast<void*>(window));
    shell->pendingCount = 0;

    // The hot key reaches the box of the selected window through the unfocused-key pass.
    if (c.hotKey) {
        TEvent key;
        key.type = evKeyDown;
        key.key = c.hotKey;
        shell->Dispatch(key);
        EXPECT_EQ(key.type, 0u);
        ASSERT_EQ(shell->pendingCount, 1);
        EXPECT_EQ(shell->pending[0].command, c.command);
        EXPECT_EQ(shell->pending[0].object, static_cast<void*>(window));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TitleBoxes,
    ::testing::Values(BoxCase{"Close", wfCloseBox, cmCloseWindow, kbAltF3, CloseBoxPicture},
                      BoxCase{"Reduce", wfReduceBox, cmReduce, 0, ReduceBoxPicture},
                      BoxCase{"Enlarge", wfEnlargeBox, cmEnlarge, kbF5, EnlargeBoxPicture}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(WindowScreen, AltF3ClosesTheSelectedWindowOnly) {
    TStdWindow* lower = new TStdWindow(20, 20, 200, 120, "Lower", wfCloseBox);
    TStdWindow* upper = new TStdWindow(300, 200, 200, 120, "Upper", wfCloseBox);
    desktop->Add(lower);
    desktop->Add(upper);
    Settle();
    const int32_t before = HeadlessClock();
    HeadlessPushKey(KitKeyFromKey(kbAltF3));
    Pump();
    EXPECT_GE(HeadlessClock() - before, 10) << "the box is shown down for a tenth of a second";
    ASSERT_EQ(desktop->firstChild, static_cast<TAtom*>(lower));
    EXPECT_EQ(desktop->firstChild->next, nullptr);
    EXPECT_TRUE(lower->GetState(sfSelected));
}

TEST_F(WindowScreen, EnlargeAndReduceChangeNothingWithoutAHandler) {
    TStdWindow* window = new TStdWindow(20, 20, 200, 120, "Kept", wfCloseBox | wfEnlargeBox | wfReduceBox);
    desktop->Add(window);
    Settle();
    HeadlessPushKey(KitKeyFromKey(kbF5));
    Pump();
    EXPECT_EQ(desktop->firstChild, static_cast<TAtom*>(window));
    EXPECT_EQ(window->bounds, TRect(20, 20, 219, 139));
}

// A window whose gadgets leave Space alone must not be closed or reduced by it, and Tab must reach the
// window: the boxes are never the selected gadget of the bar, so both keys pass them by.
TEST_F(WindowScreen, SpaceAndTabDoNotWorkTheTitleBoxes) {
    TStdWindow* other = new TStdWindow(300, 300, 200, 120, "Other", 0);
    TStdWindow* window = new TStdWindow(20, 20, 200, 120, "Space", wfCloseBox | wfReduceBox);
    desktop->Add(other);
    desktop->Add(window);
    Settle();
    for (TAtom* a = window->TitleBar()->firstChild; a; a = a->next)
        EXPECT_EQ(static_cast<TTitleBox*>(a)->GetState(sfSelected), 0);

    TEvent space;
    space.type = evKeyDown;
    space.key = kbSpace;
    shell->Dispatch(space);
    EXPECT_NE(space.type, 0u) << "Space was taken";
    EXPECT_EQ(shell->pendingCount, 0) << "Space posted a command";
    HeadlessPushKey(' ');
    Pump();
    ASSERT_EQ(desktop->firstChild, static_cast<TAtom*>(other));
    ASSERT_EQ(desktop->firstChild->next, static_cast<TAtom*>(window));

    // Tab goes on to the window, which hands the selection to the next window.
    TEvent tab;
    tab.type = evKeyDown;
    tab.key = kbTab;
    shell->Dispatch(tab);
    EXPECT_EQ(tab.type, 0u);
    EXPECT_EQ(tab.object, static_cast<void*>(window));
    EXPECT_TRUE(other->GetState(sfSelected));
    EXPECT_FALSE(window->GetState(sfSelected));
}

// The title boxes are buttons: presses close together, every second of which the shell makes a double
// click, are each a click. Before, a double click was lost on them.
TEST_F(WindowScreen, QuickClicksOnATitleBoxAreEachAClick) {
    struct Case {
        const char* name;
        int32_t command;
    };
    for (const Case& c : {Case{"reduce box", cmReduce}, Case{"enlarge box", cmEnlarge}}) {
        TStdWindow* window = new TStdWindow(100, 100, 200, 120, "Quick", wfReduceBox | wfEnlargeBox);
        desktop->Add(window);
        Settle();
        TTitleBox* box = nullptr;
        for (TAtom* a = window->TitleBar()->firstChild; a; a = a->next)
            if (TTitleBox* b = dynamic_cast<TTitleBox*>(a); b && b->command == c.command) box = b;
        ASSERT_NE(box, nullptr) << c.name;
        const TPoint o = ScreenOf(box);
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        HeadlessPushMove(o.x + 7, o.y + 7);
        Pump();
        shell->commands.clear();
        for (int i = 0; i < 4; ++i) {
            HeadlessAdvanceClock(5);
            HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
            HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
            Pump();
        }
        int clicks = 0;
        for (const TEvent& e : shell->commands) clicks += e.command == c.command && e.object == window;
        EXPECT_EQ(clicks, 4) << c.name;
        delete window;
        Settle();
    }
}

TEST_F(WindowScreen, ClickingTheCloseBoxClosesTheWindow) {
    TStdWindow* window = new TStdWindow(100, 100, 200, 120, "Click", wfCloseBox);
    desktop->Add(window);
    Settle();
    TTitleBox* box = FirstChildOf<TTitleBox>(window->TitleBar());
    const TPoint o = ScreenOf(box);
    HeadlessPushMove(o.x + 7, o.y + 7);
    Pump();
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    Pump();
    EXPECT_EQ(desktop->firstChild, nullptr);
    EXPECT_EQ(Pixel(o.x + 7, o.y + 7), RgbBlack);
}

// A box's own window, destroyed, leaves the box no pointer to it: it acts on the window above it.
TEST_F(WindowScreen, ABoxWhoseWindowIsDestroyedActsOnTheWindowAboveIt) {
    TStdWindow* holder = new TStdWindow(100, 100, 200, 120, "Holder", 0);
    desktop->Add(holder);
    TStdWindow* target = new TStdWindow(320, 100, 200, 120, "Target", 0);
    desktop->Add(target);
    TTitleBox* box = new TTitleBox(0, 0, target, cmCloseWindow, 0, nullptr);
    holder->TitleBar()->Add(box);
    delete target;
    EXPECT_EQ(static_cast<TWindow*>(box->window), nullptr);
    EXPECT_EQ(box->TargetWindow(), static_cast<TWindow*>(holder));
}

TEST_F(WindowScreen, BoxWithoutItsWindowActsOnTheWindowAboveIt) {
    TStdWindow* window = new TStdWindow(100, 100, 200, 120, "Loaded", 0);
    desktop->Add(window);
    // As the loader leaves it: a default box with no window of its own.
    TTitleBox* box = new TTitleBox();
    EXPECT_EQ(box->options & ofSelectable, 0);
    window->TitleBar()->Add(box);
    EXPECT_EQ(box->window, nullptr);
    EXPECT_EQ(box->TargetWindow(), static_cast<TWindow*>(window));
    shell->pendingCount = 0;
    box->command = cmCloseWindow;
    box->Click();
    ASSERT_EQ(shell->pendingCount, 1);
    EXPECT_EQ(shell->pending[0].object, static_cast<void*>(window));

    // Outside any window there is nothing to act on.
    TTitleBox alone;
    EXPECT_EQ(alone.TargetWindow(), nullptr);
}

// A title with a hot letter is centred by what is drawn of it.

class TitleWithHotLetter : public WindowScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(TitleWithHotLetter, IsCentredByItsDrawnWidth) {
    const char* title = GetParam();
    TStdWindow* window = new TStdWindow(20, 30, 300, 80, title, 0);
    desktop->Add(window);
    Settle();
    TTitleBar* bar = window->TitleBar();
    const int w = RectWidth(bar->bounds);

    SystemFont->SetStyle(1);
    std::vector<char> shown(std::strlen(title) + 1);
    SystemFont->FitText(int16_t(w - TitleMargin), title, shown.data(), int(shown.size()));
    const int drawn = SystemFont->MnemonicTextWidth(shown.data());
    const int plain = SystemFont->TextWidth(shown.data());
    SystemFont->SetStyle(0);
    ASSERT_GT(plain - drawn, 4) << "the '&' takes room when measured plain";
    const int left = (w - drawn) / 2;

    const Ink ink = InkOf(bar, RgbWhite);
    ASSERT_LE(ink.left, ink.right);
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + drawn - 1);
    // The margins on either side differ by no more than the glyphs' side bearings.
    EXPECT_LE(std::abs(ink.left - (w - 1 - ink.right)), 4);
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleWithHotLetter, ::testing::Values("&Editor", "Save &as", "Mode&s"));

}  // namespace
