// Buttons as the user meets them: hot letters in either case, and the figures of a held button's repeat.
#include <ostream>
#include <vector>

#include "support/gadgets.h"
#include "gadgets/button.h"

using namespace kavro;

namespace {

const int32_t cmHot = 4712;

class ButtonFidelity : public GadgetTest {};

struct CaseKey {
    const char* what;
    const char* caption;  // null: a plain TButton with the given hot key
    uint16_t hotKey;
    uint16_t style;
    int key;
    int clicks;
};

void PrintTo(const CaseKey& c, std::ostream* os) { *os << c.what; }

class HotLetterCase : public ButtonFidelity, public testing::WithParamInterface<CaseKey> {};

TEST_P(HotLetterCase, AnyCaseComparesBothSidesInOneCase) {
    const CaseKey& c = GetParam();
    TButton* b = c.caption ? new TStdButton(20, 20, 120, 23, cmHot, c.hotKey, c.style, c.caption, nullptr)
                           : new TButton(20, 20, 120, 23, cmHot, c.hotKey, c.style);
    window->Add(b);
    // Another gadget holds the focus: the hot key works all the same.
    auto* other = new TZone(20, 100, 50, 20);
    other->options |= ofSelectable;
    window->Add(other);
    Settle();
    ASSERT_FALSE(b->GetState(sfSelected));
    Key(c.key);
    EXPECT_EQ(shell->Count(cmHot), c.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotLetterCase,
    testing::Values(CaseKey{"lower hot letter, any case, lower key", "&jany", 0, bsAnyCase, 'j', 1},
                    CaseKey{"lower hot letter, any case, upper key", "&jany", 0, bsAnyCase, 'J', 1},
                    CaseKey{"upper hot letter, any case, lower key", "&Jany", 0, bsAnyCase, 'j', 1},
                    CaseKey{"upper hot letter, any case, upper key", "&Jany", 0, bsAnyCase, 'J', 1},
                    CaseKey{"lower hot letter, exact case, same key", "&jany", 0, 0, 'j', 1},
                    CaseKey{"lower hot letter, exact case, other case", "&jany", 0, 0, 'J', 0},
                    CaseKey{"lower hot letter, any case, other letter", "&jany", 0, bsAnyCase, 'k', 0},
                    CaseKey{"lower hot key of a plain button, any case", nullptr, 'q', bsAnyCase, 'Q', 1},
                    CaseKey{"a non-letter hot key is left as it is", nullptr, '[', bsAnyCase, '{', 0}));

// Hundredths after the press at which a held button clicks, over the first half second, and the clicks
// that the release adds.
struct CaseRepeat {
    uint16_t style;
    std::vector<int> clicksAt;
    int atRelease;
};

void PrintTo(const CaseRepeat& c, std::ostream* os) { *os << "style " << c.style; }

class RepeatFigures : public ButtonFidelity, public testing::WithParamInterface<CaseRepeat> {};

TEST_P(RepeatFigures, AfterThirtyHundredthsThenEveryFour) {
    const CaseRepeat& c = GetParam();
    window->Add(new TButton(20, 20, 80, 23, cmHot, 0, c.style));
    Settle();
    MoveTo(150, 110);
    LeftDown();
    std::vector<int> at;
    for (int i = 0; i < shell->Count(cmHot); ++i) at.push_back(0);
    for (int t = 1; t <= 50; ++t) {
        const int before = shell->Count(cmHot);
        RunClock(1);
        for (int i = before; i < shell->Count(cmHot); ++i) at.push_back(t);
    }
    EXPECT_EQ(at, c.clicksAt);
    const int held = shell->Count(cmHot);
    LeftUp();
    RunClock(20);
    EXPECT_EQ(shell->Count(cmHot) - held, c.atRelease);
}

INSTANTIATE_TEST_SUITE_P(Styles, RepeatFigures,
                         testing::Values(CaseRepeat{bsRepeat, {30, 34, 38, 42, 46, 50}, 1},
                                         CaseRepeat{bsRepeat | bsClickOnPress, {0, 30, 34, 38, 42, 46, 50}, 0}));

}  // namespace
