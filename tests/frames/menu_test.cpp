// Menus on the headless display: hot-key names, entry set-up, Arrange, keyboard navigation, mnemonics,
// pull-downs opened and closed by the mouse, the hot-key search and the drawing of entries.
#include "frames/menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "graphics/fonts.h"
#include "support/gadgets.h"
#include "support/key_names.h"

using namespace kavro;

namespace {

std::string Name(uint16_t key) {
    char* name = HotKeyName(key);
    std::string s = name ? name : "<none>";
    std::free(name);
    return s;
}

// A menu names a key as its key name says: "kbAltZ" is "Alt+Z", "kbShiftF3" is "Shift+F3"; the keys a menu
// has no name for (F11, F12, the editing keys) have none.
TEST(HotKeyNameTest, EveryKeyNameIsNamedAsTheMenusNameIt) {
    for (const KeyName& k : AllKeyNames) {
        std::string expected = std::string(k.name).substr(2);  // without "kb"
        for (const char* mod : {"Ctrl", "Alt", "Shift"}) {
            const size_t n = std::strlen(mod);
            if (expected.compare(0, n, mod) == 0 && expected.size() > n) expected.insert(n, "+");
        }
        const std::string key = expected.substr(expected.find('+') + 1);
        const bool letter = key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z' && expected.find('+') != std::string::npos;
        const bool function = key.size() >= 2 && key[0] == 'F' && std::atoi(key.c_str() + 1) <= 10;
        if (!letter && !function) expected = "<none>";
        if (k.code >= kbCtrlA && k.code <= kbCtrlZ && !letter) continue;  // Backspace, Tab, Enter: Ctrl+H, I, M
        EXPECT_EQ(Name(k.code), expected) << k.name;
    }
}

TEST(HotKeyNameTest, NamesAndGaps) {
    struct Case {
        uint16_t key;
        const char* name;
    };
    const Case cases[] = {
        {0x1000, "Alt+Q"},      {0x1005, "Alt+Q"},     {0x1500, "Alt+Z"},     {0x1900, "Alt+P"},
        {0x1E00, "Alt+A"},      {0x2600, "Alt+L"},     {0x2C00, "Alt+Y"},     {0x3200, "Alt+M"},
        {0x0001, "Ctrl+A"},     {0x001A, "Ctrl+Z"},    {0x3B00, "F1"},        {0x4400, "F10"},
        {0x5400, "Shift+F1"},   {0x5D00, "Shift+F10"}, {0x5E00, "Ctrl+F1"},   {0x6700, "Ctrl+F10"},
        {0x6800, "Alt+F1"},     {0x7100, "Alt+F10"},   {0x0000, "<none>"},    {0x001B, "<none>"},
        {0x1901, "<none>"},     {0x1D00, "<none>"},    {0x4800, "<none>"},    {0x8500, "<none>"},
        {0xFFFF, "<none>"},     {0x7101, "<none>"},    {0x0041, "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Name(c.key), c.name) << std::hex << "key 0x" << c.key;
}

class MenuTest : public GadgetTest {
protected:
    TMenu* NewBar() {
        TMenu* bar = new TMenu("Bar", ofMenuBar);
        return bar;
    }
    static TMenuChoice* Entry(const char* text, int16_t command, uint16_t hotKey = 0, uint16_t state = 0) {
        return new TMenuChoice(text, hotKey, command, state, 0);
    }
    static TMenuChoice* Separator() { return new TMenuChoice(nullptr, 0, 0, 0, ofSeparator); }
    TPoint Screen(TZone* zone) {
        TPoint p = zone->bounds.a;
        zone->MakeGlobal(zone->bounds.a, p);
        return p;
    }
    // A press in an entry, long enough after the last one not to make a double click.
    void ClickEntry(TMenuChoice* entry) {
        const TPoint p = Screen(entry);
        MoveTo(p.x + 20, p.y + 10);
        HeadlessAdvanceClock(DoubleClickLimit + 1);
        LeftDown();
        LeftUp();
    }
    int DesktopChildren() {
        int n = 0;
        for (TAtom* a = desktop->firstChild; a; a = a->next) ++n;
        return n;
    }
    TAtom* TopWindow() { return ::LastSibling(desktop->firstChild); }
};

TEST_F(MenuTest, EntrySetUp) {
    TMenuChoice quit("&Quit", 0x1000, 1125, 0, 0);
    EXPECT_STREQ(quit.text, "&Quit");
    EXPECT_STREQ(quit.keyLabel, "Alt+Q");
    EXPECT_EQ(quit.mnemonic, 0x51);
    EXPECT_EQ(quit.command, 1125);
    EXPECT_FALSE(quit.HasOption(ofSeparator));
    EXPECT_EQ(quit.bounds, TRect(0, 0, 99, 99));

    TMenuChoice prototype;
    EXPECT_TRUE(prototype.HasOption(ofSeparator));
    EXPECT_EQ(prototype.text, nullptr);
    EXPECT_EQ(prototype.mnemonic, 0);

    struct Case {
        const char* text;
        int16_t mnemonic;
    };
    const Case cases[] = {{"Plain", 0}, {"Trail&", 0}, {"a&b&c", 'b'}, {"&&x", '&'}, {nullptr, 0}, {"\x82&\x82t", -126}};
    for (const Case& c : cases) {
        TMenuChoice e(c.text, 0, 7, sfDisabled, ofSeparator);
        EXPECT_EQ(e.mnemonic, c.mnemonic) << (c.text ? c.text : "null");
        EXPECT_EQ(e.keyLabel, nullptr);
        // A separator with a text, disabled as asked.
        EXPECT_TRUE(e.HasOption(ofSeparator));
        EXPECT_TRUE(e.GetState(sfDisabled));
    }
}

TEST_F(MenuTest, MenuBarGlobalFollowsTheLastBarBuilt) {
    TMenu* first = NewBar();
    EXPECT_EQ(MenuBar, first);
    TMenu* second = NewBar();
    EXPECT_EQ(MenuBar, second);
    TMenu plain("Plain", 0);
    EXPECT_EQ(MenuBar, second);
    delete second;
    EXPECT_EQ(MenuBar, nullptr);
    delete first;
    EXPECT_EQ(MenuBar, nullptr);
}

TEST_F(MenuTest, ArrangeSizesTheMenuAndPlacesEntries) {
    TMenu* menu = new TMenu("Arranged", 0);
    TMenuChoice* a = Entry("&Open", 1, 0x3B00);
    TMenuChoice* b = Entry("A much longer entry", 2);
    TMenuChoice* s = Separator();
    menu->Add(a);
    menu->Add(s);
    menu->Add(b);
    // Not an entry: neither placed nor counted.
    TZone* other = new TZone(3, 3, 4, 4);
    menu->Add(other);
    menu->Arrange();

    const int16_t tw = SystemFont->MnemonicTextWidth("A much longer entry");
    const int16_t lw = std::max(SystemFont->TextWidth(">>"), SystemFont->TextWidth("F1"));
    EXPECT_EQ(menu->textWidth, tw);
    EXPECT_EQ(menu->labelWidth, lw);
    const int16_t w = int16_t(tw + lw + 25);
    EXPECT_EQ(menu->bounds, TRect(5, 5, int16_t(5 + w - 1), 5 + 78 - 1));
    EXPECT_EQ(a->bounds, TRect(7, 26, int16_t(w - 8), 45));
    EXPECT_EQ(s->bounds, TRect(7, 46, int16_t(w - 8), 51));
    EXPECT_EQ(b->bounds, TRect(7, 52, int16_t(w - 8), 71));
    EXPECT_EQ(other->bounds, TRect(3, 3, 6, 6));
    delete menu;
}

TEST_F(MenuTest, LabelWidthIsNeverBelowTheSubMenuMark) {
    TMenu menu("M", 0);
    menu.Add(Entry("x", 1));
    menu.Arrange();
    EXPECT_EQ(menu.labelWidth, SystemFont->TextWidth(">>"));
    EXPECT_GT(menu.labelWidth, 0);
    // One entry: 32 + 20.
    EXPECT_EQ(RectHeight(menu.bounds), 52);
}

TEST_F(MenuTest, ArrangeReachesSubMenusAndLinksThem) {
    TMenu* bar = NewBar();
    TMenu* sub = new TMenu("Sub", 0);
    TMenu* subsub = new TMenu("SubSub", 0);
    subsub->Add(Entry("Deep", 9));
    subsub->Add(Separator());
    sub->Add(new TMenuChoice("&More", subsub, 0));
    bar->Add(new TMenuChoice("&File", sub, 0));
    bar->Arrange();
    EXPECT_EQ(sub->parentMenu, bar);
    EXPECT_EQ(subsub->parentMenu, sub);
    EXPECT_EQ(bar->parentMenu, nullptr);
    EXPECT_EQ(RectHeight(subsub->bounds), 32 + 20 + 6);
    EXPECT_EQ(RectHeight(sub->bounds), 52);
    delete bar;  // the entries take their sub-menus with them
}

// Up and Down: wrapping, disabled entries skipped, separators stepped on.
TEST_F(MenuTest, UpDownWrapAndSkip) {
    TMenu* menu = new TMenu("Keys", 0);
    TMenuChoice* off1 = Entry("Off", 1, 0, sfDisabled);
    TMenuChoice* a = Entry("A", 2);
    TMenuChoice* sep = Separator();
    TMenuChoice* off2 = Entry("Off", 3, 0, sfDisabled);
    TMenuChoice* b = Entry("B", 4);
    TMenuChoice* off3 = Entry("Off", 5, 0, sfDisabled);
    for (TMenuChoice* e : {off1, a, sep, off2, b, off3}) menu->Add(e);
    menu->Arrange();

    struct Step {
        uint16_t key;
        TMenuChoice* expected;
    };
    const Step steps[] = {{kbDown, a}, {kbDown, sep}, {kbDown, b}, {kbDown, a},
                          {kbUp, b},   {kbUp, sep},   {kbUp, a},   {kbUp, b}};
    for (const Step& s : steps) {
        EXPECT_EQ(menu->HandleKey(s.key, 0), 1);
        EXPECT_EQ(menu->CurrentChoice(), s.expected);
        int lit = 0;
        for (TAtom* c = menu->firstChild; c; c = c->next)
            if (TMenuChoice* e = AsMenuEntry(c)) lit += e->GetState(sfHighlighted) != 0;
        EXPECT_EQ(lit, 1);
    }
    // Up from nothing highlighted goes to the last enabled entry.
    b->Unhighlight();
    EXPECT_EQ(menu->CurrentChoice(), nullptr);
    menu->HandleKey(kbUp, 0);
    EXPECT_EQ(menu->CurrentChoice(), b);
    // A disabled entry is never highlighted.
    off2->Highlight();
    EXPECT_FALSE(off2->GetState(sfHighlighted));
    EXPECT_EQ(menu->CurrentChoice(), b);
    delete menu;
}

TEST_F(MenuTest, UpDownInAMenuWithoutEnabledEntriesAreHarmless) {
    TMenu menu("Empty", 0);
    EXPECT_EQ(menu.HandleKey(kbDown, 0), 1);
    menu.Add(Entry("Off", 1, 0, sfDisabled));
    menu.Arrange();
    EXPECT_EQ(menu.HandleKey(kbUp, 0), 1);
    EXPECT_EQ(menu.HandleKey(kbDown, 0), 1);
    EXPECT_EQ(menu.CurrentChoice(), nullptr);
    // Enter without a highlighted entry closes (nothing here: the menu is not shown).
    EXPECT_EQ(menu.HandleKey(kbEnter, 0), 1);
}

TEST_F(MenuTest, EscInTheMenuBarChangesNothing) {
    TMenu* bar = NewBar();
    TMenuChoice* a = Entry("A", 11);
    bar->Add(a);
    bar->Arrange();
    desktop->Add(bar);
    Settle();
    a->Highlight();
    EXPECT_EQ(bar->HandleKey(kbEsc, 0), 1);
    EXPECT_EQ(bar->parent, desktop);
    EXPECT_TRUE(a->GetState(sfHighlighted));
    // Also through the event loop: consumed, no command.
    const size_t before = shell->commands.size();
    Key(kbEsc);
    EXPECT_EQ(bar->parent, desktop);
    EXPECT_EQ(shell->commands.size(), before);
}

TEST_F(MenuTest, MnemonicsAreCaseSensitive) {
    TMenu* bar = NewBar();
    TMenuChoice* other = Entry("&Other", 20);
    TMenuChoice* quit = Entry("&Quit", int16_t(cmQuit), kbAltQ);
    TMenuChoice* off = Entry("&Zap", 21, 0, sfDisabled);
    bar->Add(other);
    bar->Add(quit);
    bar->Add(off);
    bar->Arrange();
    desktop->Add(bar);
    Settle();
    Key('q');
    EXPECT_EQ(shell->Count(cmQuit), 0);
    Key('Z');
    EXPECT_EQ(shell->Count(21), 0);
    Key('Q');
    EXPECT_EQ(shell->Count(cmQuit), 1);
    EXPECT_EQ(bar->CurrentChoice(), quit);
    EXPECT_EQ(bar->parent, desktop);  // the menu bar stays
}

TEST_F(MenuTest, ALetterAboveTheAsciiRangeWorksAsAMnemonic) {
    TMenu menu("M", 0);
    TMenuChoice* e = Entry("Caf&\x82", 30);
    menu.Add(e);
    menu.Arrange();
    EXPECT_EQ(e->mnemonic, -126);
    EXPECT_EQ(menu.HandleKey(0x82, 0), 1);
    EXPECT_EQ(menu.HandleKey(0xFF82, 0), 0);
}

// A menu bar with File > More > Go: three clicks open two pull-downs and choose the command.
class PullDownTest : public MenuTest {
protected:
    TMenu* bar = nullptr;
    TMenu* sub = nullptr;
    TMenu* deep = nullptr;
    TMenuChoice* file = nullptr;
    TMenuChoice* more = nullptr;
    TMenuChoice* go = nullptr;

    void SetUp() override {
        MenuTest::SetUp();
        bar = NewBar();
        sub = new TMenu("Sub", 0);
        deep = new TMenu("Deep", 0);
        go = Entry("&Go", 4242);
        deep->Add(Entry("Stay", 4243));
        deep->Add(go);
        more = new TMenuChoice("&More", deep, 0);
        sub->Add(Entry("Other", 4244));
        sub->Add(more);
        file = new TMenuChoice("&File", sub, 0);
        bar->Add(file);
        bar->Add(Entry("&Quit", int16_t(cmQuit), kbAltQ));
        bar->Arrange();
        desktop->Add(bar);
        Settle();
    }
};

TEST_F(PullDownTest, ACommandTwoLevelsDeepClosesBothAndPostsOnce) {
    ClickEntry(file);
    ASSERT_EQ(sub->parent, desktop);
    // Beside its entry: the first entry of the pull-down lines up with the chosen entry.
    const TPoint f = Screen(file);
    EXPECT_EQ(sub->bounds.a.x, f.x + RectWidth(file->bounds));
    EXPECT_EQ(sub->bounds.a.y, f.y + 20 - 46);
    EXPECT_EQ(Screen(sub->FirstChoice()).y, f.y);
    EXPECT_EQ(TopWindow(), sub);

    ClickEntry(more);
    ASSERT_EQ(deep->parent, desktop);
    EXPECT_EQ(Screen(deep->FirstChoice()).y, Screen(more).y);

    EXPECT_NE(Pixel(deep->bounds.a.x + 30, deep->bounds.a.y + 12), LibraryRGB(lcBlack));
    ClickEntry(go);
    EXPECT_EQ(shell->Count(4242), 1);
    EXPECT_EQ(deep->parent, nullptr);
    EXPECT_EQ(sub->parent, nullptr);
    EXPECT_EQ(bar->parent, desktop);
    EXPECT_EQ(go->GetState(sfHighlighted), 0);
    EXPECT_EQ(more->GetState(sfHighlighted), 0);
    EXPECT_TRUE(bar->GetState(sfSelected));
    // The pull-downs are off the screen: the deeper one's title bar shows the desktop again.
    EXPECT_EQ(Pixel(deep->bounds.a.x + 30, deep->bounds.a.y + 12), LibraryRGB(lcBlack));
}

TEST_F(PullDownTest, APressOutsideClosesTheChainAndIsConsumed) {
    ClickEntry(file);
    ClickEntry(more);
    ASSERT_EQ(deep->parent, desktop);
    // The window below would come to the front on a press of its own.
    MoveTo(300, 200);
    HeadlessAdvanceClock(DoubleClickLimit + 1);
    LeftDown();
    LeftUp();
    EXPECT_EQ(deep->parent, nullptr);
    EXPECT_EQ(sub->parent, nullptr);
    EXPECT_NE(TopWindow(), window);
    EXPECT_FALSE(window->GetState(sfSelected));
    EXPECT_EQ(shell->commands.size(), 0u);
}

TEST_F(PullDownTest, KeysOpenPullDownsAndEscClosesTheWholeChain) {
    bar->Select();
    Key(KitKeyFromKey(kbDown));
    EXPECT_EQ(bar->CurrentChoice(), file);
    Key(kbEnter);
    ASSERT_EQ(sub->parent, desktop);
    EXPECT_TRUE(sub->GetState(sfSelected));
    Key(kbEsc);
    EXPECT_EQ(sub->parent, nullptr);
    EXPECT_EQ(bar->parent, desktop);
    EXPECT_TRUE(bar->GetState(sfSelected));
    // The mnemonic of the sub-menu entry, then of the command inside it.
    Key('F');
    ASSERT_EQ(sub->parent, desktop);
    Key('M');
    ASSERT_EQ(deep->parent, desktop);
    Key('G');
    EXPECT_EQ(shell->Count(4242), 1);
    EXPECT_EQ(sub->parent, nullptr);
    EXPECT_EQ(deep->parent, nullptr);
    // Esc in the deeper pull-down takes both off, up to the menu bar, which gets the keys again.
    Key('F');
    Key('M');
    ASSERT_EQ(deep->parent, desktop);
    EXPECT_TRUE(deep->GetState(sfSelected));
    Key(kbEsc);
    EXPECT_EQ(deep->parent, nullptr);
    EXPECT_EQ(sub->parent, nullptr);
    EXPECT_EQ(bar->parent, desktop);
    EXPECT_TRUE(bar->GetState(sfSelected));
    EXPECT_EQ(shell->Count(4242), 1);
}

TEST_F(PullDownTest, ChoosingAnOpenSubMenuAgainBringsItToTheFrontWithoutLinkingItTwice) {
    file->Choose();
    Settle();
    const int n = DesktopChildren();
    file->Choose();
    Settle();
    EXPECT_EQ(DesktopChildren(), n);
    EXPECT_EQ(sub->parent, desktop);
    // Covered by another window, it comes to the front again.
    window->BringToFront();
    Settle();
    ASSERT_EQ(TopWindow(), window);
    file->Choose();
    Settle();
    EXPECT_EQ(DesktopChildren(), n);
    EXPECT_EQ(TopWindow(), sub);
}

TEST_F(PullDownTest, APullDownDestroyedOnTheDesktopIsForgottenByItsEntry) {
    file->Choose();
    more->Choose();
    Settle();
    delete deep;  // as the desktop does when it goes first
    EXPECT_EQ(more->subMenu, nullptr);
    // Open pull-downs, with the menu bar brought in front of one, go with the shell (checked by the
    // sanitizers for a second destruction).
    bar->BringToFront();
    Settle();
}

TEST_F(PullDownTest, HotKeySearchGoesIntoHiddenSubMenus) {
    TMenuChoice* hidden = Entry("Hidden", 5001, kbF2);
    deep->Add(hidden);
    EXPECT_EQ(sub->parent, nullptr);
    EXPECT_EQ(bar->FindHotKey(kbF2), hidden);
    EXPECT_EQ(bar->FindHotKey(kbAltQ)->command, cmQuit);
    EXPECT_EQ(bar->FindHotKey(0), nullptr);
    EXPECT_EQ(bar->FindHotKey(kbF3), nullptr);

    // An entry with a sub-menu never matches by its own hot key.
    more->hotKey = kbF5;
    EXPECT_EQ(bar->FindHotKey(kbF5), nullptr);

    // Depth first: the first match in child order wins, even behind an earlier entry of the bar.
    TMenuChoice* later = Entry("Later", 5002, kbF2);
    bar->Add(later);
    EXPECT_EQ(bar->FindHotKey(kbF2), hidden);

    // A disabled entry, and everything below a disabled sub-menu entry, is passed over.
    hidden->SetState(sfDisabled);
    EXPECT_EQ(bar->FindHotKey(kbF2), later);
    hidden->ClearState(sfDisabled);
    more->SetState(sfDisabled);
    EXPECT_EQ(bar->FindHotKey(kbF2), later);
    file->SetState(sfDisabled);
    EXPECT_EQ(bar->FindHotKey(kbF2), later);
}

TEST_F(MenuTest, EntriesDrawHighlightTextAndLabel) {
    TMenu* bar = NewBar();
    TMenuChoice* quit = Entry("&Quit", int16_t(cmQuit), kbAltQ);
    TMenuChoice* sep = Separator();
    TMenuChoice* off = Entry("Off", 3, 0, sfDisabled);
    bar->Add(quit);
    bar->Add(sep);
    bar->Add(off);
    bar->Arrange();
    desktop->Add(bar);
    Settle();
    const TPoint q = Screen(quit);
    const int w = RectWidth(quit->bounds), h = RectHeight(quit->bounds);
    // A corner of the face and the bottom line, unlit.
    EXPECT_EQ(Pixel(q.x, q.y), LibraryRGB(lcMidGrey));
    EXPECT_EQ(Pixel(q.x + w - 1, q.y + h - 1), LibraryRGB(lcMidGrey));
    // Black text somewhere in the left part, white nowhere.
    auto count = [&](int x1, int x2, uint32_t rgb) {
        int n = 0;
        for (int y = q.y; y < q.y + h; ++y)
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == rgb;
        return n;
    };
    const int labelW = SystemFont->TextWidth("Alt+Q");
    const int textEnd = q.x + 2 + SystemFont->MnemonicTextWidth("&Quit");
    EXPECT_GT(count(q.x, textEnd, LibraryRGB(lcBlack)), 10);
    // The label ends at w - 3, right-aligned.
    EXPECT_GT(count(q.x + w - 3 - labelW, q.x + w - 3, LibraryRGB(lcBlack)), 10);
    EXPECT_EQ(count(q.x + w - 2, q.x + w - 1, LibraryRGB(lcBlack)), 0);
    // The Q is underlined: a black run under the first letter.
    const int underlineRow = [&] {
        for (int y = q.y + h - 2; y > q.y; --y)
            if (Pixel(q.x + 3, y) == LibraryRGB(lcBlack) && Pixel(q.x + 6, y) == LibraryRGB(lcBlack)) return y;
        return -1;
    }();
    EXPECT_GT(underlineRow, q.y + 8);

    // Highlighted by the mouse: dark grey face, white text; the bottom line stays mid grey.
    MoveTo(q.x + 10, q.y + 5);
    EXPECT_TRUE(quit->GetState(sfHighlighted));
    EXPECT_EQ(Pixel(q.x, q.y), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(q.x + w - 1, q.y + h - 1), LibraryRGB(lcMidGrey));
    EXPECT_GT(count(q.x, textEnd, LibraryRGB(lcWhite)), 10);
    // Leaving takes the highlight away.
    MoveTo(400, 400);
    EXPECT_FALSE(quit->GetState(sfHighlighted));
    EXPECT_EQ(Pixel(q.x, q.y), LibraryRGB(lcMidGrey));

    // Separator lines: dark grey over light grey, mid grey around them.
    const TPoint s = Screen(sep);
    EXPECT_EQ(Pixel(s.x + 5, s.y + 1), LibraryRGB(lcMidGrey));
    EXPECT_EQ(Pixel(s.x + 5, s.y + 2), LibraryRGB(lcDarkGrey));
    EXPECT_EQ(Pixel(s.x + 5, s.y + 3), LibraryRGB(lcLightGrey));
    EXPECT_EQ(Pixel(s.x + 5, s.y + 4), LibraryRGB(lcMidGrey));
    // The disabled entry is engraved: light pixels where an enabled entry has only black text.
    const TPoint o = Screen(off);
    int light = 0;
    for (int y = o.y; y < o.y + 20; ++y)
        for (int x = o.x; x < o.x + 40; ++x)
            light += Pixel(x, y) == LibraryRGB(lcWhite) || Pixel(x, y) == LibraryRGB(lcLightGrey);
    EXPECT_GT(light, 5);
    // The mouse passing over a disabled entry does not light it.
    MoveTo(o.x + 10, o.y + 5);
    EXPECT_FALSE(off->GetState(sfHighlighted));
}

TEST_F(MenuTest, AHighlightMovingOnRepaintsTheEntryItLeft) {
    TMenu* bar = NewBar();
    TMenuChoice* a = Entry("A", 1);
    TMenuChoice* b = Entry("B", 2);
    bar->Add(a);
    bar->Add(b);
    bar->Arrange();
    desktop->Add(bar);
    Settle();
    bar->HandleKey(kbDown, 0);
    Settle();
    EXPECT_EQ(Pixel(Screen(a).x, Screen(a).y), LibraryRGB(lcDarkGrey));
    bar->HandleKey(kbDown, 0);
    Settle();
    EXPECT_EQ(Pixel(Screen(a).x, Screen(a).y), LibraryRGB(lcMidGrey));
    EXPECT_EQ(Pixel(Screen(b).x, Screen(b).y), LibraryRGB(lcDarkGrey));
}

TEST_F(MenuTest, RegisteredPrototypesBuildTheirOwnClass) {
    ASSERT_GT(TMenuChoice::ClassId, 0);
    EXPECT_EQ(TMenu::ClassId, TMenuChoice::ClassId + 1);
    EXPECT_STREQ(RegisterTable[TMenuChoice::ClassId]->className, "TMenuChoice");
    EXPECT_STREQ(RegisterTable[TMenu::ClassId]->className, "TMenu");
    TAtom* built = RegisterTable[TMenuChoice::ClassId]->Build();
    ASSERT_NE(dynamic_cast<TMenuChoice*>(built), nullptr);
    EXPECT_TRUE(static_cast<TMenuChoice*>(built)->HasOption(ofSeparator));
    delete built;
}

// A menu the application puts on the desktop itself, with no entry that opens it, is the desktop's: however
// it closes (a press elsewhere, Esc, a command chosen in it or in its pull-down) it is destroyed on the next
// turn, with its pull-down, after the command chosen is delivered.
class TCountedMenu : public TMenu {
public:
    int* gone;
    TCountedMenu(const char* title, int* gone_) : TMenu(title, 0), gone(gone_) {}
    ~TCountedMenu() override { ++*gone; }
};

TEST_F(MenuTest, AFreeStandingMenuIsDestroyedWhenItCloses) {
    enum How { pressElsewhere, escKey, chooseHere, chooseInPullDown };
    struct Case {
        const char* name;
        How how;
        int commands;  // of 4301 and 4302
    };
    const Case cases[] = {{"a press elsewhere", pressElsewhere, 0},
                          {"Esc", escKey, 0},
                          {"an entry chosen", chooseHere, 1},
                          {"an entry of its pull-down chosen", chooseInPullDown, 1}};
    for (const Case& c : cases) {
        int gone = 0;
        TCountedMenu* menu = new TCountedMenu("Popup", &gone);
        TCountedMenu* pull = new TCountedMenu("Pull", &gone);
        TMenuChoice* here = Entry("&Here", 4301);
        pull->Add(Entry("&Deep", 4302));
        menu->Add(here);
        menu->Add(new TMenuChoice("&More", pull, 0));
        menu->Arrange();
        menu->bounds += TPoint(300, 150);
        desktop->Add(menu);
        Settle();
        shell->commands.clear();
        switch (c.how) {
            case pressElsewhere:
                MoveTo(20, 400);
                HeadlessAdvanceClock(DoubleClickLimit + 1);
                LeftDown();
                LeftUp();
                break;
            case escKey:
                Key(kbEsc);
                break;
            case chooseHere:
                ClickEntry(here);
                break;
            case chooseInPullDown:
                Key('M');
                ASSERT_EQ(pull->parent, desktop) << c.name;
                Key('D');
                break;
        }
        EXPECT_EQ(gone, 2) << c.name;
        EXPECT_EQ(shell->Count(4301) + shell->Count(4302), c.commands) << c.name;
        EXPECT_EQ(TopWindow(), window) << c.name;
        EXPECT_EQ(FirstChildOf<TMenu>(desktop), nullptr) << c.name;
    }
}

}  // namespace
