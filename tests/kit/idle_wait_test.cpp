// A poll that finds no input waits 10 ms, or as long as the program's idle hook says it may, not at all when
// work is due now; a blocking read keeps its 10 ms steps. Checked with a device that notes every wait it is
// asked for and every picture it is shown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "kit_fixture.h"

using namespace kavro;

namespace {

class NotingDevice : public KitDevice {
public:
    std::vector<int>* waits = nullptr;
    int presents = 0;
    int keyAfter = -1;  // queues a key on this poll (counting from 0), so that a blocking read ends
    const char* Name() const override { return "noting"; }
    bool Open(int, int, std::string*) override { return true; }
    bool Resize(int, int) override { return true; }
    void Close() override {}
    void Present(int, int, const KitBoxList&) override { ++presents; }
    void Poll(int waitMs) override {
        waits->push_back(waitMs);
        if (int(waits->size()) - 1 == keyAfter) KitQueueKey('a', 0);
    }
    void Wait(int32_t) override {}
    uint16_t ShiftFlags() override { return 0; }
    int32_t Clock() const override { return 0; }
};

int32_t hookAnswer = 0;
int32_t Hook() { return hookAnswer; }

class KitIdleWait : public KitScreen {
protected:
    std::vector<int> waits;
    NotingDevice* device = nullptr;
    void SetUp() override {
        KitScreen::SetUp();
        auto noting = std::make_unique<NotingDevice>();
        noting->waits = &waits;
        device = noting.get();
        Kit().device = std::move(noting);
    }
    void TearDown() override {
        GrSetIdleHook(nullptr);
        KitScreen::TearDown();
    }
    int PollOnce() {
        waits.clear();
        MouseEvent ev;
        MouseGetEvent(MOUSE_ALL | MOUSE_POLL, &ev);
        return waits.empty() ? -1 : waits.back();
    }
};

TEST_F(KitIdleWait, APollWaitsAsLongAsTheHookSays) {
    EXPECT_EQ(PollOnce(), 10) << "no hook: the 10 ms wait";
    GrSetIdleHook(Hook);
    const struct {
        int32_t hundredths;
        int ms;
    } cases[] = {{-40, 10}, {-1, 10}, {0, 0},      {1, 10},          {2, 20},
                 {37, 370}, {99, 990}, {100, 1000}, {5000, 50000}, {INT32_MAX, INT32_MAX / 10 * 10}};
    for (const auto& c : cases) {
        hookAnswer = c.hundredths;
        EXPECT_EQ(GrIdleWaitMs(), c.ms) << c.hundredths;
        EXPECT_EQ(PollOnce(), c.ms) << c.hundredths;
        EXPECT_EQ(waits.size(), 1u) << "one wait a poll";
    }
}

// Work due now (damage to paint) is done first: the poll does not wait, and the picture drawn so far is not
// shown; it is shown before the poll that waits, once the work is done.
TEST_F(KitIdleWait, WorkDueNowIsNeitherWaitedForNorShownHalfDone) {
    GrSetIdleHook(Hook);
    PollOnce();
    GrFilledBox(0, 0, 9, 9, 7);
    device->presents = 0;
    hookAnswer = 0;
    EXPECT_EQ(PollOnce(), 0);
    EXPECT_EQ(device->presents, 0);
    hookAnswer = 30;
    EXPECT_EQ(PollOnce(), 300);
    EXPECT_EQ(device->presents, 1);
}

// A loop that keeps polling while work is due and does not do it (a drag's own loop, with damage waiting for
// the main loop) is spared the wait a few times only, then gets the short wait and the picture is shown; an
// event handed out starts the count again.
TEST_F(KitIdleWait, WorkDueNowThatIsNotDoneDoesNotSpin) {
    GrSetIdleHook(Hook);
    hookAnswer = 0;
    std::vector<int> asked;
    for (int i = 0; i < 6; ++i) {
        if (i == 4) GrFilledBox(0, 0, 9, 9, 7);
        device->presents = 0;
        asked.push_back(PollOnce());
        if (i == 4) {
            EXPECT_EQ(device->presents, 1) << "shown before the short wait";
        }
    }
    EXPECT_EQ(asked, (std::vector<int>{0, 0, 0, 10, 10, 10}));
    KitQueueKey('d', 0);
    MouseEvent ev;
    ASSERT_TRUE(MouseGetEvent(MOUSE_ALL | MOUSE_POLL, &ev));
    EXPECT_EQ(PollOnce(), 0);
}

TEST_F(KitIdleWait, ABlockingReadKeepsItsShortStepsAndAnEventQueuedNeedsNoWait) {
    GrSetIdleHook(Hook);
    hookAnswer = 80;
    device->keyAfter = 2;
    waits.clear();
    MouseEvent ev;
    ASSERT_TRUE(MouseGetEvent(MOUSE_EVENTS, &ev));  // every kind of event, without MOUSE_POLL
    EXPECT_EQ(ev.key, 'a');
    EXPECT_EQ(waits, (std::vector<int>{10, 10, 10}));
    // With input queued, the poll hands it out without waiting at all.
    KitQueueKey('b', 0);
    waits.clear();
    ASSERT_TRUE(MouseGetEvent(MOUSE_ALL | MOUSE_POLL, &ev));
    EXPECT_EQ(ev.key, 'b');
    EXPECT_TRUE(waits.empty());
}

}  // namespace
