// Static text on the headless display: the text cut to the label's width, its place, its picture and its
// stored form.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/fonts.h"
#include "support/gadgets.h"
#include "core/stream.h"
#include "gadgets/button.h"
#include "gadgets/statictext.h"
#include "support/streams.h"

using namespace kavro;

namespace {

// A file of the test's own in the program's scratch folder.
// The longest start of text (every character counted, '&' too) that is no wider than width.
std::string LongestFit(const std::string& text, int width) {
    std::string fit = text;
    while (!fit.empty() && SystemFont->TextWidth(fit.c_str()) > width) fit.pop_back();
    return fit;
}

using StaticTextTest = GadgetTest;

TEST_F(StaticTextTest, TextIsCutFromTheRightToTheWidthOnly) {
    const std::string sentence = "Choose a style and a size, then OK.";
    const int whole = SystemFont->TextWidth(sentence.c_str());
    const int ampersands = SystemFont->TextWidth("&&&&");
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::string shown;  // empty: no text at all
    };
    const Case cases[] = {
        {"wider than the text", sentence, whole + 40, sentence},
        {"exactly the text's width", sentence, whole, sentence},
        {"one pixel short", sentence, whole - 1, LongestFit(sentence, whole - 1)},
        {"half of it", sentence, whole / 2, LongestFit(sentence, whole / 2)},
        {"too narrow for one letter", sentence, 1, ""},
        {"every '&' counts", "&&&&", ampersands - 1, LongestFit("&&&&", ampersands - 1)},
        {"an empty text", "", 100, ""},
    };
    for (const Case& c : cases) {
        TStaticText label(0, 0, int16_t(c.width), 20, c.text.c_str());
        if (c.shown.empty()) {
            EXPECT_EQ(label.text, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(label.text, nullptr) << c.name;
        EXPECT_EQ(std::string(label.text), c.shown) << c.name;
        EXPECT_LE(SystemFont->TextWidth(label.text), c.width) << c.name;
        if (c.shown != c.text) {
            // It is cut no further than it must be.
            const std::string oneMore = c.text.substr(0, c.shown.size() + 1);
            EXPECT_GT(SystemFont->TextWidth(oneMore.c_str()), c.width) << c.name;
        }
    }
    // The "&&&" case really cut a character that the mnemonic width would have let stay.
    TStaticText amps(0, 0, int16_t(ampersands - 1), 20, "&&&&");
    ASSERT_NE(amps.text, nullptr);
    EXPECT_LT(std::strlen(amps.text), 4u);
    EXPECT_LE(SystemFont->MnemonicTextWidth("&&&&"), ampersands - 1);

    // The label keeps a copy of its own.
    char mine[] = "Mine";
    TStaticText copy(0, 0, 200, 20, mine);
    mine[0] = 'X';
    EXPECT_STREQ(copy.text, "Mine");
    TStaticText none(0, 0, 200, 20, nullptr);
    EXPECT_EQ(none.text, nullptr);
}

TEST_F(StaticTextTest, TextIsCentredVertically) {
    ASSERT_EQ(SystemFont->TextHeight("Label"), 15);
    struct Case {
        int16_t height;
        int16_t textY;
    };
    // (height - 15) / 2, truncated toward zero.
    const Case cases[] = {{20, 2}, {15, 0}, {23, 4}, {16, 0}, {40, 12}, {10, -2}, {9, -3}};
    for (const Case& c : cases) {
        TStaticText label(5, 5, 120, c.height, "Label");
        EXPECT_EQ(label.textY, c.textY) << "height " << c.height;
    }
    // A label without a text is laid out by the height of "W".
    TStaticText empty(5, 5, 120, 31, nullptr);
    EXPECT_EQ(empty.textY, 8);
    // The rectangle form takes the corner and the extent.
    TStaticText fromRect(TRect(10, 20, 129, 39), "Label");
    EXPECT_EQ(fromRect.bounds, TRect(10, 20, 129, 39));
    EXPECT_EQ(fromRect.textY, 2);
}

// The label's rectangle on the screen, as colours.
std::vector<uint32_t> Grab(int x, int y, int w, int h) {
    std::vector<uint32_t> pixels;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixels.push_back(HeadlessPixelRGB(x + i, y + j));
    return pixels;
}

TEST_F(StaticTextTest, DrawsItsTextInBlackOnMidGreyWithAmpersandsAsTheyAre) {
    // On the black desktop, where the window is not.
    const int x = 420, y = 300, w = 150, h = 20;
    desktop->Add(new TStaticText(int16_t(x), int16_t(y), w, h, "&Save as..."));
    Settle();
    const std::vector<uint32_t> shown = Grab(x, y, w, h);

    // The same picture drawn by hand: mid grey, then the plain text in black at (0, 2).
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    GrFilledBox(x, y, x + w - 1, y + h - 1, LibraryColors[lcMidGrey]);
    SystemFont->OutText(int16_t(x), int16_t(y + 2), "&Save as...", LibraryColors[lcBlack]);
    EXPECT_EQ(shown, Grab(x, y, w, h));
    int black = 0;
    for (uint32_t p : shown) {
        EXPECT_TRUE(p == LibraryRGB(lcBlack) || p == LibraryRGB(lcMidGrey));
        black += p == LibraryRGB(lcBlack);
    }
    EXPECT_GT(black, 20);
}

TEST_F(StaticTextTest, LabelWithoutTextIsAPlainMidGreyRectangle) {
    struct Case {
        const char* name;
        const char* text;
        int16_t width;
    };
    const Case cases[] = {{"no text", nullptr, 150}, {"a text that cannot fit at all", "Wide", 3}};
    for (const Case& c : cases) {
        // On the black desktop, where the window is not.
        TStaticText* label = new TStaticText(420, 300, c.width, 20, c.text);
        desktop->Add(label);
        Settle();
        EXPECT_EQ(label->text, nullptr) << c.name;
        for (uint32_t p : Grab(420, 300, c.width, 20)) ASSERT_EQ(p, LibraryRGB(lcMidGrey)) << c.name;
        EXPECT_EQ(HeadlessPixelRGB(420 + c.width, 300), LibraryRGB(lcBlack)) << c.name;
        delete label;
        Settle();
    }
}

TEST_F(StaticTextTest, StoredLabelLoadsBackWithTheSameTextAtTheSamePlace) {
    const std::string path = StreamPath();
    TZone root(0, 0, 300, 100);
    auto* label = new TStaticText(10, 20, 60, 23, "A label much wider than sixty pixels");
    root.Add(label);
    root.Add(new TButton(100, 6, 40, 20, 4711, 'K', 0));
    auto* plain = new TStaticText(10, 60, 100, 20, nullptr);
    root.Add(plain);
    ErrorCode = 0;
    StoreInto(path, root);
    ASSERT_EQ(ErrorCode, 0);

    TStream in(path.c_str(), smRead);
    TAtom* loaded = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_NE(loaded, nullptr);
    auto* back = dynamic_cast<TStaticText*>(loaded->firstChild);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->classId, TStaticText::ClassId);
    EXPECT_EQ(TStaticText::ClassId, 0x12);
    EXPECT_STREQ(back->text, label->text);
    EXPECT_EQ(back->textY, 4);
    EXPECT_EQ(back->bounds, label->bounds);
    auto* button = dynamic_cast<TButton*>(back->next);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->command, 4711);
    EXPECT_EQ(button->hotKey, 'K');
    auto* backPlain = dynamic_cast<TStaticText*>(button->next);
    ASSERT_NE(backPlain, nullptr);
    EXPECT_EQ(backPlain->text, nullptr);
    delete loaded;
    std::remove(path.c_str());
}

TEST_F(StaticTextTest, StoredFormIsTheZoneThenTheCountedText) {
    const std::string path = StreamPath();
    TStaticText label(0, 0, 200, 20, "Hi&");
    StoreInto(path, label);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 5u);
    const std::vector<uint8_t> tail(bytes.end() - 5, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{3, 0, 'H', 'i', '&'}));

    // The stored text is taken as it stands, even where it is wider than the label.
    TStaticText wide(0, 0, 300, 30, "Wider than ten pixels");
    wide.Locate(0, 0, 10, 30);
    StoreInto(path, wide);
    {
        TStream in(path.c_str(), smRead);
        TAtom* loaded = LoadObject(in);
        auto* back = dynamic_cast<TStaticText*>(loaded);
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->text, "Wider than ten pixels");
        EXPECT_EQ(back->textY, 7);
        delete loaded;
    }

    // Every cut of the stream ends in an error and no object.
    ExpectEveryCutFails(path);
}

}  // namespace

// The union of the desktop's damage, in screen coordinates; an empty rectangle when there is none.
static TRect DamageBounds(TDesktop* desktop) {
    TRect all(0, 0, -1, -1);
    for (TScreenZone* node = desktop->damage ? First(desktop->damage) : nullptr; node; node = Next(node))
        all = IsEmpty(all) ? node->rect : Union(all, node->rect);
    return all;
}

TEST_F(StaticTextTest, SetTextRedrawsOnlyTheLabelWithTheNewTextCutToItsWidth) {
    const int x = 420, y = 300, w = 120, h = 20;
    struct Case {
        const char* name;
        const char* text;  // null: none
    };
    const Case cases[] = {
        {"a shorter text", "Ready"},
        {"a text wider than the label", "A sentence far too long for a label this narrow"},
        {"no text", nullptr},
        {"an empty text", ""},
    };
    for (const Case& c : cases) {
        TStaticText* label = new TStaticText(int16_t(x), int16_t(y), w, h, "Choose a style");
        desktop->Add(label);
        Settle();
        label->SetText(c.text);
        EXPECT_EQ(DamageBounds(desktop), TRect(x, y, x + w - 1, y + h - 1)) << c.name;
        Settle();
        const std::vector<uint32_t> shown = Grab(x, y, w, h);
        TStaticText fresh(0, 0, w, h, c.text);
        if (fresh.text) {
            ASSERT_NE(label->text, nullptr) << c.name;
            EXPECT_STREQ(label->text, fresh.text) << c.name;
        } else {
            EXPECT_EQ(label->text, nullptr) << c.name;
        }
        delete label;
        Settle();
        TStaticText* built = new TStaticText(int16_t(x), int16_t(y), w, h, c.text);
        desktop->Add(built);
        Settle();
        EXPECT_EQ(shown, Grab(x, y, w, h)) << c.name;
        delete built;
        Settle();
    }
}
