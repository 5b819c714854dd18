// The template's own UI test: the application started on the headless display, worked by keys and the
// mouse as a user would, its picture read back.
#include <gtest/gtest.h>
#include <kavro/testing.h>

#include "hello.h"

TEST(Hello, GreetOpensAWindowAndQuitEndsTheRun) {
    TTestSession ui;                                // before the application
    THelloApp& app = ui.Start<THelloApp>("hello");  // started, its first picture painted
    const uint32_t black = TTestSession::Rgb(LibraryColors[lcBlack]);
    const uint32_t grey = TTestSession::Rgb(LibraryColors[lcMidGrey]);
    EXPECT_EQ(ui.Pixel(250, 230), black);           // the desktop
    EXPECT_TRUE(ui.Key(kbF3));                      // the key, then the loop until idle
    EXPECT_EQ(app.greetings, 1);
    EXPECT_EQ(ui.Pixel(250, 230), grey);            // the window's face...
    EXPECT_GT(ui.CountPixels(black, 120, 170, 380, 190), 20);  // ...and its text
    EXPECT_TRUE(ui.SaveShot("greeted.png"));        // a picture to look at, in the current folder
    EXPECT_TRUE(ui.Click(30, 40));                  // the menu bar's "File", then its "Greet"
    EXPECT_TRUE(ui.Click(110, 40));
    EXPECT_EQ(app.greetings, 2);
    EXPECT_TRUE(ui.Key(kbF4));                      // returns with the dialog up, waiting for input
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_EQ(ui.Pixel(450, 200), grey);            // its face, right of the windows
    EXPECT_TRUE(ui.Type(" and all"));               // typed after the line's "world"
    EXPECT_STREQ(app.name, "world");                // the record waits for OK
    EXPECT_TRUE(ui.Key(kbEnter));                   // OK
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(ui.Pixel(450, 200), black);           // the dialog gone
    EXPECT_STREQ(app.name, "world and all");        // its record, filled on OK
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}  // the application closed, the folder removed, the variables as they were
