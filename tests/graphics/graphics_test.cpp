#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/object.h"
#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"
#include "graphics/graphics.h"
#include "graphics_fixture.h"
#include "mechanism/screenzone.h"
#include "graphics/zone.h"

using namespace kavro;

using graphics_test::GraphicsEnv;

namespace {

// The graphics start on the headless device, with the register open and TAtom and TObject in it as the
// mechanism module leaves them.
class GraphicsStart : public GraphicsEnv {
protected:
    bool started = false;
    std::string systemDir;
    void SetUp() override {
        GraphicsEnv::SetUp();
        // A system directory of the test's own: the register writes its log there.
        systemDir = File("system");
        CopySystemFolder(systemDir);
        UsePath(systemDir);
        RegisterOpen();
        RegisterClass(new TAtom, TAtom::ClassId);
        RegisterClass(new TObject, TObject::ClassId);
    }
    void Start() {
        InitGraphics();
        started = true;
    }
    void TearDown() override {
        if (started) CloseGraphics();
        RegisterClose();
        GraphicsEnv::TearDown();
    }
};

}  // namespace

TEST_F(GraphicsStart, DefaultModeTracesResolutionAndScreenRect) {
    Start();
    EXPECT_EQ(ScreenRect, TRect(0, 0, 639, 479));
    EXPECT_EQ(GrNumColors(), 16);
    const std::string trace = TraceText();
    const size_t grmode = trace.find("  GRMODE...    Resolution X   = 640\n               Resolution Y   = 480\n");
    const size_t colors = trace.find("  COLORS...    ColorMode      = 0 ->  16 colors\n");
    const size_t done = trace.find("  GRAPHICS...  Initialized.\n");
    ASSERT_NE(grmode, std::string::npos) << trace;
    ASSERT_NE(colors, std::string::npos) << trace;
    ASSERT_NE(done, std::string::npos) << trace;
    EXPECT_LT(grmode, colors);
    EXPECT_LT(colors, done);
    // Fonts and the mouse are up.
    ASSERT_NE(SystemFont, nullptr);
    EXPECT_NE(SystemFont->regular, nullptr);
    EXPECT_NE(FixedFont, nullptr);
    EXPECT_EQ(MouseGetCursor(), Cursors[csArrow]);
    EXPECT_TRUE(MouseCursorIsDisplayed());

    CloseGraphics();
    started = false;
    EXPECT_EQ(GrCurrentMode(), GrModeText);
    EXPECT_EQ(SystemFont, nullptr);
    EXPECT_EQ(ColorMapper, nullptr);
    for (GrCursor* c : Cursors) EXPECT_EQ(c, nullptr);
    const std::string after = TraceText();
    EXPECT_NE(after.find("  GRAPHICS...  Closed.\n"), std::string::npos);
}

TEST_F(GraphicsStart, TheWindowIsTitledWithTheShortName) {
    const char* saved = ShortVersion;
    ShortVersion = "Quindle";
    GrSetWindowTitle("before");
    Start();
    EXPECT_STREQ(GrWindowTitle(), "Quindle");
    ShortVersion = saved;
    GrSetWindowTitle(nullptr);
}

TEST_F(GraphicsStart, ModeComesFromTheSetup) {
    struct Case {
        int16_t width, height;
        int32_t colours;
        int mode;
    };
    // The count is read by its low 16 bits: 0x10010 is 16 colours, 0x10100 is 256.
    const Case cases[] = {{800, 600, 256, 1},      {320, 200, 16777216, 2}, {1024, 768, 65536, 2},
                          {640, 480, 0x10010, 0}, {640, 400, 0x10100, 1}};
    for (const Case& c : cases) {
        ::Setup.screenWidth = c.width;
        ::Setup.screenHeight = c.height;
        ::Setup.colourCount = c.colours;
        Start();
        EXPECT_EQ(ScreenRect, TRect(0, 0, c.width - 1, c.height - 1));
        EXPECT_EQ(ColorMode, c.mode);
        const std::string line = "Resolution X   = " + std::to_string(c.width) +
                                 "\n               Resolution Y   = " + std::to_string(c.height) + "\n";
        EXPECT_NE(TraceText().find(line), std::string::npos) << TraceText();
        CloseGraphics();
        started = false;
        RegisterClose();
        RegisterOpen();
    }
}

// KAVRO_MODE over a kavro.cfg of another mode: the screen takes the named size and colours, the file stays.
TEST_F(GraphicsStart, ModeComesFromKavroModeOverTheFile) {
    struct Case {
        const char* value;
        int16_t width, height;
        long colours;  // as the kit counts them
    };
    const Case cases[] = {{"640x480x16", 640, 480, 16}, {"800x600x256", 800, 600, 256},
                          {"1024x768x16M", 1024, 768, 1L << 24}, {"1280x1024x64K", 1280, 1024, 1L << 24}};
    TSetup stored;
    SetupDefaults(stored);
    stored.screenWidth = 320;
    stored.screenHeight = 200;
    stored.colourCount = 256;
    uint8_t bytes[SetupFileSize];
    EncodeSetup(stored, bytes);
    const std::string file(reinterpret_cast<const char*>(bytes), sizeof bytes);
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFile(systemDir + "/kavro.cfg", file));
        setenv("KAVRO_MODE", c.value, 1);
        ReadSetup();
        unsetenv("KAVRO_MODE");
        Start();
        EXPECT_EQ(ScreenRect, TRect(0, 0, c.width - 1, c.height - 1)) << c.value;
        EXPECT_EQ(GrSizeX(), c.width) << c.value;
        EXPECT_EQ(GrSizeY(), c.height) << c.value;
        EXPECT_EQ(GrNumColors(), c.colours) << c.value;
        EXPECT_EQ(ReadFile(systemDir + "/kavro.cfg"), file);
        CloseGraphics();
        started = false;
        RegisterClose();
        RegisterOpen();
    }
}

// The module's classes of this layer and below keep their fixed ids; the desktop's, the window's and the
// shell's ids (0004, 0005, 000A) stay free in a program that does not link them.
TEST_F(GraphicsStart, RegistersItsClassesAtTheirIds) {
    Start();
    const std::pair<uint16_t, const char*> expected[] = {
        {TScreenZone::ClassId, "TScreenZone"},     {TZone::ClassId, "TZone"},
        {TScreenBitmap::ClassId, "TScreenBitmap"}, {TMapping::ClassId, "TMapping"},
        {TSysIcone::ClassId, "TSysIcone"},         {TMappingObject::ClassId, "TMappingObject"},
    };
    const uint16_t ids[] = {2, 3, 6, 7, 8, 9};
    ASSERT_EQ(RegisterCount, 8);
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        EXPECT_EQ(expected[i].first, ids[i]) << expected[i].second;
        ASSERT_NE(RegisteredPrototype(ids[i]), nullptr);
        EXPECT_STREQ(RegisteredPrototype(ids[i])->className, expected[i].second);
    }
    for (uint16_t free : {4, 5, 10}) EXPECT_EQ(RegisteredPrototype(free), nullptr) << free;
    RegisterClose();  // the log is complete once closed
    const std::string log = ReadFile(systemDir + "/register.log");
    RegisterOpen();   // for the tear-down
    EXPECT_NE(log.find("0002 - TScreenZone\n0003 - TZone\n0006 - TScreenBitmap\n0007 - TMapping\n0008 - TSysIcone\n"
                       "0009 - TMappingObject\n"),
              std::string::npos)
        << log;
}

TEST_F(GraphicsStart, SevenCursorsWithTheirSizesAndHotSpots) {
    Start();
    const int table[GraphicsCursorCount][4] = {
        {12, 16, 1, 1}, {16, 17, 8, 8}, {12, 20, 6, 10}, {12, 20, 6, 10}, {15, 15, 7, 7}, {26, 26, 13, 13}, {7, 16, 3, 8},
    };
    for (int16_t i = 0; i < GraphicsCursorCount; ++i) {
        ASSERT_NE(Cursors[i], nullptr) << i;
        EXPECT_EQ(Cursors[i]->width, table[i][0]) << i;
        EXPECT_EQ(Cursors[i]->height, table[i][1]) << i;
        EXPECT_EQ(Cursors[i]->hotX, table[i][2]) << i;
        EXPECT_EQ(Cursors[i]->hotY, table[i][3]) << i;
        const TCursorPicture& p = CursorPicture(i);
        const std::vector<uint8_t> bytes(p.pixels, p.pixels + p.width * p.height);
        EXPECT_LE(*std::max_element(bytes.begin(), bytes.end()), 5) << i;
        EXPECT_GT(std::count(bytes.begin(), bytes.end(), 1), 0) << "shape " << i << " has a black outline";
    }
    // The arrow: black outline, light grey and white body, its tip on the hot spot.
    const TCursorPicture& arrow = CursorPicture(csArrow);
    const std::vector<uint8_t> a(arrow.pixels, arrow.pixels + arrow.width * arrow.height);
    EXPECT_EQ(std::set<uint8_t>(a.begin(), a.end()), (std::set<uint8_t>{0, 1, 4, 5}));
    EXPECT_NE(a[1 * 12 + 1], 0);
    EXPECT_EQ(a[0 * 12 + 0], 0);
    // The two diagonals are mirrors of each other.
    const TCursorPicture& d1 = CursorPicture(csSizeNWSE);
    const TCursorPicture& d2 = CursorPicture(csSizeNESW);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(d1.pixels[y * 12 + x], d2.pixels[y * 12 + 11 - x]);
    // Every cursor but the arrow has something on its hot spot or right next to it (the arrow's tip is drawn).
    for (int16_t i = 1; i < GraphicsCursorCount; ++i) {
        const TCursorPicture& p = CursorPicture(i);
        int near = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) near += p.pixels[(p.hotY + dy) * p.width + p.hotX + dx] != 0;
        EXPECT_GT(near, 0) << "shape " << i;
    }
}

TEST_F(GraphicsStart, ScreenShowsTheArrowOverTheBlackScreen) {
    Start();
    GrClearContext(LibraryColors[lcBlack]);
    MouseWarp(100, 100);
    const std::vector<uint32_t> plain = HeadlessScreenRGB(false);
    const std::vector<uint32_t> shown = HeadlessScreenRGB(true);
    ASSERT_EQ(plain.size(), 640u * 480u);
    EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](uint32_t p) { return p == 0; }));
    // The arrow's white body appears just below and right of the pointer, nowhere far from it.
    std::set<uint32_t> colours;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint32_t p = shown[static_cast<size_t>(y * 640 + x)];
            if (p == 0) continue;
            EXPECT_TRUE(x >= 99 && x < 111 && y >= 99 && y < 115) << x << "," << y;
            colours.insert(p);
        }
    EXPECT_EQ(colours, (std::set<uint32_t>{0xFFFFFF, 0xC8C8C8}));
}

// Each shape shown as the mouse cursor: its picture through the library colours, placed so that the hot spot is
// on the pointer, with the screen showing through the transparent pixels.
TEST_F(GraphicsStart, EachCursorIsShownWithItsHotSpotOnThePointer) {
    Start();
    const int px = 200, py = 150;
    uint32_t library[5];
    for (int i = 0; i < 5; ++i) library[i] = LibraryRGB(i);
    GrClearContext(LibraryColors[lcMidGrey]);
    const uint32_t face = library[2];
    MouseWarp(px, py);
    for (int16_t n = 0; n < GraphicsCursorCount; ++n) {
        MouseSetCursor(Cursors[n]);
        const std::vector<uint32_t> shown = HeadlessScreenRGB(true);
        const TCursorPicture& p = CursorPicture(n);
        int drawn = 0, mismatches = 0;
        for (int y = -2; y < p.height + 2; ++y)
            for (int x = -2; x < p.width + 2; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < p.width && y < p.height;
                const uint8_t v = inside ? p.pixels[y * p.width + x] : 0;
                const uint32_t want = v == 0 ? face : library[std::min<int>(v, 5) - 1];
                const int sx = px - p.hotX + x, sy = py - p.hotY + y;
                mismatches += shown[static_cast<size_t>(sy) * 640 + sx] != want;
                drawn += v != 0;
            }
        EXPECT_EQ(mismatches, 0) << "shape " << n;
        EXPECT_GT(drawn, 0) << "shape " << n;
    }
    // The arrow points with its tip: the pixel on the pointer is its black outline, the one above-left is not.
    MouseSetCursor(Cursors[csArrow]);
    const std::vector<uint32_t> shown = HeadlessScreenRGB(true);
    EXPECT_EQ(shown[static_cast<size_t>(py) * 640 + px], library[0]);
    EXPECT_EQ(shown[static_cast<size_t>(py - 1) * 640 + px - 1], face);
}

TEST(GraphicsMessages, MouseDriverMessageAndOtherCodes) {
    char buffer[ErrorMessageSize] = "untouched";
    ErrorCode = errNoMouse;
    EXPECT_EQ(GraphicsErrorMessages(buffer), 1);
    EXPECT_STREQ(buffer, "Mouse driver not found");
    std::snprintf(buffer, sizeof buffer, "untouched");
    for (int16_t code : {int16_t{0}, int16_t{110}, int16_t{1999}, int16_t{2002}}) {
        ErrorCode = code;
        EXPECT_EQ(GraphicsErrorMessages(buffer), 0) << code;
        EXPECT_STREQ(buffer, "untouched");
    }
    ErrorCode = 0;
}

TEST_F(GraphicsStart, MessagesComeThroughTheErrorModule) {
    Start();
    ErrorCode = errNoMouse;
    char buffer[ErrorMessageSize] = "";
    GetErrorMessage(buffer);
    EXPECT_STREQ(buffer, "Mouse driver not found");
    ErrorCode = 0;
}

namespace {
void ReportModeAtExit() { std::fprintf(stderr, "mode at exit %d\n", GrCurrentMode()); }
}  // namespace

TEST_F(GraphicsStart, FatalErrorGivesTheScreenBackBeforeItPrints) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start();
            std::atexit(ReportModeAtExit);
            ErrorCode = errNoMouse;
            FatalError();
        },
        ::testing::ExitedWithCode(1), "mode at exit 0");
}

TEST_F(GraphicsStart, WithoutAMouseTheStartEndsWithTheFatalErrorBlock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string out = systemDir + "/console.txt";
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::exit(7);
            HeadlessSetMouseDetected(0);
            Start();
            std::exit(0);  // the start went on without a mouse
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadFile(out), "#### FATAL ERROR\n#### Mouse driver not found\n\n");
    // It ended after the mode was set and before the mouse layer and the fonts came up.
    const std::string trace = TraceText();
    EXPECT_NE(trace.find("  GRMODE...    Resolution X   = 640\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("  GRAPHICS...  Initialized.\n"), std::string::npos) << trace;
    HeadlessSetMouseDetected(1);
}

namespace {
// A face of the library's drawing, drawn in the top-left 200 by 100 pixels: boxes in the five colours, a
// raised and a sunken bevel, plain, engraved and mnemonic text in both fonts, and the cursor on top.
class SceneZone : public TZone {
public:
    SceneZone() : TZone(0, 0, 200, 100) {}
    void Draw(const TRect&) override {
        for (int16_t i = 0; i < 5; ++i) {
            SetColour(i);
            FilledBox(int16_t(i * 40), 0, int16_t(i * 40 + 39), 99);
        }
        Bevel(0, 4, 4, 60, 30);
        Bevel(1, 70, 4, 130, 30);
        SetColour(lcWhite);
        DrawText(6, 34, "Quindle", SystemFont);
        SetColour(lcBlack);
        DrawMnemonicText(86, 34, "&Quit", SystemFont);
        DrawText(44, 60, "COUR 0123", FixedFont);
        SystemFont->SetEngraved(1);
        DrawText(120, 60, "Off", SystemFont);
        SystemFont->SetEngraved(0);
    }
};
}  // namespace

// The same scene in the 16-colour, 256-colour and true-colour modes shows the same pixels, in the library's
// greys only: colours, fonts and every cursor look alike whatever the set-up asks for.
TEST_F(GraphicsStart, ColoursFontsAndCursorsLookAlikeInEveryMode) {
    struct Case {
        int16_t width, height;
        int32_t colours;
    };
    const Case cases[] = {{640, 480, 16}, {800, 600, 256}, {1024, 768, 16777216}};
    std::vector<std::vector<uint32_t>> first;  // per cursor shape, the scene of the first mode
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        ::Setup.screenWidth = c.width;
        ::Setup.screenHeight = c.height;
        ::Setup.colourCount = c.colours;
        Start();
        ASSERT_EQ(GrSizeX(), c.width);
        SceneZone scene;
        scene.Paint(TRect(0, 0, 199, 99));
        for (int16_t n = 0; n < GraphicsCursorCount; ++n) {
            MouseSetCursor(Cursors[n]);
            MouseWarp(100, 50);
            const std::vector<uint32_t> shown = HeadlessScreenRGB(true);
            std::vector<uint32_t> part;
            std::set<uint32_t> colours;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) {
                    part.push_back(shown[size_t(y) * size_t(c.width) + size_t(x)]);
                    colours.insert(part.back());
                }
            EXPECT_EQ(colours, (std::set<uint32_t>(LibraryGreys, LibraryGreys + 5))) << "shape " << n;
            if (first.size() < size_t(GraphicsCursorCount)) {
                first.push_back(part);
            } else {
                size_t differ = 0;
                for (size_t i = 0; i < part.size(); ++i) differ += part[i] != first[size_t(n)][i];
                EXPECT_EQ(differ, 0u) << "shape " << n;
            }
        }
        CloseGraphics();
        started = false;
        RegisterClose();
        RegisterOpen();
    }
}
