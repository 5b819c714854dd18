// Whole screens of standard windows compared with their reference pictures (tests/reference).
#include <gtest/gtest.h>

#include "stdwindow_fixture.h"
#include "support/png.h"
#include "support/reference.h"

namespace {

class StdWindowReference : public WindowScreen {
protected:
    Picture Screen() { return Picture(GrSizeX(), GrSizeY(), HeadlessScreenRGB(true)); }
};

// A selected window with its three title boxes and four corners over an unselected one with a close box,
// the pointer resting on the desktop.
TEST_F(StdWindowReference, ASelectedWindowWithEveryBoxAndCornerOverAnUnselectedOne) {
    desktop->Add(new TStdWindow(40, 40, 260, 180, "Below", wfCorners | wfCloseBox));
    desktop->Add(new TStdWindow(200, 120, 300, 200, "Standard window", wfCorners | wfCloseBox | wfEnlargeBox |
                                                                             wfReduceBox));
    Settle();
    EXPECT_TRUE(MatchesReference("stdwindow", Screen()));
}

}  // namespace
