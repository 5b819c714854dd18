// The Insert toggle in the keyboard flags.
#include <gtest/gtest.h>

#include "core/basic.h"
#include "core/utils.h"
#include "platform/hooks.h"

using namespace kavro;

namespace {

uint16_t liveFlags = 0;
uint16_t LiveFlags() { return liveFlags; }

TEST(ShiftState, ReportsTheInsertModeInItsTopBit) {
    const struct {
        uint16_t live;        // what the display device reports
        uint16_t insertMode;  // the library's toggle
        uint16_t expected;
    } cases[] = {
        {0x00, 1, 0x80}, {0x00, 0, 0x00}, {0x03, 1, 0x83}, {0x4C, 0, 0x4C},
        // The toggle is the library's own: a device bit 0x80 does not stand for it.
        {0x80, 0, 0x00}, {0xFF, 0, 0x7F}, {0x7F, 1, 0xFF}, {0x0103, 1, 0x83},
    };
    const uint16_t savedMode = InsertMode;
    kavro::SetShiftHook(LiveFlags);
    for (const auto& c : cases) {
        liveFlags = c.live;
        InsertMode = c.insertMode;
        EXPECT_EQ(ShiftState(), c.expected) << std::hex << c.live << " insert " << c.insertMode;
    }
    kavro::SetShiftHook(nullptr);
    InsertMode = savedMode;
}

}  // namespace
