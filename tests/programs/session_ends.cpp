// Test sessions that end in the middle of a dialog, one of them failing there, then one that passes: run by
// the app's tests (testing_test.cpp), which read its status and output.
#include <gtest/gtest.h>

#include "app/testing.h"
#include "frames/dialog.h"
#include "frames/menu.h"
#include "gadgets/button.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

const int16_t cmAskEnds = 4801;

// F4 runs a dialog with OK and Cancel.
class TAskingApp : public TApp {
public:
    std::vector<int32_t> answers;

    TAskingApp() : TApp() { Init("ends"); }
    void CreateMenu(TMenu* menu) override {
        menu->Add(new TMenuChoice("&Ask", kbF4, cmAskEnds, 0, 0));
        TApp::CreateMenu(menu);
    }
    int16_t HandleEvent(TEvent& event) override {
        if (event.type == evCommand && event.command == cmAskEnds) {
            TDialog* dialog = new TDialog(200, 150, 240, 100, "Question");
            dialog->Add(new TCancelButton(130, 62));
            dialog->Add(new TOkButton(30, 62));
            answers.push_back(ExecView(dialog, nullptr));
            return 1;
        }
        return TApp::HandleEvent(event);
    }
};

TEST(Ends, WithADialogUp) {
    TTestSession ui;
    ui.Start<TAskingApp>();
    EXPECT_TRUE(ui.Key(kbF4));
    EXPECT_EQ(ui.InModal(), 1);
}

TEST(Ends, AnAssertFailsInsideADialog) {
    TTestSession ui;
    ui.Start<TAskingApp>();
    EXPECT_TRUE(ui.Key(kbF4));
    ASSERT_EQ(ui.InModal(), 0) << "fails on purpose, the dialog up";
    ui.Key(kbEnter);
}

TEST(Ends, TheNextTestRunsAfresh) {
    TTestSession ui;
    TAskingApp& app = ui.Start<TAskingApp>();
    EXPECT_TRUE(ui.Key(kbF4));
    EXPECT_TRUE(ui.Key(kbEnter));
    EXPECT_EQ(app.answers, std::vector<int32_t>{cmOK});
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

}  // namespace
