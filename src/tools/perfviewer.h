/// \file
/// The performance viewer: a scrolling bar graph of a stream of measurements. Each new sample moves the
/// graph one pixel to the left and becomes the rightmost column's dark-grey bar, scaled so that the largest
/// sample on show fills the height; columns without a sample stay mid grey.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "graphics/zone.h"

namespace kavro {

/// Marks a column that has no sample yet.
constexpr int32_t NoSample = -1;

/// A bar graph that scrolls to the left as measurements come, one bar a sample.
class TPerfViewer : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TPerfViewer);

    int32_t* samples;     ///< sampleCount values, oldest first (malloc block, owned); none in a default viewer
    int32_t maxSample;    ///< the largest sample, never below 0
    int16_t sampleCount;  ///< the zone's width when it was built

    /// No samples (the form the class register and the loader use): it shows mid grey and takes none.
    TPerfViewer();
    /// One sample a column, none yet.
    ///@{
    TPerfViewer(int16_t x, int16_t y, int16_t width, int16_t height);
    explicit TPerfViewer(const TRect& rect);
    ///@}
    ~TPerfViewer() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// One column a sample, a dark-grey bar scaled to the largest, for the columns the clip meets.
    void Draw(const TRect& clip) override;

    /// Drops the oldest sample, adds value as the newest, rescales and repaints the graph.
    void AddSample(int32_t value);

    TPerfViewer(const TPerfViewer&) = delete;
    TPerfViewer& operator=(const TPerfViewer&) = delete;

private:
    void InitViewer();
    void MakeSamples();
};

}  // namespace kavro
