// The performance viewer on the headless display: mid-grey columns without samples, dark-grey bars scaled
// to the largest sample on show, the oldest sample dropped for each new one, and viewers without samples.
#include <string>
#include <vector>

#include "core/stream.h"
#include "support/gadgets.h"
#include "tools/perfviewer.h"
#include "tools/tools.h"
#include "support/streams.h"

using namespace kavro;

namespace {

// The window lies at (100, 80); the viewers at (10, 10) inside it.
class PerfViewerTest : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        InitTools();  // the viewer's class is the tools module's
    }
    TPerfViewer* AddViewer(int16_t width, int16_t height) {
        TPerfViewer* viewer = new TPerfViewer(10, 10, width, height);
        window->Add(viewer);
        viewer->InvalidateAll();
        Settle();
        return viewer;
    }
    // The height of column i's bar: dark grey from the bottom, mid grey above it; -1 when the column is
    // anything else.
    int Bar(TPerfViewer* viewer, int i) {
        const TPoint o = ScreenOf(viewer);
        const int h = RectHeight(viewer->bounds);
        int bar = 0;
        while (bar < h && Pixel(o.x + i, o.y + h - 1 - bar) == LibraryRGB(lcDarkGrey)) ++bar;
        for (int y = 0; y < h - bar; ++y)
            if (Pixel(o.x + i, o.y + y) != LibraryRGB(lcMidGrey)) return -1;
        return bar;
    }
    std::vector<int> Bars(TPerfViewer* viewer) {
        std::vector<int> bars;
        for (int i = 0; i < RectWidth(viewer->bounds); ++i) bars.push_back(Bar(viewer, i));
        return bars;
    }
};

TEST_F(PerfViewerTest, NewViewerHasNoSamplesAndIsMidGrey) {
    TPerfViewer* viewer = AddViewer(100, 40);
    EXPECT_EQ(viewer->sampleCount, 100);
    ASSERT_NE(viewer->samples, nullptr);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(viewer->samples[i], NoSample);
    EXPECT_EQ(viewer->maxSample, 0);
    EXPECT_EQ(Bars(viewer), std::vector<int>(100, 0));
}

TEST_F(PerfViewerTest, TwoSamplesGiveAHalfAndAFullBarAtTheRight) {
    TPerfViewer* viewer = AddViewer(60, 50);
    viewer->AddSample(10);
    viewer->AddSample(5);
    Settle();
    EXPECT_EQ(viewer->maxSample, 10);
    std::vector<int> expected(60, 0);
    expected[58] = 50;
    expected[59] = 25;
    EXPECT_EQ(Bars(viewer), expected);
}

TEST_F(PerfViewerTest, BarsAtNothingHalfAndFullHaveExactlyTheirHeight) {
    struct Case {
        const char* name;
        std::vector<int32_t> samples;  // added in order
        std::vector<int> bars;         // the last columns' bars, oldest first
        int32_t max;
    };
    const Case cases[] = {
        {"nothing, half and full", {0, 5, 10}, {0, 20, 40}, 10},
        {"full alone: its top pixel too", {7}, {40}, 7},
        {"all zero: mid grey from top to bottom", {0, 0, 0}, {0, 0, 0}, 0},
        {"negative ones are like missing ones", {-5, 4, -1, 2}, {0, 40, 0, 20}, 4},
        {"a third, truncated", {1, 3}, {13, 40}, 3},
    };
    for (const Case& c : cases) {
        TPerfViewer* viewer = AddViewer(20, 40);
        for (int32_t s : c.samples) viewer->AddSample(s);
        Settle();
        EXPECT_EQ(viewer->maxSample, c.max) << c.name;
        const std::vector<int> bars = Bars(viewer);
        EXPECT_EQ(std::vector<int>(bars.end() - long(c.bars.size()), bars.end()), c.bars) << c.name;
        EXPECT_EQ(std::vector<int>(bars.begin(), bars.end() - long(c.bars.size())),
                  std::vector<int>(20 - c.bars.size(), 0))
            << c.name;
        delete viewer;
        Settle();
    }
}

TEST_F(PerfViewerTest, OldestSampleIsDroppedAndTheRestRescaled) {
    TPerfViewer* viewer = AddViewer(4, 40);
    for (int32_t s : {40, 10, 20, 30}) viewer->AddSample(s);
    Settle();
    EXPECT_EQ(std::vector<int32_t>(viewer->samples, viewer->samples + 4), std::vector<int32_t>({40, 10, 20, 30}));
    EXPECT_EQ(Bars(viewer), std::vector<int>({40, 10, 20, 30}));
    // The largest leaves on the left: the others fill the height by the new largest.
    viewer->AddSample(5);
    Settle();
    EXPECT_EQ(std::vector<int32_t>(viewer->samples, viewer->samples + 4), std::vector<int32_t>({10, 20, 30, 5}));
    EXPECT_EQ(viewer->maxSample, 30);
    EXPECT_EQ(Bars(viewer), std::vector<int>({13, 26, 40, 6}));
}

TEST_F(PerfViewerTest, ViewerWithoutSamplesTakesNoneAndStaysMidGrey) {
    // The registered prototype's form, and one read back from a stream: neither has samples.
    TPerfViewer* plain = new TPerfViewer();
    plain->Locate(10, 10, 30, 20);
    window->Add(plain);
    plain->AddSample(5);
    plain->InvalidateAll();
    Settle();
    EXPECT_EQ(plain->sampleCount, 0);
    EXPECT_EQ(plain->samples, nullptr);
    EXPECT_EQ(plain->maxSample, 0);
    EXPECT_EQ(Bars(plain), std::vector<int>(30, 0));

    const std::string path = ProgramScratch().File("perfviewer_stored.stream");
    TPerfViewer stored(0, 0, 30, 20);
    stored.AddSample(3);
    StoreInto(path, stored);
    ASSERT_EQ(ErrorCode, 0);
    TStream in(path.c_str(), smRead);
    TAtom* loaded = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    TPerfViewer* viewer = dynamic_cast<TPerfViewer*>(loaded);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->bounds, TRect(0, 0, 29, 19));
    EXPECT_EQ(viewer->sampleCount, 0);
    viewer->AddSample(7);
    EXPECT_EQ(viewer->maxSample, 0);
    delete loaded;
    std::remove(path.c_str());
    // A viewer of no width has no samples either.
    TPerfViewer empty(0, 0, 0, 10);
    EXPECT_EQ(empty.sampleCount, 0);
    empty.AddSample(1);
}

TEST(PerfViewerModule, ToolsModuleRegistersTheViewerAtItsId) {
    StartGadgets();
    InitTools();
    EXPECT_EQ(TPerfViewer::ClassId, 0x23);
    ASSERT_NE(RegisteredPrototype(0x23), nullptr);
    TAtom* built = RegisteredPrototype(0x23)->Build();
    EXPECT_NE(dynamic_cast<TPerfViewer*>(built), nullptr);
    EXPECT_EQ(built->classId, 0x23);
    EXPECT_STREQ(built->className, "TPerfViewer");
    delete built;
}

}  // namespace
