// The template's own UI test: the application started on the headless display, worked by keys and the
// mouse as a user would, its picture read back.
#include <gtest/gtest.h>
#include <kavro/testing.h>

#include "hello.h"

TEST(Hello, GreetOpensAWindowAndQuitEndsTheRun) {
    TTestSession ui;  // a scratch copy of $KAVROPATH, the headless display
    THelloApp& app = ui.Start<THelloApp>("hello");
    const uint32_t desktop = TTestSession::Rgb(LibraryColors[0]), face = TTestSession::Rgb(LibraryColors[2]);
    EXPECT_EQ(ui.Pixel(250, 240), desktop);

    // F3 opens the window at (100, 120), 300 by 120, mid-grey, with its text in black.
    EXPECT_TRUE(ui.Key(kbF3));
    EXPECT_EQ(app.greetings, 1);
    EXPECT_EQ(ui.Pixel(250, 230), face);
    EXPECT_GT(ui.CountPixels(TTestSession::Rgb(LibraryColors[0]), 120, 170, 380, 190), 20);
    EXPECT_TRUE(ui.SaveShot(ui.Folder() + "/greeted.png"));

    // The same by the mouse: the menu bar's "File", then its pull-down's "Greet".
    EXPECT_TRUE(ui.Click(30, 40));
    EXPECT_TRUE(ui.Click(110, 40));
    EXPECT_EQ(app.greetings, 2);

    EXPECT_FALSE(ui.Ended());
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}
