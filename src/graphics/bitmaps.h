/// \file
/// Off-screen pictures: a bitmap owns a memory context of the kit and copies it to the screen; a mapping adds
/// a one-byte-a-pixel map rendered through a colour table; a system icon is a mapping over the five library
/// colours (how the built-in pictures are kept); a mapping object is a zone that shows a bitmap.
#pragma once
#include <cstdint>

#include "core/atom.h"
#include "kit/kit.h"
#include "graphics/zone.h"

namespace kavro {

class TStream;

/// An off-screen picture: a kit memory context of its own, copied to the screen or a zone on demand.
class TScreenBitmap : public TAtom {
public:
    KAVRO_CLASS_MEMBERS(TScreenBitmap);

    GrContext* context;  ///< the off-screen context; none for an empty size or when the kit could not make one
    int16_t width;   ///< pixels across
    int16_t height;  ///< pixels down

    TScreenBitmap();  ///< the default form, which the class register and the loader build
    TScreenBitmap(int16_t width, int16_t height);  ///< a picture of width by height pixels, cleared to 0
    ~TScreenBitmap() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The atom part, then width and height.
    void Store(TStream& stream) override;
    /// The atom part, width and height, then Resize. A negative size is refused (errBadObjectStream) and
    /// leaves the bitmap empty.
    void Load(TStream& stream) override;
    /// Destroys the context (and, in a mapping, the pixel map).
    virtual void ReleaseContext();
    /// A new context of width x height, or none when the size is empty.
    virtual void CreateContext();

    /// Stores the size and creates the context.
    void SetSize(int16_t width, int16_t height);
    /// Replaces the context when the size changes; the picture is lost. The same size keeps it.
    void Resize(int16_t width, int16_t height);
    /// Makes the bitmap (or the screen) the kit's drawing target.
    ///@{
    void TargetBitmap();
    void TargetScreen();
    ///@}
    /// Copies the whole bitmap, or a part of it, to the screen at (x, y). Nothing without a context.
    ///@{
    void CopyToScreen(int16_t x, int16_t y);
    void CopyRectToScreen(int16_t sx, int16_t sy, int16_t x, int16_t y, int16_t w, int16_t h);
    ///@}

    /// The pixel count width x height, 0 when either is not positive.
    int32_t Area() const;
};

/// An off-screen picture kept as a map of one byte a pixel, drawn through a table of colours.
class TMapping : public TScreenBitmap {
public:
    KAVRO_CLASS_MEMBERS(TMapping);

    int8_t* pixels;  ///< width x height bytes, rows from the top; each a signed index into a colour table

    TMapping();  ///< the default form, which the class register and the loader build
    /// data: width x height bytes, or null for a map of zeros.
    TMapping(int16_t width, int16_t height, const int8_t* data);
    ~TMapping() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The bitmap part, then the pixel bytes.
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// The bitmap's, then the pixel bytes are freed.
    void ReleaseContext() override;
    /// The bitmap's context, then a pixel map of width x height bytes; ErrorCode 100 when it cannot be had.
    void CreateContext() override;
    /// Does nothing here; a derived mapping may give it work.
    virtual void ExtraHook();

    /// Sets the size, then copies width x height bytes from data (zeros when data is null).
    void SetMapping(int16_t width, int16_t height, const int8_t* data);
    /// Plots every pixel into the context in colours[byte]. The table has count entries; a byte outside it
    /// takes entry 0. Nothing without a pixel map or a context.
    void Render(const GrColor* colours, int16_t count);
};

/// A small picture in the five library colours: how the toolkit's built-in icons are kept.
class TSysIcone : public TMapping {
public:
    KAVRO_CLASS_MEMBERS(TSysIcone);

    TSysIcone();  ///< the default form, which the class register and the loader build
    /// The map's bytes index the library colours 0..4; rendered at once with the colours in force.
    TSysIcone(int16_t width, int16_t height, const int8_t* data);
    ~TSysIcone() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The mapping's load, then rendered with the current library colours.
    void Load(TStream& stream) override;

    /// Renders again with the current library colours.
    void RenderLibraryColors();
};

/// A zone that shows a picture (a TScreenBitmap) at its own size.
class TMappingObject : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TMappingObject);

    TScreenBitmap* bitmap;  ///< the picture shown
    int16_t ownsBitmap;     ///< nonzero: destroyed with the object

    TMappingObject();  ///< the default form, which the class register and the loader build
    /// A zone at (x, y) the size of the bitmap.
    TMappingObject(int16_t x, int16_t y, TScreenBitmap* bitmap, int16_t owns);
    ~TMappingObject() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Copies the whole bitmap at the zone's screen origin; the clip box limits it.
    void Draw(const TRect& clip) override;
};

/// \cond internal
/// The bitmap module's start and close; nothing to do.
///@{
void InitBitmaps();
void CloseBitmaps();
///@}
/// \endcond

}  // namespace kavro
