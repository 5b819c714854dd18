// The dialog: its construction, the four commands that end it, runs through the shell's modal loop, its
// data record and its stored form with groups of boxes.
#include "frames/dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/stream.h"
#include "frames/titlebar.h"
#include "gadgets/boxes.h"
#include "gadgets/button.h"
#include "graphics/fonts.h"
#include "support/gadgets.h"
#include "gadgets/statictext.h"

using namespace kavro;

namespace {

const int32_t cmOwn = 4711;

// A dialog that notes the commands it handles itself; a run that no command ends is cut off after a few
// hundred idle turns, so that a fault shows as a result of -1 rather than as a hang.
class NotingDialog : public TDialog {
public:
    std::vector<int32_t> commands;
    int idle = 0;
    using TDialog::TDialog;
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evCommand) commands.push_back(event.command);
        if (event.type == evNothing && ++idle > 500) endState = -1;
        return TDialog::HandleEvent(event);
    }
};

// Two groups of boxes between a static text and the four preset buttons.
void AddChoices(TDialog* dialog) {
    dialog->Add(new TStaticText(15, 32, 250, 20, "Pick"));
    TGroupBox* style = new TGroupBox(15, 56, 120, 100, "Style");
    style->Add(new TCheckBox(10, 20, 100, 0, 1, "&Bold"));
    style->Add(new TCheckBox(10, 44, 100, 0, 2, "&Italic"));
    dialog->Add(style);
    TGroupBox* size = new TGroupBox(145, 56, 120, 100, "Size");
    size->Add(new TRadioBox(10, 20, 100, 0, 0, "&Small"));
    size->Add(new TRadioBox(10, 44, 100, 0, 1, "&Large"));
    dialog->Add(size);
}

using DialogTest = GadgetTest;

TEST_F(DialogTest, IsAStandardWindowWithATitleBarAndNoFrameExtras) {
    TDialog dialog(40, 30, 300, 200, "Question");
    EXPECT_EQ(dialog.classId, TDialog::ClassId);
    EXPECT_EQ(TDialog::ClassId, 0x0E);
    EXPECT_STREQ(dialog.className, "TDialog");
    EXPECT_EQ(dialog.bounds, TRect(40, 30, 339, 229));
    EXPECT_EQ(dialog.options & wfStyleMask, 0);
    ASSERT_NE(dialog.TitleBar(), nullptr);
    EXPECT_STREQ(dialog.TitleBar()->title, "Question");
    EXPECT_EQ(dialog.TitleBar()->firstChild, nullptr);  // no close, reduce or enlarge box
    for (TAtom* a = dialog.firstChild; a; a = a->next) EXPECT_EQ(dynamic_cast<TWindowFrameCorner*>(a), nullptr);

    TDialog fromRect(TRect(40, 30, 339, 229), "Question");
    EXPECT_EQ(fromRect.bounds, dialog.bounds);
    EXPECT_EQ(fromRect.client, dialog.client);
    EXPECT_STREQ(fromRect.TitleBar()->title, "Question");

    TDialog plain;
    EXPECT_EQ(plain.TitleBar(), nullptr);
    EXPECT_EQ(plain.classId, TDialog::ClassId);
    TAtom* built = plain.Build();
    EXPECT_NE(dynamic_cast<TDialog*>(built), nullptr);
    EXPECT_EQ(built->classId, TDialog::ClassId);
    delete built;
    TAtom* prototype = RegisteredPrototype(TDialog::ClassId);
    ASSERT_NE(prototype, nullptr);
    EXPECT_STREQ(prototype->className, "TDialog");
}

TEST_F(DialogTest, OnlyTheFourDialogCommandsEndIt) {
    struct Case {
        int32_t command;
        bool ends;
    };
    const Case cases[] = {{cmOK, true},          {cmCancel, true},    {cmYes, true},    {cmNo, true},
                          {cmRepeat, false},     {3105, false},       {cmOwn, false},   {cmQuit, false},
                          {cmSelected, false},   {cmCloseWindow, false}, {-cmOK, false}, {cmOK + 0x10000, false}};
    for (const Case& c : cases) {
        TDialog* dialog = new TDialog(40, 30, 300, 200, "Ends");
        desktop->Add(dialog);
        TEvent event;
        event.type = evCommand;
        event.command = c.command;
        dialog->endState = 0;
        dialog->Dispatch(event);
        EXPECT_EQ(dialog->endState, c.ends ? c.command : 0) << c.command;
        EXPECT_EQ(event.type, c.ends ? 0u : evCommand) << c.command;  // the others are left to other handlers
        if (c.ends) {
            EXPECT_EQ(event.object, dialog);
        }
        delete dialog;
    }
    // Any child's post counts, whatever its kind.
    TDialog dialog(40, 30, 300, 200, "Ends");
    TZone* child = new TZone(10, 40, 20, 20);
    dialog.Add(child);
    TEvent event;
    event.type = evCommand;
    event.command = cmNo;
    event.object = child;
    dialog.Dispatch(event);
    EXPECT_EQ(dialog.endState, cmNo);
}

TEST_F(DialogTest, ARunGoesOnPastOtherCommandsAndEndsOnTheFirstOfTheFour) {
    NotingDialog* dialog = new NotingDialog(120, 100, 300, 200, "Run");
    TButton* own = new TButton(20, 40, 80, 23, cmOwn, 0, 0);
    dialog->Add(own);
    dialog->Add(new TOkButton(20, 150));
    desktop->Add(dialog);
    Settle();
    // A click on the gadget of its own command, then Enter for OK.
    const TPoint p = ScreenOf(own);
    HeadlessPushMove(p.x + 10, p.y + 10);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
    HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
    HeadlessPushKey(kbEnter);
    EXPECT_EQ(shell->Exec(dialog), cmOK);
    ASSERT_GE(dialog->commands.size(), 2u);
    EXPECT_NE(std::find(dialog->commands.begin(), dialog->commands.end(), cmOwn), dialog->commands.end());
    EXPECT_EQ(dialog->commands.back(), cmOK);
    EXPECT_EQ(shell->modalZone, shell);  // the outer run's zone is back

    // Two of them waiting: the last posted comes first and ends the run; the other stays queued.
    shell->PostCommand(cmYes);
    shell->PostCommand(cmNo);
    EXPECT_EQ(shell->Exec(dialog), cmNo);
    ASSERT_EQ(shell->pendingCount, 1);
    EXPECT_EQ(shell->pending[0].command, cmYes);
    EXPECT_EQ(dialog->endState, cmNo);
    shell->pendingCount = 0;
}

TEST_F(DialogTest, RecordIsTheChildrensRecordsEndToEnd) {
    // Buttons, the title bar and static texts carry nothing.
    TDialog empty(40, 30, 300, 200, "Empty");
    empty.Add(new TStaticText(15, 32, 250, 20, "Nothing"));
    empty.Add(new TOkButton(20, 150));
    EXPECT_EQ(empty.DataSize(), 0);
    uint8_t untouched[4] = {1, 2, 3, 4};
    empty.SetData(untouched);
    empty.GetData(untouched);
    EXPECT_EQ(untouched[0], 1);
    EXPECT_EQ(untouched[3], 4);

    TDialog dialog(40, 30, 300, 200, "Choices");
    AddChoices(&dialog);
    dialog.Add(new TOkButton(20, 170));
    ASSERT_EQ(dialog.DataSize(), 4);
    const uint16_t in[2] = {3, 1};
    dialog.SetData(in);
    auto* style = dynamic_cast<TGroupBox*>(dialog.TitleBar()->next->next);
    ASSERT_NE(style, nullptr);
    auto* size = dynamic_cast<TGroupBox*>(style->next);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(style->value, 3);
    EXPECT_EQ(size->value, 1);
    style->value = 2;
    size->value = 0;
    uint16_t out[3] = {0xAAAA, 0xAAAA, 0xAAAA};
    dialog.GetData(out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0xAAAA);
}

TEST_F(DialogTest, StoredDialogWithTwoGroupsLoadsBackWithTheSameRecordAndWhatFollows) {
    const std::string path = ProgramScratch().File("dialog_stream.bin");
    {
        TDialog dialog(40, 30, 300, 220, "Stored");
        AddChoices(&dialog);
        dialog.Add(new TOkButton(20, 180));
        dialog.Add(new TCancelButton(110, 180));
        TStaticText after(5, 6, 100, 20, "After");
        ErrorCode = 0;
        TStream out(path.c_str(), smWrite);
        dialog.Store(out);
        after.Store(out);
        ASSERT_EQ(ErrorCode, 0);
    }
    TStream in(path.c_str(), smRead);
    TAtom* first = LoadObject(in);
    TAtom* second = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    auto* dialog = dynamic_cast<TDialog*>(first);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->classId, TDialog::ClassId);
    auto* after = dynamic_cast<TStaticText*>(second);
    ASSERT_NE(after, nullptr);
    EXPECT_STREQ(after->text, "After");
    EXPECT_EQ(after->bounds, TRect(5, 6, 104, 25));
    delete after;

    ASSERT_EQ(dialog->DataSize(), 4);
    const uint16_t in2[2] = {2, 1};
    dialog->SetData(in2);
    uint16_t out[2] = {0, 0};
    dialog->GetData(out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1);

    // The loaded dialog works: its boxes change its record and OK ends it.
    desktop->Add(dialog);
    Settle();
    Key('B');
    Key('S');
    dialog->GetData(out);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 0);
    // The focus came back on Cancel, the gadget loaded last, where Enter would cancel: Shift+Tab to OK.
    Key(0x10F, kbLeftShift);
    Key(kbEnter);
    Settle();
    EXPECT_EQ(dialog->endState, cmOK);
    delete dialog;
    std::remove(path.c_str());
}

}  // namespace
