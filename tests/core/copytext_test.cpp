// CopyText: the one helper that copies a text into a malloc block (menu entries, titles, captions).
#include <gtest/gtest.h>

#include <cstring>

#include "core/errors.h"
#include "core/utils.h"

using namespace kavro;

TEST(CopyText, GivesAnOwnBlockWithTheSameBytes) {
    const char* texts[] = {"", "&Quit", "A title far too wide", "\x80\xF8 code page 437 \xFF"};
    for (const char* text : texts) {
        char* copy = CopyText(text);
        ASSERT_NE(copy, nullptr) << text;
        EXPECT_NE(copy, text);
        EXPECT_STREQ(copy, text);
        FreeAndNull(copy);
        EXPECT_EQ(copy, nullptr);
    }
}

TEST(CopyText, NullGivesNull) { EXPECT_EQ(CopyText(nullptr), nullptr); }
