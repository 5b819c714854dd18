/// \file
/// The scroller: a viewport on a larger world, kept in step with an optional horizontal and vertical lift.
/// When a lift moves, the pixels that stay visible are moved on the screen and only the uncovered strip is
/// repainted. The text scroller turns the viewport into a grid of character cells in the fixed font, asks
/// its own virtual operations for each line's text and colours, and keeps the lines on show in a cache.
#pragma once
#include <cstdint>

#include "core/atom.h"
#include "core/event.h"
#include "core/geometry.h"
#include "graphics/zone.h"

namespace kavro {

class TLift;

/// A world is at most this many units wide or high (the lifts' range is 16-bit). A unit is a pixel, or
/// for a text scroller whose text would pass this many pixels, a cell.
constexpr int32_t ScrollerWorldMax = 32767;

/// A view onto a world larger than itself, scrolled by its lifts.
/// When a lift moves, the pixels that stay visible are moved on the screen and only the uncovered strip is
/// repainted; a subclass draws the world in Draw from scrollX and scrollY.
class TScroller : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TScroller);

    TLink<TLift> hLift;  ///< not owned; normally a sibling; none once the lift is destroyed
    TLink<TLift> vLift;  ///< the same, for the vertical lift
    /// In units of unitX by unitY pixels.
    ///@{
    int16_t worldWidth, worldHeight;
    ///@}
    /// the world point shown at the zone's top-left corner, in units
    ///@{
    int16_t scrollX, scrollY;
    ///@}
    /// the lifts' steps, in pixels (at least one unit)
    ///@{
    int16_t stepX, stepY;
    ///@}
    /// Pixels in one unit of the world, the position and the lifts, across and down: 1, unless a text
    /// scroller's world in pixels would pass ScrollerWorldMax, when it scrolls by whole cells.
    ///@{
    int16_t unitX, unitY;
    ///@}

    /// A 100-by-100 world, no lifts.
    TScroller();
    /// Becomes the target of each lift given and hands them its world and size.
    ///@{
    TScroller(int16_t x, int16_t y, int16_t width, int16_t height, int16_t worldWidth, int16_t worldHeight,
              TLift* hLift, TLift* vLift);
    TScroller(const TRect& rect, int16_t worldWidth, int16_t worldHeight, TLift* hLift, TLift* vLift);
    ///@}
    ~TScroller() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The lifts' notifications naming this scroller: scroll to the lift's window. The wheel over the
    /// scroller moves the lift of its axis.
    int16_t HandleEvent(TEvent& event) override;
    /// A scroller with no content of its own shows its world, size and position.
    void Draw(const TRect& clip) override;
    /// Hands the world, the size and the steps to the lifts, which clamp their windows and notify.
    void Resized() override;

    /// How far one notch of the wheel scrolls, in pixels, across or down: a step of the lift's arrows.
    virtual int16_t WheelPixels(bool horizontalAxis) const;

    /// Whether the zone shows whole on the screen with nothing of it waiting to be repainted: only then do
    /// its pixels on the screen hold its picture and may be moved.
    bool ShowsWhole();

    TScroller(const TScroller&) = delete;
    TScroller& operator=(const TScroller&) = delete;

private:
    void InitScroller();
    /// Scrolls one axis to the lift's window start: moves what stays and repaints the rest.
    int16_t ScrollTo(bool horizontalAxis);
};

/// A scroller over lines of text in the fixed font, that asks for each line as it shows it.
class TTextScroller : public TScroller {
public:
    KAVRO_CLASS_MEMBERS(TTextScroller);

    int16_t lineCount;     ///< lines of the text
    int16_t columnCount;   ///< character columns
    /// One character cell, at least 1 by 1.
    ///@{
    int16_t cellWidth, cellHeight;
    ///@}
    /// \cond internal
    char** lineCache;      ///< cacheCount owned copies (malloc blocks), an entry none when its line has no text
    uint8_t** colorCache;  ///< those lines' colour bytes, an entry none when its line has none
    /// The line numbers held.
    ///@{
    int16_t cacheFirst, cacheLast;
    ///@}
    int16_t cacheCount;             ///< entries of each array
    /// \endcond

    /// An empty cache and the cell size measured; no lines.
    TTextScroller();
    /// A scroller with a 100-by-100 world, then 80 columns of 50 lines.
    ///@{
    TTextScroller(int16_t x, int16_t y, int16_t width, int16_t height, TLift* hLift, TLift* vLift);
    TTextScroller(const TRect& rect, TLift* hLift, TLift* vLift);
    ///@}
    ~TTextScroller() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The cells inside the clip rectangle, each row blanked black to the right of its text.
    void Draw(const TRect& clip) override;
    /// Three lines (or columns) a notch, as a reader of text expects.
    int16_t WheelPixels(bool horizontalAxis) const override;

    /// The text of line n (from 0), or none. It may live in a buffer that the next call overwrites: the
    /// cache takes copies. The default lines read "Default text. Line n°N".
    virtual const char* GetLine(int16_t n);
    /// The colour bytes of line n (one library colour index per character; other values keep the colour
    /// before), or none: the line is light grey.
    virtual const uint8_t* GetColors(int16_t n);

    /// The world becomes columns by lines cells and the cache is filled again. Either way the world is
    /// counted in pixels while it fits in ScrollerWorldMax of them, else in cells (the position too), so
    /// that every line of the 16-bit line numbers can be reached. A derived class whose lines differ from the
    /// default ones calls it once it is built.
    void SetSize(int16_t columns, int16_t lines, int16_t refresh);
    /// Scrolls so that the cell is in view, at the edge it was beyond; does not repaint.
    void ShowCell(int16_t column, int16_t line, int16_t refresh);
    /// Frees the cache and fills it with the lines on show, and one more.
    void RefillCache();

    TTextScroller(const TTextScroller&) = delete;
    TTextScroller& operator=(const TTextScroller&) = delete;

private:
    /// The world point at the top-left corner, in pixels.
    ///@{
    int32_t PixelX() const { return int32_t(scrollX) * unitX; }
    int32_t PixelY() const { return int32_t(scrollY) * unitY; }
    void InitTextScroller();
    void MeasureCells();
    void FreeCache();
    ///@}
};

}  // namespace kavro
