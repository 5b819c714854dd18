// Bitmaps, mappings, system icons and the mapping object, on the headless screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/stream.h"
#include "graphics/bitmaps.h"
#include "support/files.h"
#include "zone_screen.h"
#include "support/streams.h"

using namespace kavro;

namespace {

// Reads one pixel of a memory context by making it the drawing target for a moment, since GrPixel
// reads the current context. When the previous target was the screen it is put back through
// nullptr, which selects the screen, so the tests that compare GrCurrentContext() with
// GrScreenContext() still hold afterwards.
GrColor ContextPixel(GrContext* ctx, int x, int y) {
    GrContext* previous = GrCurrentContext();
    GrSetContext(ctx);
    GrColor c = GrPixel(x, y);
    GrSetContext(previous == GrScreenContext() ? nullptr : previous);
    return c;
}

// A 5 x 3 icon that uses every library colour.
const int8_t IconBytes[15] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 2, 2, 4, 0, 1};

}  // namespace

TEST_F(ZoneScreen, EmptyBitmapsHaveNoContextAndDrawNothing) {
    struct Case {
        int16_t w, h;
    };
    // A zero or negative side counts as empty, even when the other side is valid.
    for (Case c : {Case{0, 5}, Case{5, 0}, Case{0, 0}, Case{-3, 4}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        TMapping map(c.w, c.h, nullptr);
        EXPECT_EQ(map.context, nullptr);
        EXPECT_EQ(map.pixels, nullptr);
        EXPECT_EQ(ErrorCode, 0);
        // With neither context nor pixels, these calls have to return early. The rectangle copy
        // asks for 10 x 10 pixels that the bitmap does not have.
        map.Render(LibraryColors, 5);
        map.CopyToScreen(10, 10);
        map.CopyRectToScreen(0, 0, 10, 10, 3, 3);
        EXPECT_EQ(At(10, 10), Background);
        EXPECT_EQ(GrCurrentContext(), GrScreenContext());
    }
}

TEST_F(ZoneScreen, LargeBitmapGetsAContext) {
    // 256 x 256 is 65536 pixels: a 16-bit product of the sides would be 0.
    TScreenBitmap bitmap(256, 256);
    EXPECT_NE(bitmap.context, nullptr);
    TMapping map(256, 256, nullptr);
    EXPECT_NE(map.context, nullptr);
    ASSERT_NE(map.pixels, nullptr);
    // The last index is 256 * 256 - 1 = 65535, so this read shows that the pixel buffer has its
    // full length and that a map built from nullptr starts cleared.
    EXPECT_EQ(map.pixels[65535], 0);
}

TEST_F(ZoneScreen, ResizeKeepsThePictureOnlyAtTheSameSize) {
    TSysIcone icon(5, 3, IconBytes);
    GrContext* before = icon.context;
    ASSERT_NE(before, nullptr);
    icon.Resize(5, 3);
    // The same pointer means the context was kept, not freed and made again with equal contents.
    EXPECT_EQ(icon.context, before);
    // Pixel (4, 0) comes from byte 4 of the icon, whose value 4 is the index of white in
    // LibraryColors.
    EXPECT_EQ(ContextPixel(icon.context, 4, 0), LibraryColors[lcWhite]);
    EXPECT_EQ(icon.pixels[4], 4);

    // 6 x 2 differs from 5 x 3 in both sides, so context and pixel map are replaced and the 12 new
    // bytes must not show remains of the icon.
    icon.Resize(6, 2);
    EXPECT_EQ(icon.width, 6);
    EXPECT_EQ(icon.height, 2);
    ASSERT_NE(icon.context, nullptr);
    ASSERT_NE(icon.pixels, nullptr);
    // A fresh map, cleared until rendered or loaded.
    for (int i = 0; i < 12; i++) EXPECT_EQ(icon.pixels[i], 0);
}

TEST_F(ZoneScreen, SysIconeRendersLibraryColoursAndCopiesToTheScreen) {
    TSysIcone icon(5, 3, IconBytes);
    // The bytes are stored row by row: pixel (3, 1) is byte 1 * 5 + 3 = 8, which holds 1, so it
    // shows LibraryColors[1].
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++)
            EXPECT_EQ(ContextPixel(icon.context, x, y), LibraryColors[IconBytes[y * 5 + x]]) << x << "," << y;
    EXPECT_EQ(GrCurrentContext(), GrScreenContext());

    icon.CopyToScreen(100, 200);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++) EXPECT_EQ(At(100 + x, 200 + y), LibraryColors[IconBytes[y * 5 + x]]);
    // Column 105 and row 203 are the first ones past the 5 x 3 picture placed at (100, 200).
    EXPECT_EQ(At(105, 200), Background);
    EXPECT_EQ(At(100, 203), Background);

    // A part: columns 1..2 of rows 1..2 at (300, 300).
    icon.CopyRectToScreen(1, 1, 300, 300, 2, 2);
    // The arguments are source corner, target corner, then size. Source (1, 1) is byte 6 and
    // source (2, 2) is byte 12, so the 2 x 2 part ends at (301, 301).
    EXPECT_EQ(At(300, 300), LibraryColors[IconBytes[6]]);
    EXPECT_EQ(At(301, 301), LibraryColors[IconBytes[12]]);
    EXPECT_EQ(At(302, 300), Background);
    EXPECT_EQ(At(300, 302), Background);
}

TEST_F(ZoneScreen, RenderTakesEntryZeroForBytesOutsideTheTable) {
    const int8_t bytes[4] = {1, -1, 5, 127};
    TMapping map(4, 1, bytes);
    const GrColor table[2] = {9, 10};
    // Only bytes 0 and 1 index this table of two. Byte 1 gives 10, while -1 (signed), 5 and 127
    // all fall back to table[0] = 9 instead of reading outside it.
    map.Render(table, 2);
    EXPECT_EQ(ContextPixel(map.context, 0, 0), 10u);
    EXPECT_EQ(ContextPixel(map.context, 1, 0), 9u);
    EXPECT_EQ(ContextPixel(map.context, 2, 0), 9u);
    EXPECT_EQ(ContextPixel(map.context, 3, 0), 9u);
}

TEST_F(ZoneScreen, SysIconeRoundTripThroughAStream) {
    ASSERT_NE(RegisteredPrototype(TSysIcone::ClassId), nullptr) << "the graphics start registers the icons";
    const std::string path = ProgramScratch().File("icon_stream.bin");
    TSysIcone icon(5, 3, IconBytes);
    StoreInto(path, icon);
    ASSERT_EQ(ErrorCode, 0);
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Class id, child count 0, width 5, height 3 (each a 4-byte little-endian integer), then the 15 bytes.
    ASSERT_EQ(bytes.size(), 2u + 4 + 4 + 4 + 15);
    // The class id is stored low byte first, so the second byte is shifted up by 8.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, TSysIcone::ClassId);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 14),
              (std::vector<uint8_t>{0, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0}));
    // The pixels start at 2 + 4 + 4 + 4 = 14. The cast is needed because the icon's bytes are
    // signed and the file's are not.
    for (int i = 0; i < 15; i++) EXPECT_EQ(bytes[14 + i], uint8_t(IconBytes[i]));

    TStream in(path.c_str(), smRead);
    TAtom* loaded = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    TSysIcone* back = dynamic_cast<TSysIcone*>(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    // The same picture, rendered in the colours in force.
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++) {
            EXPECT_EQ(back->pixels[y * 5 + x], IconBytes[y * 5 + x]);
            EXPECT_EQ(ContextPixel(back->context, x, y), ContextPixel(icon.context, x, y)) << x << "," << y;
        }
    delete loaded;
}

TEST_F(ZoneScreen, CorruptBitmapStreamsEndInAnErrorNotACrash) {
    ASSERT_NE(RegisteredPrototype(TSysIcone::ClassId), nullptr) << "the graphics start registers the icons";
    const std::string path = ProgramScratch().File("icon_bad.bin");
    // Builds the 14 bytes that come before the pixels: class id, child count 0, width and height,
    // low byte first. The sizes are shifted as unsigned values, so a width of -5 becomes FB FF FF
    // FF.
    auto header = [](int32_t w, int32_t h) {
        std::vector<uint8_t> b = {uint8_t(TSysIcone::ClassId), uint8_t(TSysIcone::ClassId >> 8), 0, 0, 0, 0};
        for (int32_t v : {w, h})
            for (int i = 0; i < 4; i++) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> full = header(4, 4);
    std::vector<uint8_t> truncatedPixels = full;
    // The header promises 4 * 4 = 16 pixels, but only 3 follow.
    truncatedPixels.insert(truncatedPixels.end(), {1, 2, 3});
    // The last case keeps 8 bytes: the class id, the child count and half of the width.
    const Case cases[] = {
        {"negative width", header(-5, 3)},
        {"huge size", header(30000, 30000)},
        {"pixels cut short", truncatedPixels},
        {"size cut short", std::vector<uint8_t>(full.begin(), full.begin() + 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        // ErrorCode is global and would carry over from the case before, so it is cleared to let
        // each stream prove its own failure.
        ErrorCode = 0;
        TStream in(path.c_str(), smRead);
        TAtom* loaded = LoadObject(in);
        EXPECT_NE(ErrorCode, 0);
        // Whatever came back (the loader may keep a partly read object) is safe to render and destroy.
        if (TSysIcone* icon = dynamic_cast<TSysIcone*>(loaded)) icon->RenderLibraryColors();
        delete loaded;
        ErrorCode = 0;
    }
}

TEST_F(ZoneScreen, MappingObjectCoversItsBitmapAndDrawsItThroughPaint) {
    TSysIcone* picture = new TSysIcone(16, 11, nullptr);
    // A white frame on black, so a shifted copy shows.
    std::vector<int8_t> frame(16 * 11, 0);
    for (int x = 0; x < 16; x++) frame[x] = frame[10 * 16 + x] = 4;
    for (int y = 0; y < 11; y++) frame[y * 16] = frame[y * 16 + 15] = 4;
    picture->SetMapping(16, 11, frame.data());
    picture->RenderLibraryColors();

    TZone parent(0, 0, 200, 200);
    TMappingObject* object = new TMappingObject(10, 20, picture, 1);
    parent.Add(object);
    // Bounds include their last column and row: 10 + 16 - 1 = 25 and 20 + 11 - 1 = 30.
    EXPECT_EQ(object->bounds, TRect(10, 20, 25, 30));
    EXPECT_STREQ(object->className, "TMappingObject");

    parent.Paint(TRect(0, 0, 199, 199));
    // Opposite corners of the frame are white and (11, 21), just inside it, is black, so a picture
    // drawn one pixel off fails here.
    EXPECT_EQ(At(10, 20), LibraryColors[lcWhite]);
    EXPECT_EQ(At(25, 30), LibraryColors[lcWhite]);
    EXPECT_EQ(At(11, 21), LibraryColors[lcBlack]);
    EXPECT_EQ(At(26, 30), Background);
    EXPECT_EQ(At(9, 20), Background);

    // A repaint of part of it stays inside that part.
    GrClearContext(Background);
    parent.Paint(TRect(10, 20, 14, 22));
    EXPECT_EQ(At(10, 20), LibraryColors[lcWhite]);
    EXPECT_EQ(At(14, 20), LibraryColors[lcWhite]);
    // The repainted rectangle covers columns 10..14 and rows 20..22. Column 15 of the top row
    // would be white frame if the paint ran past it, and row 23 would show the left edge.
    EXPECT_EQ(At(15, 20), Background);
    EXPECT_EQ(At(10, 23), Background);
    // The object owns the picture: destroying the parent frees both (the sanitizer run checks).
}

TEST_F(ZoneScreen, MappingObjectWithoutABitmapOrOwnershipIsHarmless) {
    TScreenBitmap shared(4, 4);
    {
        // The last argument is the ownership flag. With 0 the object's destructor must leave the
        // bitmap alone, or the stack object shared would be destroyed twice.
        TMappingObject object(5, 5, &shared, 0);
        object.Paint(TRect(0, 0, 3, 3));
    }
    // Not owned: still alive and usable.
    EXPECT_NE(shared.context, nullptr);
    shared.CopyToScreen(0, 0);
    EXPECT_EQ(At(0, 0), 0u);

    TMappingObject empty;
    EXPECT_EQ(empty.bitmap, nullptr);
    empty.Locate(20, 20, 10, 10);
    empty.Paint(TRect(0, 0, 9, 9));
    // (25, 25) lies inside the 10 x 10 zone placed at (20, 20), so an object without a bitmap
    // leaves even its own area untouched.
    EXPECT_EQ(At(25, 25), Background);
    TMappingObject none(3, 4, nullptr, 1);
    // Without a bitmap the size is 0 x 0, and the inclusive end falls before the start: 3 + 0 - 1
    // = 2 and 4 + 0 - 1 = 3.
    EXPECT_EQ(none.bounds, TRect(3, 4, 2, 3));
}
