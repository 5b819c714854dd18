// Bitmaps, mappings, system icons and the zone that shows a bitmap.
#include "graphics/bitmaps.h"

#include <cstring>
#include <new>

#include "core/errors.h"
#include "core/stream.h"
#include "graphics/colors.h"

namespace kavro {

KAVRO_CLASS(TScreenBitmap);
KAVRO_CLASS(TMapping);
KAVRO_CLASS(TSysIcone);
KAVRO_CLASS(TMappingObject);

namespace {

// Largest picture a stream may ask for: a stored size beyond it is taken as corrupt rather than as a
// request for gigabytes of context and pixel map.
constexpr int32_t MaxLoadedArea = 4096 * 4096;

// The stream moves at most 65535 bytes a call.
constexpr int32_t StreamChunk = 32768;

// Goes out in pieces because the stream's count is 16-bit: 70000 bytes become 32768, 32768 and
// 4464. A count of 0 writes nothing.
void WriteBytes(TStream& stream, const int8_t* bytes, int32_t count) {
    for (int32_t done = 0; done < count; done += StreamChunk) {
        int32_t n = count - done < StreamChunk ? count - done : StreamChunk;
        stream.Write(bytes + done, uint16_t(n));
    }
}

void ReadBytes(TStream& stream, int8_t* bytes, int32_t count) {
    // The error is tested before each piece, so a failed read ends the loop and the remaining
    // bytes keep the values they had.
    for (int32_t done = 0; done < count && ErrorCode == 0; done += StreamChunk) {
        int32_t n = count - done < StreamChunk ? count - done : StreamChunk;
        stream.Read(bytes + done, uint16_t(n));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// TScreenBitmap

TScreenBitmap::TScreenBitmap() : context(nullptr), width(0), height(0) {}

TScreenBitmap::TScreenBitmap(int16_t w, int16_t h) : TScreenBitmap() { SetSize(w, h); }

// The call is qualified because a derived part is already destroyed when this runs. After a
// TMapping has released its own, context is null here and nothing is destroyed twice.
TScreenBitmap::~TScreenBitmap() { TScreenBitmap::ReleaseContext(); }

TAtom* TScreenBitmap::Build() { return new TScreenBitmap(); }

// A zero or negative side counts as an empty picture. Two 16-bit sides multiply to at most 32767 *
// 32767 = 1073676289, which fits in 32 bits.
int32_t TScreenBitmap::Area() const {
    if (width <= 0 || height <= 0) return 0;
    return int32_t(width) * int32_t(height);
}

void TScreenBitmap::CreateContext() {
    context = nullptr;
    // The size is multiplied in 32 bits: a 16-bit product would take 256 x 256 for an empty picture.
    if (Area() == 0) return;
    context = GrCreateContext(width, height, nullptr, nullptr);
}

void TScreenBitmap::ReleaseContext() {
    if (context) GrDestroyContext(context);
    context = nullptr;
}

void TScreenBitmap::SetSize(int16_t w, int16_t h) {
    // A bitmap given a size twice must not leak the first context.
    ReleaseContext();
    width = w;
    height = h;
    CreateContext();
}

// Unlike SetSize, an unchanged size returns early and keeps the context with the picture in it.
void TScreenBitmap::Resize(int16_t w, int16_t h) {
    if (w == width && h == height) return;
    ReleaseContext();
    width = w;
    height = h;
    CreateContext();
}

void TScreenBitmap::TargetBitmap() { GrSetContext(context); }

void TScreenBitmap::TargetScreen() { GrSetContext(nullptr); }

void TScreenBitmap::CopyToScreen(int16_t x, int16_t y) {
    // Without a context the kit would take the screen itself as the source.
    if (!context) return;
    // The source corners are inclusive, hence the - 1: a bitmap 16 wide is copied from columns 0
    // to 15.
    GrBitBlt(nullptr, x, y, context, 0, 0, width - 1, height - 1, GrWRITE);
}

void TScreenBitmap::CopyRectToScreen(int16_t sx, int16_t sy, int16_t x, int16_t y, int16_t w, int16_t h) {
    if (!context || w <= 0 || h <= 0) return;
    GrBitBlt(nullptr, x, y, context, sx, sy, sx + w - 1, sy + h - 1, GrWRITE);
}

void TScreenBitmap::Store(TStream& stream) {
    TAtom::Store(stream);
    WriteInt(stream, width);
    WriteInt(stream, height);
}

void TScreenBitmap::Load(TStream& stream) {
    TAtom::Load(stream);
    int16_t w = 0, h = 0;
    ReadInt(stream, w);
    ReadInt(stream, h);
    if (ErrorCode != 0) return;
    // The signs are tested separately because two negative sides would give a positive product.
    // The limit is on the area, so 32767 by 512 passes while 4097 by 4096 is refused. A refused
    // size leaves the bitmap as it was.
    if (w < 0 || h < 0 || int32_t(w) * int32_t(h) > MaxLoadedArea) {
        ErrorCode = errBadObjectStream;
        return;
    }
    Resize(w, h);
}

// ---------------------------------------------------------------------------------------------------------------
// TMapping

TMapping::TMapping() : pixels(nullptr) {}

TMapping::TMapping(int16_t w, int16_t h, const int8_t* data) : TMapping() { SetMapping(w, h, data); }

TMapping::~TMapping() { TMapping::ReleaseContext(); }

TAtom* TMapping::Build() { return new TMapping(); }

// Keeps one index byte per pixel beside the context, row after row without padding. Both are made
// for the same width and height, which Render relies on when it walks them together. An empty
// picture has neither.
void TMapping::CreateContext() {
    TScreenBitmap::CreateContext();
    pixels = nullptr;
    int32_t area = Area();
    if (area == 0) return;
    // The non-throwing form turns a lack of memory into ErrorCode and null pixels, which the other
    // methods test before touching the bytes.
    pixels = new (std::nothrow) int8_t[area];
    if (!pixels) {
        ErrorCode = errOutOfMemory;
        return;
    }
    // Defined until rendered or loaded, so that a short stream never leaves garbage to render.
    std::memset(pixels, 0, size_t(area));
}

void TMapping::ReleaseContext() {
    TScreenBitmap::ReleaseContext();
    delete[] pixels;
    pixels = nullptr;
}

void TMapping::ExtraHook() {}

// The data must hold at least w * h bytes, row by row, and must not be this mapping's own pixels,
// since SetSize frees those before the copy. Only the indices change here: the picture in the
// context follows when Render is called.
void TMapping::SetMapping(int16_t w, int16_t h, const int8_t* data) {
    SetSize(w, h);
    if (!pixels) return;
    if (data)
        std::memcpy(pixels, data, size_t(Area()));
    else
        std::memset(pixels, 0, size_t(Area()));
}

// Paints the context from the index bytes through the given colour table. It changes the kit's
// current context while it plots and puts the caller's back at the end, so it can be called in the
// middle of other drawing.
void TMapping::Render(const GrColor* colours, int16_t count) {
    if (!pixels || !context || !colours || count <= 0) return;
    GrContext* previous = GrCurrentContext();
    TargetBitmap();
    const int8_t* p = pixels;
    for (int i = 0; i < height; i++)
        for (int j = 0; j < width; j++, p++) {
            // The bytes are signed, so a stored 255 arrives as -1. With a table of 16 colours,
            // both -1 and 16 are drawn in colour 0.
            int index = *p;
            // A byte outside the table would read past it.
            if (index < 0 || index >= count) index = 0;
            GrPlot(j, i, colours[index]);
        }
    // The screen is selected by a null context, as TargetScreen does, rather than by the pointer
    // that was saved.
    if (previous == GrScreenContext())
        TargetScreen();
    else
        GrSetContext(previous);
}

void TMapping::Store(TStream& stream) {
    TScreenBitmap::Store(stream);
    // The byte count is not stored, because Load derives it from the width and height written just
    // before. A picture of no area adds nothing after its size.
    if (pixels) WriteBytes(stream, pixels, Area());
}

void TMapping::Load(TStream& stream) {
    TScreenBitmap::Load(stream);
    // The base part has set the size and so allocated the pixels by now. After an error the size
    // cannot be relied on, and no pixel bytes are read.
    if (ErrorCode != 0 || !pixels) return;
    ReadBytes(stream, pixels, Area());
}

// ---------------------------------------------------------------------------------------------------------------
// TSysIcone

TSysIcone::TSysIcone() {}

TSysIcone::TSysIcone(int16_t w, int16_t h, const int8_t* data) : TSysIcone() {
    SetMapping(w, h, data);
    RenderLibraryColors();
}

TSysIcone::~TSysIcone() {}

TAtom* TSysIcone::Build() { return new TSysIcone(); }

void TSysIcone::Load(TStream& stream) {
    TMapping::Load(stream);
    // The stream carries indices and not colours, so the context has to be painted again from the
    // library's table after each load.
    RenderLibraryColors();
}

void TSysIcone::RenderLibraryColors() { Render(LibraryColors, LibraryColorCount); }

// ---------------------------------------------------------------------------------------------------------------
// TMappingObject

TMappingObject::TMappingObject() : bitmap(nullptr), ownsBitmap(0) {}

// The zone takes the bitmap's size once, here; resizing the bitmap later does not resize the zone.
// A null bitmap gives a zone of 0 by 0.
TMappingObject::TMappingObject(int16_t x, int16_t y, TScreenBitmap* b, int16_t owns) : TMappingObject() {
    int16_t w = b ? b->width : 0;
    int16_t h = b ? b->height : 0;
    Locate(x, y, w, h);
    bitmap = b;
    ownsBitmap = owns;
}

TMappingObject::~TMappingObject() {
    // With a non-zero flag the bitmap must come from new and belong to this object alone.
    // Otherwise the caller keeps it, and it has to outlive the zone, which draws through the
    // pointer.
    if (ownsBitmap) delete bitmap;
    bitmap = nullptr;
}

TAtom* TMappingObject::Build() { return new TMappingObject(); }

void TMappingObject::Draw(const TRect&) {
    // CopyToScreen takes screen coordinates, so the zone's origin is passed rather than 0, 0.
    if (bitmap) bitmap->CopyToScreen(origin.x, origin.y);
}

// ---------------------------------------------------------------------------------------------------------------

void InitBitmaps() {}

void CloseBitmaps() {}

}  // namespace kavro
